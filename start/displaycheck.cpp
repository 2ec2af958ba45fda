// Chooses the platform as Qt would from the command line and the environment, and checks that
// it can work before Qt tries: a plugin for it, a display that answers, no screen device of its
// own to need.
#include "start/displaycheck.h"

#include "start/displayprobe.h"
#include "start/platformplugins.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace start {

namespace {

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// What Qt takes from the command line before it starts its platform.
struct QtArguments
{
    std::string platform;
    std::string display; // for xcb, in place of $DISPLAY
    std::string pluginFolder;
};

// Qt takes "-name value" or "--name value"; the last of each counts.
QtArguments qtArguments(int argc, char** argv)
{
    QtArguments taken;
    for (int i = 1; i + 1 < argc; ++i) {
        std::string_view name = argv[i];
        if (name.substr(0, 2) == "--")
            name.remove_prefix(1);
        if (name == "-platform")
            taken.platform = argv[++i];
        else if (name == "-display")
            taken.display = argv[++i];
        else if (name == "-platformpluginpath")
            taken.pluginFolder = argv[++i];
    }
    return taken;
}

std::string lowerCase(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// These draw straight on a screen device (KMS, a frame buffer) that a running X server or
// compositor holds, and Qt aborts without it; and the window, which fits and centres itself,
// needs a window manager that they do not have.
bool needsScreenDevice(std::string_view platform)
{
    return platform == "eglfs" || platform == "linuxfb" || platform == "minimalegl"
        || platform == "vkkhrdisplay";
}

const std::string cannotOpen = "sortbild: the window cannot be opened, because ";

std::string notReached(const std::string& display, DisplayAnswer answer)
{
    if (display.empty())
        return "sortbild: there is no display to open the window on.";
    return cannotOpen + "the display \"" + display + "\""
        + (answer == DisplayAnswer::Silent ? " does not answer." : " cannot be reached.");
}

class Displays
{
public:
    Displays(const QtArguments& arguments, std::chrono::milliseconds answerWithin)
        : m_x11(arguments.display.empty() ? environment("DISPLAY") : arguments.display)
        , m_wayland(environment("WAYLAND_DISPLAY"))
        , m_within(answerWithin)
        , m_platforms(platformsQtHas(arguments.pluginFolder))
    { }

    bool qtHas(const std::string& platform) const
    {
        return std::find(m_platforms.begin(), m_platforms.end(), platform) != m_platforms.end();
    }

    DisplayAnswer x11() const
    {
#ifdef SORTBILD_POSIX_START
        return m_x11.empty() ? DisplayAnswer::Refuses : xServerAnswers(m_x11, m_within);
#else
        return DisplayAnswer::Refuses;
#endif
    }

    // libwayland takes wayland-0 where WAYLAND_DISPLAY is not set; so does a named platform.
    DisplayAnswer wayland(const std::string& name) const
    {
        std::string path = name;
        if (!name.empty() && name.front() != '/') {
            const std::string runtime = environment("XDG_RUNTIME_DIR");
            if (runtime.empty())
                return DisplayAnswer::Refuses;
            path = runtime + '/' + name;
        }
#ifdef SORTBILD_POSIX_START
        return name.empty() ? DisplayAnswer::Refuses : compositorAnswers(path, m_within);
#else
        return DisplayAnswer::Refuses;
#endif
    }

    // Why the entry of a platform list cannot work; empty when it can.
    std::string problemWith(const std::string& platform) const
    {
        if (!qtHas(platform))
            return cannotOpen + "Qt has no platform \"" + platform + "\".";
        if (needsScreenDevice(platform))
            return "sortbild: the window cannot be opened on \"" + platform
                + "\", which needs a screen of its own; the program runs on X11 or Wayland.";
        if (platform == "xcb") {
            const DisplayAnswer answer = x11();
            return answer == DisplayAnswer::Answers ? "" : notReached(m_x11, answer);
        }
        if (platform.substr(0, 7) == "wayland") {
            const std::string name = m_wayland.empty() ? "wayland-0" : m_wayland;
            const DisplayAnswer answer = wayland(name);
            return answer == DisplayAnswer::Answers ? "" : notReached(name, answer);
        }
        return "";
    }

    // Unless chosen, X first, also in a Wayland session with Xwayland: only under X can the
    // window place itself.
    PlatformChoice unchosen() const
    {
        PlatformChoice choice;
#ifndef SORTBILD_POSIX_START
        // Windows' own desktop is always there; only Qt's plugin for it can be missing.
        choice.problem = problemWith("windows");
        choice.reachable = choice.problem.empty();
        return choice;
#endif
        const DisplayAnswer x11Answer = qtHas("xcb") ? x11() : DisplayAnswer::Refuses;
        if (x11Answer == DisplayAnswer::Answers) {
            choice.platform = "xcb";
            return choice;
        }
        const DisplayAnswer waylandAnswer
            = qtHas("wayland") ? wayland(m_wayland) : DisplayAnswer::Refuses;
        if (waylandAnswer == DisplayAnswer::Answers) {
            choice.platform = "wayland";
            return choice;
        }
        choice.reachable = false;
        choice.problem = neitherSentence(x11Answer, waylandAnswer);
        return choice;
    }

private:
    std::string neitherSentence(DisplayAnswer x11Answer, DisplayAnswer waylandAnswer) const
    {
        if (m_x11.empty() || m_wayland.empty())
            return m_x11.empty() ? notReached(m_wayland, waylandAnswer)
                                 : notReached(m_x11, x11Answer);
        return cannotOpen + "neither the display \"" + m_x11 + "\" nor \"" + m_wayland
            + "\" can be reached.";
    }

    std::string m_x11;
    std::string m_wayland;
    std::chrono::milliseconds m_within;
    std::vector<std::string> m_platforms;
};

} // namespace

// A platform list such as "wayland;xcb" is tried in turn, as Qt does; where no entry can
// work, the first one's problem is told. Options after a colon are the plugin's.
PlatformChoice choosePlatform(int argc, char** argv, std::chrono::milliseconds answerWithin)
{
    const QtArguments arguments = qtArguments(argc, argv);
    const Displays displays(arguments, answerWithin);
    const std::string chosen
        = arguments.platform.empty() ? environment("QT_QPA_PLATFORM") : arguments.platform;
    if (chosen.empty())
        return displays.unchosen();
    PlatformChoice choice;
    std::string_view rest = chosen;
    while (!rest.empty()) {
        const std::size_t end = rest.find(';');
        const std::string_view entry = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        const std::string platform = lowerCase(entry.substr(0, entry.find(':')));
        if (platform.empty())
            continue;
        const std::string problem = displays.problemWith(platform);
        if (problem.empty())
            return PlatformChoice {};
        if (choice.problem.empty())
            choice.problem = problem;
    }
    choice.reachable = false;
    if (choice.problem.empty())
        choice.problem = "sortbild: there is no display to open the window on.";
    return choice;
}

} // namespace start
