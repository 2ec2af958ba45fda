// _NET_REQUEST_FRAME_EXTENTS asked and its answer, _NET_FRAME_EXTENTS, awaited.
#include "toolkit/x11/framerequest.h"

#ifdef SORTBILD_HAVE_XCB
#include "toolkit/x11/connection.h"

#include <chrono>
#include <cstdint>
#include <poll.h>
#include <thread>
#include <vector>
#endif

namespace toolkit::x11 {

#ifdef SORTBILD_HAVE_XCB
namespace {

// _NET_FRAME_EXTENTS: left, right, top, bottom.
std::optional<QMargins> frameExtents(
    xcb_connection_t* connection, xcb_window_t window, xcb_atom_t extents)
{
    const std::vector<std::uint32_t> v
        = x11::property32(connection, window, extents, XCB_ATOM_CARDINAL, 4);
    if (v.size() != 4)
        return {};
    return QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));
}

// Qt's connection reads its events on a thread of its own, so the answer, a property change, is
// awaited on a connection of ours that selects it before the request goes out.
std::optional<QMargins> awaitAnswer(xcb_connection_t* own, xcb_window_t window, xcb_atom_t extents,
    std::chrono::steady_clock::time_point end)
{
    using namespace std::chrono;
    pollfd readable { xcb_get_file_descriptor(own), POLLIN, 0 };
    while (xcb_connection_has_error(own) == 0) {
        while (const x11::Owned<xcb_generic_event_t> event { xcb_poll_for_event(own) }) {
            const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event.get());
            if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY && change->window == window
                && change->atom == extents)
                return frameExtents(own, window, extents);
        }
        const auto left = ceil<milliseconds>(end - steady_clock::now()).count();
        if (left <= 0 || ::poll(&readable, 1, static_cast<int>(left)) <= 0)
            break;
    }
    return {};
}

// Where no connection of ours can be had, the property is read every half millisecond.
std::optional<QMargins> pollAnswer(xcb_connection_t* connection, xcb_window_t window,
    xcb_atom_t extents, std::chrono::steady_clock::time_point end)
{
    using namespace std::chrono_literals;
    std::optional<QMargins> frame = frameExtents(connection, window, extents);
    while (!frame && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(500us);
        frame = frameExtents(connection, window, extents);
    }
    return frame;
}

} // namespace

std::optional<QMargins> foretellFrame(WId id)
{
    xcb_connection_t* connection = x11::appConnection();
    if (!connection || !x11::managerSupports(connection, x11::Atom::NetRequestFrameExtents))
        return {};
    const xcb_window_t window = static_cast<xcb_window_t>(id);
    const xcb_atom_t extents = x11::atom(connection, x11::Atom::NetFrameExtents);
    const x11::Connection own = x11::connect();
    xcb_connection_t* asking = own ? own.get() : connection;
    if (own) {
        // The window must be on the server before another client may select its events.
        x11::sync(connection);
        const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(own.get(), window, XCB_CW_EVENT_MASK, &mask);
    }
    xcb_client_message_event_t message {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = x11::atom(connection, x11::Atom::NetRequestFrameExtents);
    xcb_send_event(asking, 0, x11::rootWindow(asking),
        XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
        reinterpret_cast<const char*>(&message));
    xcb_flush(asking);
    // A window manager answers at once; one that does not costs the start 50 ms at most.
    using namespace std::chrono_literals;
    const auto end = std::chrono::steady_clock::now() + 50ms;
    if (!own)
        return pollAnswer(connection, window, extents, end);
    // A manager may have set the property before it was watched.
    if (const std::optional<QMargins> frame = frameExtents(own.get(), window, extents))
        return frame;
    return awaitAnswer(own.get(), window, extents, end);
}
#else
std::optional<QMargins> foretellFrame(WId) { return {}; }
#endif

} // namespace toolkit::x11
