// Which windowing platform the window opens on, chosen before Qt starts so that a display that
// is not there, does not answer or is of no platform Qt has gets a plain sentence instead of
// Qt's abort or a start that never ends.
#pragma once

#include <chrono>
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
};

// How long a display may take to answer its first request before it counts as not answering:
// an X server or a compositor answers within milliseconds, even over ssh.
inline constexpr std::chrono::milliseconds answerDeadline { 3000 };

// Looks at -platform, -display and -platformpluginpath on the command line, QT_QPA_PLATFORM,
// DISPLAY and WAYLAND_DISPLAY, the platforms Qt has, and whether the display answers.
PlatformChoice choosePlatform(
    int argc, char** argv, std::chrono::milliseconds answerWithin = answerDeadline);

} // namespace start
