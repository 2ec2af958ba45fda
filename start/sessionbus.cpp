// Names dbus-launch's selection and looks for its owner on an X display.
#include "start/sessionbus.h"

#include <array>
#include <fcntl.h>
#include <pwd.h>
#include <string>
#include <unistd.h>

#ifdef SORTBILD_HAVE_XCB
#include "toolkit/x11/connection.h"
#endif

namespace start {

namespace {

// The first line of a short file; empty when it cannot be read.
std::string firstLine(const char* path)
{
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    std::array<char, 128> text {};
    const ssize_t got = ::read(fd, text.data(), text.size());
    ::close(fd);
    const std::string read(text.data(), got > 0 ? std::size_t(got) : 0);
    return read.substr(0, read.find('\n'));
}

// libdbus names the machine by the first of these files that it can read. Read without C++
// streams, whose code and locale tables would stay in the program's memory (0.3 MB) for the one
// line.
std::string machineId()
{
    for (const char* path : { "/var/lib/dbus/machine-id", "/etc/machine-id" }) {
        if (std::string id = firstLine(path); !id.empty())
            return id;
    }
    return {};
}

} // namespace

// dbus-launch --autolaunch owns the selection _DBUS_SESSION_BUS_SELECTION_<user>_<machine> on
// the display for as long as the bus it started there runs.
std::string autolaunchedBusSelection()
{
    const passwd* user = ::getpwuid(::getuid());
    const std::string machine = machineId();
    if (user == nullptr || machine.empty())
        return {};
    return std::string("_DBUS_SESSION_BUS_SELECTION_") + user->pw_name + '_' + machine;
}

#ifdef SORTBILD_HAVE_XCB
bool selectionOwned(xcb_connection_t* connection, const std::string& selection)
{
    const xcb_atom_t atom = toolkit::x11::atom(connection, selection.c_str(), true);
    if (atom == XCB_ATOM_NONE)
        return false;
    const toolkit::x11::Owned<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, atom), nullptr));
    return owner != nullptr && owner->owner != XCB_WINDOW_NONE;
}
#endif

} // namespace start
