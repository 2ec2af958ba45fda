// _NET_REQUEST_FRAME_EXTENTS and _NET_FRAME_EXTENTS over the application's own X connection.
#include "toolkit/x11frame.h"

#ifdef SORTBILD_HAVE_XCB
#include "toolkit/xatom.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <thread>
#include <xcb/xcb.h>
#endif

namespace toolkit {

#ifdef SORTBILD_HAVE_XCB
namespace {

// _NET_FRAME_EXTENTS: left, right, top, bottom.
std::optional<QMargins> frameExtents(
    xcb_connection_t* connection, xcb_window_t window, xcb_atom_t extents)
{
    const auto cookie = xcb_get_property(connection, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    std::optional<QMargins> frame;
    // A window that does not have the property yet still gets a reply, but with type none and no
    // values. It fails this test, and the empty result tells the polling in foretellFrame to ask
    // again.
    if (reply && reply->type == XCB_ATOM_CARDINAL && reply->format == 32 && reply->value_len == 4) {
        const auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
        // QMargins takes left, top, right, bottom, so the middle two values change places: 2, 3,
        // 21, 4 in the property become QMargins(2, 21, 3, 4).
        frame = QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));
    }
    // xcb hands the reply over to the caller, and v points into it, so the margins are copied out
    // first. Freeing a null reply does nothing.
    std::free(reply);
    return frame;
}

// Looks for the feature in the list of atoms on the root window. At most 4096 atoms are read; no
// reply or a property of another type counts as not offered.
bool managerOffers(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t feature)
{
    const xcb_atom_t supported = atomNamed(connection, "_NET_SUPPORTED");
    const auto cookie = xcb_get_property(connection, 0, root, supported, XCB_ATOM_ATOM, 0, 4096);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    bool offered = false;
    if (reply && reply->type == XCB_ATOM_ATOM) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        // The length comes in bytes, so 40 bytes are 10 atoms.
        const int count = xcb_get_property_value_length(reply) / int(sizeof(xcb_atom_t));
        offered = std::find(atoms, atoms + count, feature) != atoms + count;
    }
    std::free(reply);
    return offered;
}

} // namespace

std::optional<QMargins> foretellFrame(WId id)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return {};
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return {};
    // The root of the first screen in the connection's setup; both the list of features and the
    // request go by it.
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const xcb_atom_t request = atomNamed(connection, "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t extents = atomNamed(connection, "_NET_FRAME_EXTENTS");
    if (!managerOffers(connection, root, request))
        return {};
    // The braces zero the whole event, so the data fields that are not set below go out as zeros.
    xcb_client_message_event_t message {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = static_cast<xcb_window_t>(id);
    message.type = request;
    // The request goes to the root, where a window manager listens with these two masks; the
    // window it is about is named only inside the message.
    xcb_send_event(connection, 0, root,
        XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
        reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
    // A window manager answers at once; one that does not costs the start 50 ms at most.
    using namespace std::chrono_literals;
    const auto end = std::chrono::steady_clock::now() + 50ms;
    std::optional<QMargins> frame = frameExtents(connection, message.window, extents);
    // The sleep keeps the poll from flooding the server, as each read is a round trip. When time
    // runs out the result is empty, the same as when the request is not offered.
    while (!frame && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(500us);
        frame = frameExtents(connection, message.window, extents);
    }
    return frame;
}
#else
std::optional<QMargins> foretellFrame(WId) { return {}; }
#endif

} // namespace toolkit
