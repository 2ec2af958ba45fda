// Outer geometry in twips over a Qt top-level widget, the Load event and the close latch.
#include "toolkit/form.h"

#include "toolkit/accessibleroles.h"
#include "toolkit/xatom.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QWindow>
#include <algorithm>

#ifdef SORTBILD_HAVE_QWINDOW_PRIVATE
#include <QtGui/private/qwindow_p.h>
#endif

#ifdef SORTBILD_HAVE_XCB
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <thread>
#include <xcb/xcb.h>
#endif

namespace toolkit {

namespace {
QtMessageHandler previousHandler = nullptr;

// Platforms without a window manager (offscreen) warn on every fixed size they cannot pass
// on; the size itself is kept, so that one message is dropped.
void dropSizeHintWarning(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtWarningMsg && text.contains(QLatin1String("does not support propagateSizeHints")))
        return;
    if (previousHandler)
        previousHandler(type, context, text);
}

QEvent::Type flushEvent()
{
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

void installSizeHintFilter()
{
    static const bool installed = [] {
        previousHandler = qInstallMessageHandler(dropSizeHintWarning);
        return true;
    }();
    (void)installed;
}
#ifdef SORTBILD_HAVE_XCB
// _NET_FRAME_EXTENTS: left, right, top, bottom.
std::optional<QMargins> frameExtents(
    xcb_connection_t* connection, xcb_window_t window, xcb_atom_t extents)
{
    const auto cookie = xcb_get_property(connection, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    std::optional<QMargins> frame;
    if (reply && reply->type == XCB_ATOM_CARDINAL && reply->format == 32 && reply->value_len == 4) {
        const auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
        frame = QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));
    }
    std::free(reply);
    return frame;
}

bool managerOffers(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t feature)
{
    const xcb_atom_t supported = atomNamed(connection, "_NET_SUPPORTED");
    const auto cookie = xcb_get_property(connection, 0, root, supported, XCB_ATOM_ATOM, 0, 4096);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    bool offered = false;
    if (reply && reply->type == XCB_ATOM_ATOM) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        const int count = xcb_get_property_value_length(reply) / int(sizeof(xcb_atom_t));
        offered = std::find(atoms, atoms + count, feature) != atoms + count;
    }
    std::free(reply);
    return offered;
}

// Asks the window manager for the frame it will draw around the window, before the window is
// mapped, and waits a little for the answer, so that the first placement can count it in.
std::optional<QMargins> requestFrame(WId id)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return {};
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return {};
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const xcb_atom_t request = atomNamed(connection, "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t extents = atomNamed(connection, "_NET_FRAME_EXTENTS");
    if (!managerOffers(connection, root, request))
        return {};
    xcb_client_message_event_t message {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = static_cast<xcb_window_t>(id);
    message.type = request;
    xcb_send_event(connection, 0, root,
        XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
        reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
    // A window manager answers at once; one that does not costs the start 50 ms at most.
    using namespace std::chrono_literals;
    const auto end = std::chrono::steady_clock::now() + 50ms;
    std::optional<QMargins> frame = frameExtents(connection, message.window, extents);
    while (!frame && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(500us);
        frame = frameExtents(connection, message.window, extents);
    }
    return frame;
}
#endif

} // namespace

Form::Form(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    installSizeHintFilter();
    // A thin fixed border with the icon, its system menu and a close box; no minimize or
    // maximize box, and setFixedSize in apply() keeps the border from being dragged.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
        | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    installAccessibleRoles();
}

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

// A command that writes without pumping (the re-centring after the fitting) is shown once
// control is back in the event loop.
void Form::schedule()
{
    m_pending = true;
    if (m_flushPosted)
        return;
    m_flushPosted = true;
    QCoreApplication::postEvent(this, new QEvent(flushEvent()));
}

void Form::applyGeometry()
{
    if (!m_pending || held())
        return;
    m_pending = false;
    apply();
}

void Form::setVisible(bool visible)
{
    if (visible && !m_loaded) {
        m_loaded = true;
#ifdef SORTBILD_HAVE_XCB
        // Load places the window with its frame, where the window manager says so beforehand.
        // A foretold frame is no news to Load; the frame seen once the window is mapped is,
        // where it differs.
        if (const std::optional<QMargins> frame = requestFrame(winId())) {
            m_frameForetold = true;
            m_frameKnown = false;
            takeFrame(*frame);
            m_frameKnown = true;
        }
#endif
        onLoad();
    }
    // The window is mapped with the size and place written so far.
    if (visible && m_pending) {
        m_pending = false;
        apply();
    }
    if (visible && !m_watchingStates) {
        m_watchingStates = true;
        if (!windowHandle())
            create();
        connect(windowHandle(), &QWindow::windowStateChanged, this, &Form::followStateRequest);
    }
    QWidget::setVisible(visible);
}

// The window has a fixed size and offers no maximize box, but Qt's own title bar on Wayland
// draws one, and a compositor ends the program of a maximized window that does not fill the
// area it was given. So the size limits are lifted as such a request leaves and the maximized
// state is met; the window's own size and limits come back with the normal state. An X window
// manager sizes such a window itself, and would keep the frame of a resizable one after it.
void Form::followStateRequest(Qt::WindowState state)
{
    if (state != Qt::WindowMaximized && state != Qt::WindowFullScreen)
        return;
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        return;
    m_limitsLifted = true;
    sendSizeLimits(QSize(0, 0), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
}

// Size limits that go out at once, on their own, rather than with the next resize.
void Form::sendSizeLimits(QSize minimum, QSize maximum)
{
#ifdef SORTBILD_HAVE_QWINDOW_PRIVATE
    windowHandle()->setMinimumSize(minimum);
    windowHandle()->setMaximumSize(maximum);
#else
    setMinimumSize(minimum);
    setMaximumSize(maximum);
#endif
}

// Restored from the task bar, or from a maximized state: what the commands wrote meanwhile is
// shown now, with the window's own size limits.
void Form::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || held())
        return;
    if (m_limitsLifted) {
        m_limitsLifted = false;
        // The window often comes back to the very geometry it had, for which Qt sends nothing.
        sendSizeLimits(m_shownSize, m_shownSize);
        m_shownSize = QSize();
        m_pending = true;
    }
    applyGeometry();
}

