// Whether an X server or a Wayland compositor answers, asked with a deadline before Qt asks it
// without one.
#pragma once

#include <chrono>
#include <string>

namespace start {

enum class DisplayAnswer {
    Answers, // the X connection was set up, or the compositor answered a round trip
    Refuses, // nothing listens there, the name is malformed, or the server said no
    Silent, // it took the connection and has not answered by the deadline
};

// Sets up an X connection to the display named (or $DISPLAY, for an empty name) in a child
// process, which is ended when the deadline passes first.
DisplayAnswer xServerAnswers(const std::string& display, std::chrono::milliseconds within);

// Connects to the compositor's socket at path and waits, up to the deadline, for its answer to
// a first round trip of the Wayland protocol.
DisplayAnswer compositorAnswers(const std::string& path, std::chrono::milliseconds within);

} // namespace start
