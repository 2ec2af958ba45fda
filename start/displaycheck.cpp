// Chooses the platform as Qt would from the command line and the environment, and checks that
// it can work before Qt tries: a plugin for it, a display that answers, no screen device of its
// own to need.
#include "start/displaycheck.h"

#include "start/displayprobe.h"
#include "start/platformplugins.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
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

std::string notReached(const std::string& display, DisplayAnswer answer, int failure)
{
    if (display.empty())
        return "sortbild: there is no display to open the window on.";
    const std::string named = "the display \"" + display + "\"";
    switch (answer) {
    case DisplayAnswer::Silent:
        return cannotOpen + named + " does not answer.";
    case DisplayAnswer::Unasked:
        return cannotOpen + "no process could be started to ask " + named
            + (failure == EAGAIN ? ": the limit of processes for this user is reached."
                                 : ": " + std::string(std::strerror(failure)) + ".");
    default:
        return cannotOpen + named + " cannot be reached.";
    }
}

// The platforms of a list such as "wayland;xcb", in lower case, options after a colon left out.
std::vector<std::string> platformList(std::string_view rest)
{
    std::vector<std::string> entries;
    while (!rest.empty()) {
        const std::size_t end = rest.find(';');
        const std::string_view entry = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        std::string platform = lowerCase(entry.substr(0, entry.find(':')));
        if (!platform.empty())
            entries.push_back(std::move(platform));
    }
    return entries;
}

bool isWayland(const std::string& platform) { return platform.substr(0, 7) == "wayland"; }

// The probes start as soon as it is made, all at once, so that the one deadline covers all of
// them and their answers come while the plugins are read.
class Displays
{
public:
    Displays(const QtArguments& arguments, const std::vector<std::string>& chosen, bool askForBus,
        ProbeClock::time_point deadline)
        : m_x11(arguments.display.empty() ? environment("DISPLAY") : arguments.display)
        , m_wayland(environment("WAYLAND_DISPLAY"))
        , m_deadline(deadline)
    {
        const auto any = [&chosen](auto wanted) {
            return chosen.empty() || std::any_of(chosen.begin(), chosen.end(), wanted);
        };
        const bool mayX = any([](const std::string& p) { return p == "xcb"; });
        const bool mayWayland = any(isWayland);
        // Only a window on X or Wayland has screen readers to reach it through that bus. On X
        // it is the display Qt opens, which becomes $DISPLAY, that libdbus asks.
        if (mayX && !m_x11.empty())
            m_x11Probe.emplace(m_x11, askForBus);
        else if (askForBus && mayWayland && !environment("DISPLAY").empty())
            m_busProbe.emplace(environment("DISPLAY"), true);
        // libwayland takes wayland-0 where WAYLAND_DISPLAY is not set; so does a named platform.
        m_waylandName = m_wayland.empty() && !chosen.empty() ? "wayland-0" : m_wayland;
        if (mayWayland && !m_waylandName.empty()) {
            const std::string path = socketPath(m_waylandName);
            if (!path.empty())
                m_waylandProbe.emplace(path);
        }
        m_platforms = platformsQtHas(arguments.pluginFolder);
    }

    bool qtHas(const std::string& platform) const
    {
        return std::find(m_platforms.begin(), m_platforms.end(), platform) != m_platforms.end();
    }

    DisplayAnswer x11()
    {
        return m_x11Probe ? m_x11Probe->answer(m_deadline) : DisplayAnswer::Refuses;
    }

    DisplayAnswer wayland()
    {
        return m_waylandProbe ? m_waylandProbe->answer(m_deadline) : DisplayAnswer::Refuses;
    }

    // Asked only once the window can be opened on that platform. Under Wayland libdbus asks
    // $DISPLAY, which the X probe asked only where -display named no other.
    bool autolaunchedBus(const std::string& used)
    {
        if (m_busProbe)
            return m_busProbe->holdsAutolaunchedBus(m_deadline);
        if (!m_x11Probe || (used != "xcb" && m_x11 != environment("DISPLAY")))
            return false;
        return m_x11Probe->holdsAutolaunchedBus(m_deadline);
    }

