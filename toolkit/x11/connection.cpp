// The toolkit's X11 helpers over xcb, each a request and its reply, freed on every path.
#include "toolkit/x11/connection.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <algorithm>
#include <cstring>

namespace toolkit::x11 {

Connection connect()
{
    Connection connection(xcb_connect(nullptr, nullptr));
    if (xcb_connection_has_error(connection.get()) != 0)
        return {};
    return connection;
}

xcb_connection_t* appConnection()
{
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t rootWindow(xcb_connection_t* connection)
{
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

xcb_atom_t atom(xcb_connection_t* connection, const char* name, bool onlyIfExists)
{
    const auto cookie = xcb_intern_atom(
        connection, onlyIfExists ? 1 : 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    const Owned<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookie, nullptr));
    return reply ? reply->atom : xcb_atom_t { XCB_ATOM_NONE };
}

std::vector<std::uint32_t> property32(xcb_connection_t* connection, xcb_window_t window,
    xcb_atom_t property, xcb_atom_t type, std::uint32_t count)
{
    const auto cookie = xcb_get_property(connection, 0, window, property, type, 0, count);
    const Owned<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection, cookie, nullptr));
    if (!reply || reply->type != type || reply->format != 32)
        return {};
    const auto* items = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    return { items, items + xcb_get_property_value_length(reply.get()) / 4 };
}

bool managerSupports(xcb_connection_t* connection, xcb_atom_t feature)
{
    const std::vector<std::uint32_t> supported = property32(connection, rootWindow(connection),
        atom(connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 4096);
    return std::find(supported.begin(), supported.end(), feature) != supported.end();
}

void sync(xcb_connection_t* connection)
{
    const Owned<xcb_get_input_focus_reply_t> reply(
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

} // namespace toolkit::x11
