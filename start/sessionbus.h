// Whether the X display holds a session bus that dbus-launch started there for this user.
#pragma once

namespace start {

// True when the display that DISPLAY names has a session bus autolaunched on it by an earlier
// program of this user on this machine; libdbus would join that one rather than launch another.
bool displayHoldsAutolaunchedBus();

} // namespace start
