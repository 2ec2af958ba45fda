// Which windowing platform the window opens on, chosen before Qt starts so that a display that
// is not there, does not answer or is of no platform Qt has gets a plain sentence instead of
// Qt's abort or a start that never ends.
#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace start {

struct PlatformChoice
{
    // False when no display named by the environment or the command line can be reached.
    bool reachable = true;
    // The platform to ask Qt for; empty when the user chose one or nothing better is known.
    std::string platform;
    // One sentence for stderr when nothing can be reached.
    std::string problem;
    // Where asked for the bus: whether the X display libdbus will ask holds a session bus that
    // dbus-launch autolaunched there for this user (found only for a window on X or Wayland).
    bool autolaunchedBus = false;
    // The X display -display names where the window opens on X: the program's own connections
    // and libdbus go there too once $DISPLAY names it.
    std::string x11Display;
};

// How long the displays asked may take, all together, to answer their first requests before
// they count as not answering: an X server or a compositor answers within milliseconds, even
// over ssh.
inline constexpr std::chrono::milliseconds answerDeadline { 3000 };

// Looks at -platform, -display and -platformpluginpath on the command line, QT_QPA_PLATFORM,
// DISPLAY and WAYLAND_DISPLAY, the platforms Qt has, and whether the display answers; where
// askForBus, also whether $DISPLAY holds an autolaunched session bus. Every display and bus is
// asked at once, all within the one deadline; meanwhile runs while they answer.
PlatformChoice choosePlatform(int argc, char** argv,
    std::chrono::milliseconds answerWithin = answerDeadline, bool askForBus = false,
    const std::function<void()>& meanwhile = {});

} // namespace start
