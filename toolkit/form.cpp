// Outer geometry in twips over a Qt top-level widget, paced to the display's steps, the Load
// event and the close latch.
#include "toolkit/form.h"

#include "toolkit/accessibleroles.h"
#include "toolkit/quietsizehints.h"
#include "toolkit/x11/background.h"
#include "toolkit/x11/framerequest.h"

#include <QBackingStore>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMoveEvent>
#include <QPalette>
#include <QResizeEvent>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>

#ifdef Q_OS_WIN
#include <dwmapi.h>
#include <windows.h>
#endif

namespace toolkit {

namespace {
// Only an X11 window manager reads the size limits as the window's hints; elsewhere a window
// of a fixed size may still be maximized, and its limits are lifted for that.
bool managerReadsSizeHints() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

// How long a build waits for the window manager's answer to its last change before it places
// the window again: Mutter took up to 90 ms to answer a size under the sanitizers.
constexpr PaceClock::Ms answerLimit { 250 };
} // namespace

Form::Form(QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_rules(!managerReadsSizeHints())
    , m_clock(std::make_unique<SystemPaceClock>())
    , m_pace(displayStep, DisplayPace::windowShare)
{
    // As long as the picture waits for a size: the window manager has moved and framed the
    // window long before.
    m_faceRest.setInterval(250);
    quietSizeHintWarnings();
    // A thin fixed border with the icon, its system menu and a close box; no minimize or
    // maximize box, and the fixed size that placeWithin() sets keeps the border from being
    // dragged.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
        | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    installAccessibleRoles();
}

Form::~Form() = default;

// A place the program writes is its own until it has gone out: a move the window system reports
// meanwhile, the answer to an earlier change among them, does not take its place.
void Form::setOuterLeft(float twips)
{
    m_placeWritten = true;
    setOuterEdge(&TwipRect::left, twips);
}

void Form::setOuterTop(float twips)
{
    m_placeWritten = true;
    setOuterEdge(&TwipRect::top, twips);
}
void Form::setOuterWidth(float twips) { setOuterEdge(&TwipRect::width, twips); }
void Form::setOuterHeight(float twips) { setOuterEdge(&TwipRect::height, twips); }

void Form::setOuterEdge(float TwipRect::*edge, float twips)
{
    m_outer.*edge = twips;
    written();
}

float Form::clientHeight() const
{
    return m_outer.height - toTwips(m_frame.top() + m_frame.bottom());
}

void Form::setClientHeight(float twips)
{
    m_outer.height = twips + toTwips(m_frame.top() + m_frame.bottom());
    written();
}

void Form::setClientSize(float widthTwips, float heightTwips)
{
    m_frame = frameMargins();
    m_outer.width = widthTwips + toTwips(m_frame.left() + m_frame.right());
    m_outer.height = heightTwips + toTwips(m_frame.top() + m_frame.bottom());
    written();
}

void Form::setPaceClock(std::unique_ptr<PaceClock> clock) { m_clock = std::move(clock); }

void Form::setServerPicture(std::unique_ptr<x11::ServerPicture> server)
{
    m_server = std::move(server);
}

// A command that writes without pumping (the re-centring after the fitting) is shown once
// control is back in the event loop, at the display's pace.
void Form::written()
{
    const PaceClock::Ms now = m_clock->now();
    m_pace.write(now);
    if (!m_clock->waiting())
        m_clock->callAfter(m_pace.untilNextChange(now), [this] { onPaceAlarm(); });
}

void Form::onPaceAlarm()
{
    present(m_inTurn ? DisplayPace::Occasion::Busy : DisplayPace::Occasion::Alarm);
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

std::optional<PaceClock::Ms> Form::showWritten()
{
    if (!m_pace.pending())
        return {};
    return present(DisplayPace::Occasion::Turn);
}

// The last change keeps the pace too: it goes at the step's end, the events handled meanwhile.
void Form::landGeometry()
{
    const int before = m_pixelGeometryChanges;
    const bool held = !updatesEnabled();
    while (const std::optional<PaceClock::Ms> wait = present(DisplayPace::Occasion::Land))
        m_clock->sleepFor(*wait);
    // Painted now, not at the next pump; a hold that ends has painted it already.
    if (m_pixelGeometryChanges != before && !held && isVisible())
        repaint();
    if (m_server)
        m_server->rest();
}

// Every way by which the window's geometry reaches the screen: the pump, the alarm at a
// step's end, the end of a burst, the first map and a state left all pass here.
std::optional<PaceClock::Ms> Form::present(DisplayPace::Occasion occasion)
{
    if (!m_rules.mayApply(window())) {
        m_pace.releasePaints();
        followPaintHold();
        return {};
    }
    const QRect wanted = wantedGeometry();
    const QPoint sentPlace = m_pace.sentPlace();
    const QSize sentSize = m_pace.sentSize();
    const DisplayPace::Decision decision = m_pace.decide(m_clock->now(), occasion, wanted);
    if (decision.step == DisplayPace::Step::Send)
        send(wanted, sentPlace, sentSize);
    else if (decision.step != DisplayPace::Step::Idle)
        m_clock->callAfter(decision.after, [this] { onPaceAlarm(); });
    // Gone out, or written back to what went out: a move reported from now on is followed.
    if (!m_pace.pending())
        m_placeWritten = false;
    followPaintHold();
    if (decision.step != DisplayPace::Step::Wait)
        return {};
    return decision.after;
}

// A change of size in place is one sync under a compositor that shows finished pictures only.
// One that moves the window too is not: Mutter shows a window moved while its sync was
// unfinished only at the next sync after it, however long the window then rests.
void Form::send(const QRect& wanted, QPoint sentPlace, QSize sentSize)
{
    if (wanted.size() != sentSize) {
        ++m_pixelResizes;
        if (m_server && wanted.topLeft() == sentPlace)
            m_server->beginSync();
        showNextPicture(wanted.size());
    }
    ++m_pixelGeometryChanges;
    placeWithin(wanted.translated(m_frame.left(), m_frame.top()));
}

// The window as it now is, painted and on its way to the screen in one go, once the change its
// paints waited for has gone out. While the server holds the picture for a size it has not
// given the window yet, the window's own waits for that size: flushed sooner, it would show the
// new layout cut to the old size.
void Form::followPaintHold()
{
    const bool hold = m_pace.paintsHeld() || m_pictureAhead;
    if (hold == !updatesEnabled())
        return;
    setUpdatesEnabled(!hold);
    if (!updatesEnabled())
        return;
    repaint();
    // The face colour comes back only at the size the server has given the window; a window
    // painted at a size still on its way keeps the picture, with its gravity, for when it comes.
    if (m_server && m_serverSize == size())
        faceWhenRested();
}

// Painted at a size the server has given, the window keeps the picture as its background for a
// while all the same: the window manager may still uncover parts of it that its paint did not
// reach, and the server fills those with the background. Openbox grows the window before its
// frame, and a window that grew past the screen's edge is centred by a move after its resize;
// with the face colour back by then, the parts uncovered showed the face until the window
// painted them. In a fitting the next step's picture takes its place first.
void Form::faceWhenRested()
{
    if (m_server && m_server->pictureShown())
        m_faceRest.start();
}

void Form::faceAgain()
{
    if (m_server && !m_pictureAhead && updatesEnabled() && m_serverSize == size())
        m_server->painted();
}

// The window as it will look at that size, on the server before the size is asked for. Its
// controls stand where the program put them, whatever the window's size, so the picture is the
// face with each of them drawn at its place.
void Form::showNextPicture(QSize size)
{
    if (!m_server || !m_server->takesPictures() || !isVisible() || !m_pace.sentSize().isValid())
        return;
    m_faceRest.stop();
    m_server->showPicture(pictureAt(size));
    m_pictureAhead = true;
    followPaintHold();
    m_pictureLimit.start();
}

QImage Form::pictureAt(QSize size) const
{
    const qreal ratio = devicePixelRatioF();
    QImage picture = m_server->pictureCanvas(size * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(palette().color(QPalette::Window));
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->isVisible() && !child->isWindow())
            child->render(&picture, child->pos(), QRegion(),
                QWidget::DrawWindowBackground | QWidget::DrawChildren);
    return picture;
}

// The window has a size of the server's, or has waited long enough for it: its own picture
// for it goes out now.
void Form::landPicture()
{
    if (!m_pictureAhead)
        return;
    m_pictureAhead = false;
    m_pictureLimit.stop();
    followPaintHold();
}

// One change of the window's geometry within its size limits, which hold it at its size. Qt
// writes the limits to the window system in one piece when both change at once, so the window
// manager never reads limits open between two sizes, for which it would frame a resizable
// window with a grip; Qt then takes the new size itself. A new place goes out after it.
void Form::placeWithin(const QRect& client)
{
    const bool resized = client.size() != minimumSize() || client.size() != maximumSize();
    const bool moved = geometry().topLeft() != client.topLeft();
    if (resized)
        setFixedSize(client.size());
    if (geometry() != client)
        setGeometry(client);
    m_requested = client;
    m_sizeAnswered = m_sizeAnswered && !resized;
    m_placeAnswered = m_placeAnswered && !moved;
}

void Form::awaitAnswer()
{
    const PaceClock::Ms until = m_clock->now() + answerLimit;
    while (!(m_sizeAnswered && m_placeAnswered) && !m_closeRequested && isVisible()
        && m_rules.mayApply(window())) {
        const PaceClock::Ms now = m_clock->now();
        if (now >= until)
            return;
        m_clock->sleepFor(until - now);
    }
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
        if (!m_server)
            m_server = x11::ServerPicture::attach(winId(), palette().color(QPalette::Window));
        // Longer than a window manager takes to answer a size on a busy machine.
        m_pictureLimit.setSingleShot(true);
        m_pictureLimit.setInterval(250);
        connect(&m_pictureLimit, &QTimer::timeout, this, &Form::landPicture);
        m_faceRest.setSingleShot(true);
        connect(&m_faceRest, &QTimer::timeout, this, &Form::faceAgain);
        if (const std::optional<QMargins> frame = foretoldFrame()) {
            m_frameForetold = true;
            takeFrame(*frame, FrameNews::None);
        }
        onLoad();
        connect(windowHandle(), &QWindow::windowStateChanged, this, &Form::followStateRequest);
        windowHandle()->installEventFilter(this);
    }
    // The window is mapped with the size and place written so far, on the face colour.
    if (visible) {
        x11::setServerBackground(winId(), palette().color(QPalette::Window));
        present(DisplayPace::Occasion::Now);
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
        if (m_pace.sentSize().isValid())
            setFixedSize(m_pace.sentSize());
        m_pace.forgetSent();
        break;
    case GeometryRules::Return::Apply:
        break;
    }
    present(DisplayPace::Occasion::Now);
}

GeometryRules::Window Form::window() const
{
    return { windowState(), isVisible(), m_pace.sentSize(), size() };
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
    case QEvent::Move: {
        // The place that came with an earlier size is where the window was, not where it is.
        const bool report = event->spontaneous() && !m_staleMove;
        follow(m_rules.moved(window(), report));
        break;
    }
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

// The window system's late answer to a change that a newer one has followed is not passed on:
// the window would take the older size for a moment, lay its controls out and paint at it, and
// take the newer one with its answer again. Qt drops an expose of a window whose updates are
// off, as they are while its paints wait for the next change of size; where the window manager
// takes a while to resize it, the server's fill then stays where the window grew, and the part
// a paint before the resize did not reach, until that next change. The backing store holds the
// window as it was painted for the size it now has.
bool Form::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == windowHandle() && event->type() == QEvent::Resize && event->spontaneous()) {
        const QSize reported = static_cast<QResizeEvent*>(event)->size();
        m_staleReport = m_pace.staleAnswer(reported);
        if (m_staleReport)
            return true;
        m_sizeAnswered = m_sizeAnswered || reported == m_requested.size();
        m_serverSize = reported;
        if (reported == size()) {
            landPicture();
            if (updatesEnabled())
                faceWhenRested();
            finishSync();
        } else if (m_pictureAhead) {
            // A size of the window manager's own: painted once the window has taken it.
            QTimer::singleShot(0, this, &Form::landPicture);
        }
    }
    // The window's own events carry the report, which the widget hears of only where it differs.
    if (watched == windowHandle() && event->type() == QEvent::Move && event->spontaneous()) {
        m_staleMove = std::exchange(m_staleReport, false);
        m_placeAnswered = m_placeAnswered
            || (!m_staleMove && static_cast<QMoveEvent*>(event)->pos() == m_requested.topLeft());
    }
    // Where the window's background is the picture for its size, the server fills the window
    // with it; the backing store may hold another size's, painted before.
    if (event->type() == QEvent::Expose && watched == windowHandle() && !updatesEnabled()
        && !(m_server && m_server->pictureShown()))
        flushPainted();
    return QWidget::eventFilter(watched, event);
}

// The backing store to the window again, as it was last painted.
void Form::flushPainted()
{
    if (QBackingStore* store = backingStore())
        store->flush(QRegion(rect()), windowHandle());
}

// The window has its new size at the server: its picture for that size goes there whole before
// the sync counts as finished. The picture was painted as the size went out, or is painted now;
// a size of the window manager's own is finished once painted, by the sync's time limit.
void Form::finishSync()
{
    if (!m_server || !m_server->syncBegun())
        return;
    if (backingStore() && backingStore()->size() == size())
        flushPainted();
    else if (updatesEnabled())
        repaint();
    m_server->finishSync();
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
// is on the screen, unless a place of the program's own waits to go out from there.
void Form::followMove()
{
    const QPoint actual = shownCorner();
    if (actual == m_pace.sentPlace() || !isVisible())
        return;
    if (m_placeWritten) {
        m_pace.placedAt(actual);
        return;
    }
    m_outer.left = toTwips(actual.x());
    m_outer.top = toTwips(actual.y());
    m_pace.placedAt(actual);
}

#ifdef Q_OS_WIN
namespace {
// The frame as the user sees it. Qt leaves out of a window's frame the invisible borders that
// the desktop compositor gives windows on Windows 10 and later, as wide as a resize border,
// on the left, the right and at the bottom, whatever the window's own border; where the
// compositor draws no frame (wine draws the whole window rectangle; so does Windows without
// composition) the frame seen is the whole window rectangle, and the window sat 2 px low under
// wine, its frame 4 px taller than Qt's. The compositor's own bounds are taken where it gives
// them, else the window rectangle.
std::optional<QMargins> visibleFrame(const QWindow& window)
{
    if (QGuiApplication::platformName() != QLatin1String("windows") || !window.handle())
        return std::nullopt;
    const auto hwnd = reinterpret_cast<HWND>(window.winId());
    RECT outer {};
    RECT client {};
    POINT origin {};
    if (FAILED(DwmGetWindowAttribute(hwnd, DWMWA_EXTENDED_FRAME_BOUNDS, &outer, sizeof outer))
        && !GetWindowRect(hwnd, &outer))
        return std::nullopt;
    if (!GetClientRect(hwnd, &client) || !ClientToScreen(hwnd, &origin))
        return std::nullopt;
    // Device pixels; the program's are Qt's device-independent ones.
    const qreal ratio = window.devicePixelRatio();
    const auto scaled = [ratio](LONG pixels) { return qRound(static_cast<qreal>(pixels) / ratio); };
    return QMargins(scaled(origin.x - outer.left), scaled(origin.y - outer.top),
        scaled(outer.right - origin.x - client.right),
        scaled(outer.bottom - origin.y - client.bottom));
}
} // namespace
#endif

QMargins Form::frameMargins() const
{
    const QWindow* window = windowHandle();
    if (!window)
        return QMargins();
#ifdef Q_OS_WIN
    if (const std::optional<QMargins> frame = visibleFrame(*window))
        return *frame;
#endif
    return window->frameMargins();
}

// The window manager adds its frame only once the window is mapped, and may change it later.
// The outer size grows by the frame, so that the client area keeps the size the program gave
// it, and the window stays where the window manager has put it: only the program's own
// placements move it. A window manager may frame the window in steps: KWin 6.7 reparents it
// into a 1 x 1 frame and sizes that frame a moment later, and Qt, which reads a frame not yet
// announced from the window tree, reports negative sides meanwhile. Such a frame is not taken,
// so that Load's placement is completed with the whole frame, which the window's next event
// brings.
void Form::followFrame()
{
    const QMargins frame = frameMargins();
    // Qt learns the frame that the window manager foretold only once the window is mapped.
    if (m_frameForetold && frame.isNull())
        return;
    if (frame.left() < 0 || frame.top() < 0 || frame.right() < 0 || frame.bottom() < 0)
        return;
    m_frameForetold = false;
    // Only the first frame seen completes Load's placement; one that matches the foretold frame
    // has nothing to complete, and what comes after it is a later change, however it looks.
    const FrameNews news = m_frameSeen ? FrameNews::Later : FrameNews::First;
    m_frameSeen = m_frameSeen || !frame.isNull();
    takeFrame(frame, news);
}

std::optional<QMargins> Form::foretoldFrame() const { return x11::foretellFrame(winId()); }

void Form::takeFrame(QMargins frame, FrameNews news)
{
    if (frame == m_frame)
        return;
    m_outer.width += toTwips(frame.left() + frame.right() - m_frame.left() - m_frame.right());
    m_outer.height += toTwips(frame.top() + frame.bottom() - m_frame.top() - m_frame.bottom());
    m_frame = frame;
    if (isVisible())
        followMove();
    if (news != FrameNews::None)
        onFrameChanged(news == FrameNews::First);
}

} // namespace toolkit
