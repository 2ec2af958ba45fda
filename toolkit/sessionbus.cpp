// Looks for dbus-launch's selection on the X display, before Qt connects to it.
#include "toolkit/sessionbus.h"

#include <fstream>
#include <pwd.h>
#include <string>
#include <unistd.h>

#ifdef SORTBILD_HAVE_XCB
#include <cstdint>
#include <cstdlib>
#include <xcb/xcb.h>
#endif

namespace toolkit {

namespace {

// libdbus names the machine by the first of these files that it can read.
std::string machineId()
{
    for (const char* path : { "/var/lib/dbus/machine-id", "/etc/machine-id" }) {
        std::ifstream file(path);
        std::string id;
        if (std::getline(file, id) && !id.empty())
            return id;
    }
    return {};
}

} // namespace

// dbus-launch --autolaunch owns the selection _DBUS_SESSION_BUS_SELECTION_<user>_<machine> on
// the display for as long as the bus it started there runs.
bool displayHoldsAutolaunchedBus()
{
#ifdef SORTBILD_HAVE_XCB
    const passwd* user = ::getpwuid(::getuid());
    const std::string machine = machineId();
    if (user == nullptr || machine.empty() || std::getenv("DISPLAY") == nullptr)
        return false;
    const std::string selection
        = std::string("_DBUS_SESSION_BUS_SELECTION_") + user->pw_name + '_' + machine;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    bool held = false;
    if (xcb_connection_has_error(connection) == 0) {
        xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(connection,
            xcb_intern_atom(
                connection, 1, static_cast<std::uint16_t>(selection.size()), selection.c_str()),
            nullptr);
        if (atom != nullptr && atom->atom != XCB_ATOM_NONE) {
            xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(
                connection, xcb_get_selection_owner(connection, atom->atom), nullptr);
            held = owner != nullptr && owner->owner != XCB_WINDOW_NONE;
            std::free(owner);
        }
        std::free(atom);
    }
    xcb_disconnect(connection);
    return held;
#else
    return false;
#endif
}

} // namespace toolkit
