// _NET_REQUEST_FRAME_EXTENTS and _NET_FRAME_EXTENTS over the application's own X connection.
#include "toolkit/x11/framerequest.h"

#ifdef SORTBILD_HAVE_XCB
#include "toolkit/x11/connection.h"

#include <chrono>
#include <cstdint>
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

} // namespace

std::optional<QMargins> foretellFrame(WId id)
{
    xcb_connection_t* connection = x11::appConnection();
    if (!connection)
        return {};
    const xcb_window_t root = x11::rootWindow(connection);
    if (!x11::managerSupports(connection, x11::Atom::NetRequestFrameExtents))
        return {};
    const xcb_atom_t request = x11::atom(connection, x11::Atom::NetRequestFrameExtents);
    const xcb_atom_t extents = x11::atom(connection, x11::Atom::NetFrameExtents);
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
#else
std::optional<QMargins> foretellFrame(WId) { return {}; }
#endif

} // namespace toolkit::x11
