// Who holds the window's geometry now: the program, or the window manager for a state of its own.
#pragma once

#include <QSize>
#include <Qt>

namespace toolkit {

class GeometryRules
{
public:
    // The window as it stands; sent is the size the program last sent (invalid before the first).
    struct Window
    {
        Qt::WindowStates state;
        bool visible = false;
        QSize sent;
        QSize actual;
    };

    // What a move or resize that the window reports leads to.
    enum class Follow {
        Nothing, // the window manager holds the window; its place and frame are not ours
        Frame, // the frame may have changed: the client area keeps its size
        FrameAndPlace, // and the window is now where it is on the screen
    };

    // What becomes of the program's geometry when the window's state has changed.
    enum class Return {
        Hold, // still in a state of the window manager's
        Apply, // back in the normal state: what was written meanwhile goes out
        RestoreLimitsAndApply, // and the fixed size comes back, which was lifted for the state
    };

    // liftsLimits where the platform draws its own title bar (Wayland): its compositor ends a
    // client whose maximized surface does not fill the area.
    explicit GeometryRules(bool liftsLimits)
        : m_liftsLimits(liftsLimits)
    { }

    // Whether what the program writes may go out now.
    bool mayApply(const Window& window) const { return !held(window); }
    Follow moved(const Window& window, bool byUser) const;
    Follow resized(const Window& window) const;
    // A maximized or full-screen state asked for by the platform: whether the size limits are to
    // be lifted before it is met.
    bool liftLimitsFor(Qt::WindowState requested);
    Return stateChanged(const Window& window);

private:
    bool held(const Window& window) const;
    bool inOwnGeometry(const Window& window) const;

    bool m_liftsLimits;
    bool m_limitsLifted = false;
};

} // namespace toolkit