    // Why the entry of a platform list cannot work; empty when it can.
    std::string problemWith(const std::string& platform)
    {
        if (!qtHas(platform))
            return cannotOpen + "Qt has no platform \"" + platform + "\".";
        if (needsScreenDevice(platform))
            return "sortbild: the window cannot be opened on \"" + platform
                + "\", which needs a screen of its own; the program runs on X11 or Wayland.";
        if (platform == "xcb") {
            const DisplayAnswer answer = x11();
            return answer == DisplayAnswer::Answers ? "" : x11Problem(answer);
        }
        if (isWayland(platform)) {
            const DisplayAnswer answer = wayland();
            return answer == DisplayAnswer::Answers ? "" : notReached(m_waylandName, answer, 0);
        }
        return "";
    }

    // Unless chosen, X first, also in a Wayland session with Xwayland: only under X can the
    // window place itself.
    PlatformChoice unchosen()
    {
        PlatformChoice choice;
        const DisplayAnswer x11Answer = qtHas("xcb") ? x11() : DisplayAnswer::Refuses;
        if (x11Answer == DisplayAnswer::Answers) {
            choice.platform = "xcb";
            return choice;
        }
        const DisplayAnswer waylandAnswer = qtHas("wayland") ? wayland() : DisplayAnswer::Refuses;
        if (waylandAnswer == DisplayAnswer::Answers) {
            choice.platform = "wayland";
            return choice;
        }
        choice.reachable = false;
        choice.problem = neitherSentence(x11Answer, waylandAnswer);
        return choice;
    }

private:
    std::string socketPath(const std::string& name) const
    {
        if (name.front() == '/')
            return name;
        const std::string runtime = environment("XDG_RUNTIME_DIR");
        return runtime.empty() ? std::string() : runtime + '/' + name;
    }

    std::string x11Problem(DisplayAnswer answer) const
    {
        return notReached(m_x11, answer, m_x11Probe ? m_x11Probe->failure() : 0);
    }

    std::string neitherSentence(DisplayAnswer x11Answer, DisplayAnswer waylandAnswer) const
    {
        if (x11Answer == DisplayAnswer::Unasked)
            return x11Problem(x11Answer);
        if (m_x11.empty() || m_wayland.empty())
            return m_x11.empty() ? notReached(m_wayland, waylandAnswer, 0) : x11Problem(x11Answer);
        return cannotOpen + "neither the display \"" + m_x11 + "\" nor \"" + m_wayland
            + "\" can be reached.";
    }

    std::string m_x11;
    std::string m_wayland;
    std::string m_waylandName;
    ProbeClock::time_point m_deadline;
    std::optional<XServerProbe> m_x11Probe;
    std::optional<XServerProbe> m_busProbe; // on $DISPLAY, where Qt's X display is another
    std::optional<CompositorProbe> m_waylandProbe;
    std::vector<std::string> m_platforms;
};

} // namespace

// A platform list such as "wayland;xcb" is tried in turn, as Qt does; where no entry can
// work, the first one's problem is told. Options after a colon are the plugin's.
PlatformChoice choosePlatform(int argc, char** argv, std::chrono::milliseconds answerWithin,
    bool askForBus, const std::function<void()>& meanwhile)
{
    const ProbeClock::time_point deadline = ProbeClock::now() + answerWithin;
    const QtArguments arguments = qtArguments(argc, argv);
    const std::string chosen
        = arguments.platform.empty() ? environment("QT_QPA_PLATFORM") : arguments.platform;
    const std::vector<std::string> entries = platformList(chosen);
    Displays displays(arguments, entries, askForBus, deadline);
    if (meanwhile)
        meanwhile();
    PlatformChoice choice;
    std::string used;
    if (chosen.empty()) {
        choice = displays.unchosen();
        used = choice.platform;
    } else {
        choice.reachable = false;
        for (const std::string& platform : entries) {
            const std::string problem = displays.problemWith(platform);
            if (problem.empty()) {
                choice = PlatformChoice {};
                used = platform;
                break;
            }
            if (choice.problem.empty())
                choice.problem = problem;
        }
        if (!choice.reachable && choice.problem.empty())
            choice.problem = "sortbild: there is no display to open the window on.";
    }
    if (!choice.reachable)
        return choice;
    choice.autolaunchedBus = displays.autolaunchedBus(used);
    if (used == "xcb")
        choice.x11Display = arguments.display;
    return choice;
}

} // namespace start
