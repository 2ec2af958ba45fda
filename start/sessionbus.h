// Whether the X display holds a session bus that dbus-launch started there for this user.
#pragma once

#include <string>

#ifdef SORTBILD_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace start {

// The selection dbus-launch owns on the display for this user on this machine while the bus it
// autolaunched there runs; empty when the user or the machine's id cannot be read.
std::string autolaunchedBusSelection();

#ifdef SORTBILD_HAVE_XCB
// Whether that selection has an owner on the display of this connection: libdbus would join
// that bus rather than launch another.
bool selectionOwned(xcb_connection_t* connection, const std::string& selection);
#endif

} // namespace start
