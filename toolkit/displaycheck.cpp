// Connects to the X server and the Wayland compositor the environment names, before Qt does.
#include "toolkit/displaycheck.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#ifdef SORTBILD_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace toolkit {

namespace {

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool xServerReachable()
{
    if (environment("DISPLAY").empty())
        return false;
#ifdef SORTBILD_HAVE_XCB
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool reached = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return reached;
#else
    return true;
#endif
}

// A compositor listens on a Unix socket: WAYLAND_DISPLAY as a path, or a name in
// XDG_RUNTIME_DIR.
bool compositorReachable()
{
    const std::string name = environment("WAYLAND_DISPLAY");
    if (name.empty())
        return false;
    std::string path = name;
    if (name.front() != '/') {
        const std::string runtime = environment("XDG_RUNTIME_DIR");
        if (runtime.empty())
            return false;
        path = runtime + '/' + name;
    }
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool reached
        = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd);
    return reached;
}

// Qt takes "-platform NAME" or "--platform NAME"; the last one counts.
std::string platformArgument(int argc, char** argv)
{
    std::string chosen;
    for (int i = 1; i + 1 < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "-platform" || argument == "--platform")
            chosen = argv[++i];
    }
    return chosen;
}

// A platform list such as "wayland;xcb" is tried in turn; other platforms than these two
// (offscreen, vnc ...) need no display of ours.
bool anyReachable(const std::string& platforms)
{
    std::string_view rest = platforms;
    while (!rest.empty()) {
        const std::size_t end = rest.find(';');
        std::string_view entry = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        entry = entry.substr(0, entry.find(':'));
        if (entry == "xcb") {
            if (xServerReachable())
                return true;
        } else if (entry.substr(0, 7) == "wayland") {
            if (compositorReachable())
                return true;
        } else if (!entry.empty()) {
            return true;
        }
    }
    return false;
}

std::string problemSentence()
{
    const std::string x11 = environment("DISPLAY");
    const std::string wayland = environment("WAYLAND_DISPLAY");
    if (x11.empty() && wayland.empty())
        return "sortbild: there is no display to open the window on.";
    if (x11.empty() || wayland.empty())
        return "sortbild: the window cannot be opened, because the display \"" + x11 + wayland
            + "\" cannot be reached.";
    return "sortbild: the window cannot be opened, because neither the display \"" + x11
        + "\" nor \"" + wayland + "\" can be reached.";
}

} // namespace

PlatformChoice choosePlatform(int argc, char** argv)
{
    PlatformChoice choice;
    std::string chosen = platformArgument(argc, argv);
    if (chosen.empty())
        chosen = environment("QT_QPA_PLATFORM");
    if (!chosen.empty()) {
        choice.reachable = anyReachable(chosen);
    } else if (xServerReachable()) {
        // Also in a Wayland session with Xwayland: only under X can the window place itself.
        choice.platform = "xcb";
    } else if (compositorReachable()) {
        choice.platform = "wayland";
    } else {
        choice.reachable = false;
    }
    if (!choice.reachable)
        choice.problem = problemSentence();
    return choice;
}

} // namespace toolkit