// Qt maps a minimized window again when its geometry changes, and a maximized one must keep
// the size it was given.
bool Form::held() const
{
    return isVisible()
        && (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

// Full screen, maximized, or larger than it asked to be, the window is where the window manager
// keeps it for that state, with the frame of that state. Some window managers enlarge and move
// it before they say which state it is in, others leave the state before they move it back;
// either way the place and frame to come back to are the ones it had before. A window kept
// smaller than it asked, on a small screen, still follows its frame and the user's moves.
bool Form::inOwnGeometry() const
{
    const bool enlarged = m_shownSize.isValid()
        && (width() > m_shownSize.width() || height() > m_shownSize.height());
    return !held() && !m_limitsLifted && !enlarged;
}

void Form::closeEvent(QCloseEvent* event)
{
    m_closeRequested = true;
    event->accept();
}

bool Form::event(QEvent* event)
{
    if (event->type() == flushEvent()) {
        m_flushPosted = false;
        applyGeometry();
        return true;
    }
    const bool result = QWidget::event(event);
    switch (event->type()) {
    case QEvent::Move:
        if (!inOwnGeometry())
            break;
        followFrame();
        if (event->spontaneous())
            followMove();
        break;
    case QEvent::Show:
    case QEvent::Resize:
    case QEvent::WindowActivate:
        if (inOwnGeometry())
            followFrame();
        break;
    default:
        break;
    }
    return result;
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
    takeFrame(frame);
}

void Form::takeFrame(QMargins frame)
{
    if (frame == m_frame)
        return;
    m_outer.width += toTwips(frame.left() + frame.right() - m_frame.left() - m_frame.right());
    m_outer.height += toTwips(frame.top() + frame.bottom() - m_frame.top() - m_frame.bottom());
    m_frame = frame;
    if (isVisible())
        followMove();
    if (m_frameKnown)
        onFrameChanged();
}

// One change of the window's geometry: the size limits travel with the resize, and the
// position goes with it. Qt places a window by its client area, so the frame's corner is
// where the program put it whatever the window manager makes of a frame-relative position.
void Form::apply()
{
    const QSize size(std::max(1, toPixels(m_outer.width) - m_frame.left() - m_frame.right()),
        std::max(1, toPixels(m_outer.height) - m_frame.top() - m_frame.bottom()));
    const QPoint corner(toPixels(m_outer.left), toPixels(m_outer.top));
    if (size == m_shownSize && corner == m_shownPos)
        return;
    if (size != m_shownSize) {
        ++m_pixelResizes;
        setSizeLimits(size);
    }
    ++m_pixelGeometryChanges;
    m_shownSize = size;
    m_shownPos = corner;
    setGeometry(QRect(corner + QPoint(m_frame.left(), m_frame.top()), size));
}

// Qt's setFixedSize sends the minimum, the maximum and then the size to the window manager as
// three changes of the window's hints, each answered by the window manager. Written straight
// into the window, the limits go out with the resize that follows, as one change.
void Form::setSizeLimits(QSize size)
{
#ifdef SORTBILD_HAVE_QWINDOW_PRIVATE
    if (!windowHandle())
        create();
    QWindowPrivate* window = QWindowPrivate::get(windowHandle());
    window->minimumSize = size;
    window->maximumSize = size;
#else
    setFixedSize(size);
#endif
}

} // namespace toolkit
