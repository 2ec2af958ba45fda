// X11 in one place: a connection, atoms interned in one go, replies that free themselves. Include
// it only where xcb links (SORTBILD_HAVE_XCB, the bench).
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <span>
#include <vector>
#include <xcb/xcb.h>

namespace toolkit::x11 {

// xcb hands out every reply and event with malloc.
struct FreeReply
{
    void operator()(void* reply) const { std::free(reply); }
};
template <class Reply> using Owned = std::unique_ptr<Reply, FreeReply>;

struct Disconnect
{
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};
// A connection of our own, beside Qt's.
using Connection = std::unique_ptr<xcb_connection_t, Disconnect>;

// Connects to the display the environment names; empty where that fails.
Connection connect();

// The connection of Qt's X platform, or none: other platforms, offscreen among them, may answer
// to the X11 interface without one.
xcb_connection_t* appConnection();

xcb_window_t rootWindow(xcb_connection_t* connection);

// The atom of that name, made if the server does not know it yet (or only looked up, where
// onlyIfExists); XCB_ATOM_NONE on an error.
xcb_atom_t atom(xcb_connection_t* connection, const char* name, bool onlyIfExists = false);

// The atoms of those names, interned in one go: every request out before the first reply.
std::vector<xcb_atom_t> atoms(
    xcb_connection_t* connection, std::span<const char* const> names, bool onlyIfExists = false);

// The atoms the toolkit uses, interned together at the first use on a connection.
enum class Atom {
    WmProtocols,
    WmDeleteWindow,
    NetSupported,
    NetRequestFrameExtents,
    NetFrameExtents,
    NetWmFrameDrawn,
    NetWmFrameTimings,
    NetWmSyncRequest,
    NetWmSyncRequestCounter,
    NetCurrentDesktop,
    NetClientList,
    NetWorkarea,
    NetWmStrutPartial,
    NetWmStrut,
};

xcb_atom_t atom(xcb_connection_t* connection, Atom name);

// A property's 32-bit items of that type, at most count of them; none where the property is
// missing or of another type or format.
std::vector<std::uint32_t> property32(xcb_connection_t* connection, xcb_window_t window,
    xcb_atom_t property, xcb_atom_t type, std::uint32_t count);

// The property requests are all sent before the first reply is read.
struct PropertyRequest
{
    xcb_window_t window;
    xcb_atom_t property;
    xcb_atom_t type;
    std::uint32_t count;
};
std::vector<std::vector<std::uint32_t>> properties32(
    xcb_connection_t* connection, std::span<const PropertyRequest> requests);

// Whether _NET_SUPPORTED lists feature: read once a connection, again after Qt's sees it change.
bool managerSupports(xcb_connection_t* connection, Atom feature);

// A round trip: every request sent before has been handled by the server when it returns.
void sync(xcb_connection_t* connection);

} // namespace toolkit::x11
