// The rules behind the window's geometry, each learnt from a window manager that needed it.
#include "toolkit/geometryrules.h"

namespace toolkit {

// Qt maps a minimized window again when its geometry changes, and a maximized or full-screen
// one must keep the size it was given.
bool GeometryRules::held(const Window& window) const
{
    return window.visible
        && (window.state & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

// Enlarged, maximized or full screen, the window is the manager's (kept smaller, still ours).
bool GeometryRules::inOwnGeometry(const Window& window) const
{
    const bool enlarged = window.sent.isValid()
        && (window.actual.width() > window.sent.width()
            || window.actual.height() > window.sent.height());
    return !held(window) && !m_limitsLifted && !enlarged;
}

GeometryRules::Follow GeometryRules::moved(const Window& window, bool byUser) const
{
    if (!inOwnGeometry(window))
        return Follow::Nothing;
    return byUser ? Follow::FrameAndPlace : Follow::Frame;
}

GeometryRules::Follow GeometryRules::resized(const Window& window) const
{
    return inOwnGeometry(window) ? Follow::Frame : Follow::Nothing;
}

// An X window manager sizes a maximized window itself and keeps a resizable frame after: no lift.
bool GeometryRules::liftLimitsFor(Qt::WindowState requested)
{
    if (!m_liftsLimits || (requested != Qt::WindowMaximized && requested != Qt::WindowFullScreen))
        return false;
    m_limitsLifted = true;
    return true;
}

GeometryRules::Return GeometryRules::stateChanged(const Window& window)
{
    if (held(window))
        return Return::Hold;
    if (!m_limitsLifted)
        return Return::Apply;
    m_limitsLifted = false;
    return Return::RestoreLimitsAndApply;
}

} // namespace toolkit
