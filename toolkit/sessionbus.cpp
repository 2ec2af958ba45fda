// Looks for dbus-launch's selection on the X display, before Qt connects to it.
#include "toolkit/sessionbus.h"

#include <fstream>
#include <pwd.h>
#include <string>
#include <unistd.h>

#ifdef SORTBILD_HAVE_XCB
#include "toolkit/x11.h"

#include <cstdlib>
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
    const x11::Connection connection = x11::connect();
    if (!connection)
        return false;
    const xcb_atom_t atom = x11::atom(connection.get(), selection.c_str(), true);
    if (atom == XCB_ATOM_NONE)
        return false;
    const x11::Owned<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(
        connection.get(), xcb_get_selection_owner(connection.get(), atom), nullptr));
    return owner != nullptr && owner->owner != XCB_WINDOW_NONE;
#else
    return false;
#endif
}

} // namespace toolkit
