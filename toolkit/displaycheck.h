// Which windowing platform the window opens on, chosen before Qt starts so that a display that
// is not there gets a plain sentence instead of Qt's abort.
#pragma once

#include <string>

namespace toolkit {

struct PlatformChoice
{
    // False when no display named by the environment or the command line can be reached.
    bool reachable = true;
    // The platform to ask Qt for; empty when the user chose one or nothing better is known.
    std::string platform;
    // One sentence for stderr when nothing can be reached.
    std::string problem;
};

// Looks at -platform on the command line, QT_QPA_PLATFORM, DISPLAY and WAYLAND_DISPLAY.
PlatformChoice choosePlatform(int argc, char** argv);

} // namespace toolkit
