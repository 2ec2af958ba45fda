// Outer geometry in twips over a Qt top-level widget, paced to the display's frames, the Load
// event and the close latch.
#include "toolkit/form.h"

#include "toolkit/accessibleroles.h"
#include "toolkit/quietsizehints.h"
#include "toolkit/x11frame.h"
#include "toolkit/x11grab.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <utility>

namespace toolkit {

namespace {
// How far the window may grow or shrink ahead of the screen before the work that sizes it
// waits for the next frame: at 60 frames a second the largest fittings show a dozen sizes or
// more, and a change of a few pixels takes one frame.
constexpr int frameShare = 40;

// Where the platform draws the title bar itself, its maximize box is there even for a window
// of a fixed size.
bool platformDrawsTitleBar() { return QGuiApplication::platformName() != QLatin1String("xcb"); }
} // namespace

Form::Form(QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_rules(platformDrawsTitleBar())
    , m_clock(std::make_unique<SystemFrameClock>())
    , m_pacer(displayFrame, frameShare)
{
    quietSizeHintWarnings();
    // A thin fixed border with the icon, its system menu and a close box; no minimize or
    // maximize box, and the fixed size that placeWithin() sets keeps the border from being
    // dragged.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
        | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    installAccessibleRoles();
}

Form::~Form() = default;

void Form::setOuterLeft(float twips) { setOuterEdge(&TwipRect::left, twips); }
void Form::setOuterTop(float twips) { setOuterEdge(&TwipRect::top, twips); }
void Form::setOuterWidth(float twips) { setOuterEdge(&TwipRect::width, twips); }
void Form::setOuterHeight(float twips) { setOuterEdge(&TwipRect::height, twips); }

void Form::setOuterEdge(float TwipRect::*edge, float twips)
{
    m_outer.*edge = twips;
    schedule();
}

float Form::clientHeight() const
{
    return m_outer.height - toTwips(m_frame.top() + m_frame.bottom());
}

void Form::setClientHeight(float twips)
{
    m_outer.height = twips + toTwips(m_frame.top() + m_frame.bottom());
    schedule();
}

void Form::setClientSize(float widthTwips, float heightTwips)
{
    m_frame = frameMargins();
    m_outer.width = widthTwips + toTwips(m_frame.left() + m_frame.right());
    m_outer.height = heightTwips + toTwips(m_frame.top() + m_frame.bottom());
    schedule();
}

void Form::setFrameClock(std::unique_ptr<FrameClock> clock) { m_clock = std::move(clock); }

// A command that writes without pumping (the re-centring after the fitting) is shown once
// control is back in the event loop, or at the frame's end.
void Form::schedule()
{
    m_pending = true;
    if (!m_clock->waiting())
        m_clock->callAfter(m_pacer.untilFrame(m_clock->now()), [this] { applyGeometry(); });
}

// The client area in pixels where the outer rectangle in twips puts it. Qt places a window by
// its client area, so the frame's corner is where the program put it whatever the window
// manager makes of a frame-relative position.
QRect Form::wantedGeometry() const
{
    const QSize size(std::max(1, toPixels(m_outer.width) - m_frame.left() - m_frame.right()),
        std::max(1, toPixels(m_outer.height) - m_frame.top() - m_frame.bottom()));
    return { QPoint(toPixels(m_outer.left), toPixels(m_outer.top)), size };
}

bool Form::shows(const QRect& wanted) const
{
    return wanted.topLeft() == m_shownPos && wanted.size() == m_shownSize;
}

// Before the window has been shown at a size, anything wanted is a whole frame's share ahead.
int Form::aheadBy(const QRect& wanted) const
{
    if (!m_shownSize.isValid())
        return frameShare;
    return std::max({ std::abs(wanted.left() - m_shownPos.x()),
        std::abs(wanted.top() - m_shownPos.y()), std::abs(wanted.width() - m_shownSize.width()),
        std::abs(wanted.height() - m_shownSize.height()) });
}

void Form::applyGeometry()
{
    if (!m_pending)
        return;
    if (!m_rules.mayApply(window())) {
        resumePaints();
        return;
    }
    const QRect wanted = wantedGeometry();
    if (shows(wanted)) {
        // Written back to what is shown, or moved by less than a pixel.
        m_pending = false;
        resumePaints();
        return;
    }
    const FrameClock::Ms now = m_clock->now();
    if (m_pacer.step(now, aheadBy(wanted)) == FramePacer::Step::Send) {
        send(wanted);
        resumePaints();
        return;
    }
    // The widgets inside follow every twip at once, and each of their changes would repaint
    // the window; the paint waits for the frame with the window's new size. A move repaints
    // nothing.
    if (wanted.size() != m_shownSize)
        holdPaints();
    m_clock->callAfter(m_pacer.untilFrame(now), [this] { applyGeometry(); });
}

std::optional<FrameClock::Ms> Form::frameWait()
{
    if (!m_pending || !m_rules.mayApply(window()))
        return {};
    const FrameClock::Ms now = m_clock->now();
    if (m_pacer.step(now, aheadBy(wantedGeometry())) != FramePacer::Step::Wait)
        return {};
    return m_pacer.untilFrame(now);
}

void Form::landGeometry()
{
    if (m_pending && m_rules.mayApply(window())) {
        m_pending = false;
        const QRect wanted = wantedGeometry();
        if (!shows(wanted)) {
            send(wanted);
            m_paintsHeld = true; // painted now, not at the next pump
        }
    }
    resumePaints();
}

void Form::send(const QRect& wanted)
{
    m_pending = false;
    m_pacer.sent(m_clock->now());
    if (wanted.size() != m_shownSize)
        ++m_pixelResizes;
    ++m_pixelGeometryChanges;
    m_shownSize = wanted.size();
    m_shownPos = wanted.topLeft();
    placeWithin(wanted.translated(m_frame.left(), m_frame.top()));
}

void Form::holdPaints()
{
    if (m_paintsHeld)
        return;
    m_paintsHeld = true;
    setUpdatesEnabled(false);
}

// The window as it now is, painted and on its way to the screen in one go.
void Form::resumePaints()
{
    if (!m_paintsHeld)
        return;
    m_paintsHeld = false;
    setUpdatesEnabled(true);
    repaint();
}

// One change of the window's geometry between its size limits: the limits open just far
// enough for the new size, the window takes it, and they close on it again, all in one grab.
void Form::placeWithin(const QRect& client)
{
    const ServerGrab whole;
    const QSize size = client.size();
    const QSize lower = size.boundedTo(minimumSize());
    const QSize upper = size.expandedTo(maximumSize());
    if (lower != minimumSize())
        setMinimumSize(lower);
    if (upper != maximumSize())
        setMaximumSize(upper);
    setGeometry(client);
    if (minimumSize() != size)
        setMinimumSize(size);
    if (maximumSize() != size)
        setMaximumSize(size);
}

void Form::setVisible(bool visible)
{
    if (visible && !m_loaded) {
        m_loaded = true;
        // Load places the window with its frame, where the window manager says so beforehand.
        // A foretold frame is no news to Load; the frame seen once the window is mapped is,
        // where it differs. The window manager foretells the frame of the window as it stands
        // at the request, so the window has its fixed size by then: a resizable one would be
        // foretold a resize handle that it never gets (openbox: 4 px at the bottom).
        const QSize client = wantedGeometry().size();
        sendSizeLimits(client, client);
        if (const std::optional<QMargins> frame = foretellFrame(winId())) {
            m_frameForetold = true;
            takeFrame(*frame, false);
        }
        onLoad();
        connect(windowHandle(), &QWindow::windowStateChanged, this, &Form::followStateRequest);
    }
    // The window is mapped with the size and place written so far.
    if (visible && m_pending) {
        const QRect wanted = wantedGeometry();
        send(wanted);
    }
    QWidget::setVisible(visible);
}

// The window has a fixed size and offers no maximize box, but Qt's own title bar on Wayland
// draws one, and a compositor ends the program of a maximized window that does not fill the
// area it was given. So the size limits are lifted as such a request leaves and the maximized
// state is met; the window's own size and limits come back with the normal state.
void Form::followStateRequest(Qt::WindowState state)
{
    if (m_rules.liftLimitsFor(state))
        sendSizeLimits(QSize(0, 0), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
}

void Form::sendSizeLimits(QSize minimum, QSize maximum)
{
    setMinimumSize(minimum);
    setMaximumSize(maximum);
}

// Restored from the task bar, or from a maximized state: what the commands wrote meanwhile is
// shown now, with the window's own size limits.
void Form::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    switch (m_rules.stateChanged(window())) {
    case GeometryRules::Return::Hold:
        return;
    case GeometryRules::Return::RestoreLimitsAndApply:
        // The window often comes back to the very geometry it had, for which Qt sends nothing.
        sendSizeLimits(m_shownSize, m_shownSize);
        m_shownSize = QSize();
        m_pending = true;
        break;
    case GeometryRules::Return::Apply:
        break;
    }
    applyGeometry();
}

GeometryRules::Window Form::window() const
{
    return { windowState(), isVisible(), m_shownSize, size() };
}

void Form::closeEvent(QCloseEvent* event)
{
    m_closeRequested = true;
    event->accept();
}

bool Form::event(QEvent* event)
{
    const bool result = QWidget::event(event);
    switch (event->type()) {
    case QEvent::Move:
        follow(m_rules.moved(window(), event->spontaneous()));
        break;
    case QEvent::Show:
    case QEvent::Resize:
    case QEvent::WindowActivate:
        follow(m_rules.resized(window()));
        break;
    default:
        break;
    }
    return result;
}

void Form::follow(GeometryRules::Follow follow)
{
    if (follow == GeometryRules::Follow::Nothing)
        return;
    followFrame();
    if (follow == GeometryRules::Follow::FrameAndPlace)
        followMove();
}

// The frame's top left corner, where the window manager has the window now.
QPoint Form::shownCorner() const
{
    return geometry().topLeft() - QPoint(m_frame.left(), m_frame.top());
}

// The user dragged the window, or the window manager placed it: its position is now where it
// is on the screen. A move that lands where the program put it keeps the written fractions.
void Form::followMove()
{
    const QPoint actual = shownCorner();
    if (actual == m_shownPos || !isVisible())
        return;
    m_outer.left = toTwips(actual.x());
    m_outer.top = toTwips(actual.y());
    m_shownPos = actual;
}

QMargins Form::frameMargins() const
{
    const QWindow* window = windowHandle();
    return window ? window->frameMargins() : QMargins();
}

// The window manager adds its frame only once the window is mapped, and may change it later.
// The outer size grows by the frame, so that the client area keeps the size the program gave
// it, and the window stays where the window manager has put it: only the program's own
// placements move it.
void Form::followFrame()
{
    const QMargins frame = frameMargins();
    // Qt learns the frame that the window manager foretold only once the window is mapped.
    if (m_frameForetold && frame.isNull())
        return;
    m_frameForetold = false;
    takeFrame(frame, true);
}

void Form::takeFrame(QMargins frame, bool report)
{
    if (frame == m_frame)
        return;
    m_outer.width += toTwips(frame.left() + frame.right() - m_frame.left() - m_frame.right());
    m_outer.height += toTwips(frame.top() + frame.bottom() - m_frame.top() - m_frame.bottom());
    m_frame = frame;
    if (isVisible())
        followMove();
    if (report)
        onFrameChanged();
}

} // namespace toolkit
