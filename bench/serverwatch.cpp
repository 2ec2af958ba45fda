// The second client's reader thread, over the toolkit's X11 helpers and the damage extension.
#include "bench/serverwatch.h"

#include "toolkit/x11/connection.h"

#include <QPoint>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <poll.h>
#include <thread>
#include <utility>
#include <xcb/damage.h>

namespace bench {

namespace x11 = toolkit::x11;

// Holds a second connection to the X server, on which a reader thread turns the notices about one
// window into time-stamped events. The constructor connects, watch selects the notices and starts
// the thread, and take hands over what has gathered since the last call. The events are shared
// under the lock and stop is atomic; window, size and place have no lock, as watch fills them
// before the thread starts and the reader alone uses them afterwards.
struct ServerWatch::State
{
    x11::Connection connection;
    xcb_connection_t* x = nullptr;
    xcb_atom_t normalHints = 0;
    std::uint8_t damageEvent = 0; // 0: the server has no damage extension
    xcb_window_t window = 0;
    QSize size;
    QPoint place; // where the window manager says the window is, on the root window
    std::mutex lock;
    std::vector<ServerEvent> events;
    std::atomic<bool> stop = false;
    std::thread reader;

    void add(ServerEvent::Kind kind, QSize newSize = {})
    {
        // The time is read under the lock, so the list stays in the order of its times.
        const std::lock_guard guard(lock);
        events.push_back({ kind, std::chrono::steady_clock::now(), newSize });
    }

    void handle(const xcb_generic_event_t* event)
    {
        // The top bit marks an event sent by another client; it is masked off here so that sent
        // and real notices compare alike.
        const std::uint8_t type = event->response_type & 0x7F;
        if (type == XCB_PROPERTY_NOTIFY) {
            const auto* property = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            if (property->window == window && property->atom == normalHints)
                add(ServerEvent::Hints);
        } else if (type == XCB_CONFIGURE_NOTIFY) {
            const auto* configure = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
            if (configure->window != window)
                return;
            const QSize newSize(configure->width, configure->height);
            // A new size leaves place as it was, so the window manager's notice that follows can
            // still add a Place; geometryChanges joins the two.
            if (newSize != size) {
                size = newSize;
                add(ServerEvent::Size, size);
            } else if (const QPoint at(configure->x, configure->y);
                       (event->response_type & 0x80) && at != place) {
                place = at; // only the window manager's notices say where on the root it is
                add(ServerEvent::Place);
            }
        } else if (damageEvent && type == damageEvent + XCB_DAMAGE_NOTIFY) {
            const auto* damage = reinterpret_cast<const xcb_damage_notify_event_t*>(event);
            // Only damage that covers the window's full width and height counts as a whole paint;
            // smaller rectangles are passed over.
            if (damage->drawable == window && damage->area.width >= damage->geometry.width
                && damage->area.height >= damage->geometry.height)
                add(ServerEvent::WholePaint);
        }
    }

    void read()
    {
        pollfd descriptor { xcb_get_file_descriptor(x), POLLIN, 0 };
        while (!stop) {
            // Empties the queue before sleeping: xcb may already hold events it has read from the
            // socket, and poll would not wake for those.
            while (const x11::Owned<xcb_generic_event_t> event { xcb_poll_for_event(x) })
                handle(event.get());
            // The timeout of 20 ms bounds how long the destructor waits for the thread to see
            // stop.
            poll(&descriptor, 1, 20);
        }
    }
};

ServerWatch::ServerWatch()
    : m_state(std::make_unique<State>())
{
    State& s = *m_state;
    s.connection = x11::connect();
    s.x = s.connection.get();
    if (!s.x)
        return;
    s.normalHints = x11::atom(s.x, "WM_NORMAL_HINTS");
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(s.x, &xcb_damage_id);
    if (damage && damage->present) {
        // The damage extension wants its version negotiated before its other requests; the reply
        // itself is not used.
        const x11::Owned<xcb_damage_query_version_reply_t> version(xcb_damage_query_version_reply(
            s.x, xcb_damage_query_version(s.x, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
            nullptr));
        s.damageEvent = damage->first_event;
    }
}

ServerWatch::~ServerWatch()
{
    if (!m_state->x)
        return;
    m_state->stop = true;
    // The thread works on State, so it has to end before State is freed. It is not joinable where
    // watch was never called.
    if (m_state->reader.joinable())
        m_state->reader.join();
}

bool ServerWatch::connected() const { return m_state->x != nullptr; }

void ServerWatch::watch(std::uint32_t window)
{
    State& s = *m_state;
    s.window = window;
    // An event mask belongs to the client that sets it, so the program's own selection on its
    // window is left as it is.
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(s.x, window, XCB_CW_EVENT_MASK, &mask);
    if (s.damageEvent)
        xcb_damage_create(
            s.x, xcb_generate_id(s.x), window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
    // The size and place at the start are the baseline, so that only later changes become events.
    const x11::Owned<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(s.x, xcb_get_geometry(s.x, window), nullptr));
    s.size = geometry ? QSize(geometry->width, geometry->height) : QSize();
    const x11::Owned<xcb_translate_coordinates_reply_t> corner(xcb_translate_coordinates_reply(
        s.x, xcb_translate_coordinates(s.x, window, x11::rootWindow(s.x), 0, 0), nullptr));
    s.place = corner ? QPoint(corner->dst_x, corner->dst_y) : QPoint();
    // Started last, once the fields it reads are set. A second call would assign over a running
    // thread, which ends the process, so one watch serves one window.
    s.reader = std::thread([&s] { s.read(); });
}

std::vector<ServerEvent> ServerWatch::take()
{
    x11::sync(m_state->x);
    // The reader takes what the round trip brought within its next turn.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const std::lock_guard guard(m_state->lock);
    // Leaves an empty list behind, so the next call returns only newer events.
    return std::exchange(m_state->events, {});
}

} // namespace bench
