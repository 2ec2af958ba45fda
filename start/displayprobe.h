// Whether an X server or a Wayland compositor answers, asked with a deadline before Qt asks it
// without one. Each probe starts when it is made and is answered by a deadline, so that all of
// them run at once under the one deadline of the start.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>

namespace start {

using ProbeClock = std::chrono::steady_clock;

enum class DisplayAnswer {
    Answers, // the X connection was set up, or the compositor answered a round trip
    Refuses, // nothing listens there, the name is malformed, or the server said no
    Silent, // it took the connection and has not answered by the deadline
    Unasked, // no process could be made to ask it (see XServerProbe::failure)
};

// Sets up an X connection to the display named (or $DISPLAY, for an empty name) in a child
// process, because xcb_connect blocks in its set-up and takes no deadline; where asked for the
// bus, the child asks too whether dbus-launch autolaunched a session bus for this user there.
// The child ends with the program, and is ended when the deadline passes first or the probe goes.
class XServerProbe
{
public:
    XServerProbe(const std::string& display, bool askForBus);
    ~XServerProbe();
    XServerProbe(const XServerProbe&) = delete;
    XServerProbe& operator=(const XServerProbe&) = delete;

    // Waits up to the deadline for the child's verdict, once; later calls repeat it.
    DisplayAnswer answer(ProbeClock::time_point deadline);
    // Whether that bus is there: false unless asked for and the display answered.
    bool holdsAutolaunchedBus(ProbeClock::time_point deadline);
    // The errno of the failed pipe or fork where the answer is Unasked.
    int failure() const { return m_failure; }

private:
    pid_t m_child = -1;
    int m_verdict = -1;
    int m_failure = 0;
    std::optional<DisplayAnswer> m_answer;
    bool m_owned = false;
};

// Connects to the compositor's socket at path and sends a first round trip of the Wayland
// protocol at once; answer waits for the compositor's reply up to the deadline.
class CompositorProbe
{
public:
    explicit CompositorProbe(const std::string& path);
    ~CompositorProbe();
    CompositorProbe(const CompositorProbe&) = delete;
    CompositorProbe& operator=(const CompositorProbe&) = delete;

    DisplayAnswer answer(ProbeClock::time_point deadline);

private:
    int m_fd = -1;
    std::optional<DisplayAnswer> m_answer;
};

} // namespace start
