// Asks the X server and the Wayland compositor for a first answer, each with a deadline: a server
// that takes the connection and never answers (a stopped one, a port held by another program)
// would otherwise hold Qt's start for ever.
#include "start/displayprobe.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#ifdef SORTBILD_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace start {

namespace {

using Clock = std::chrono::steady_clock;

// Waits for fd to become readable or to hang up; false when the deadline passes first.
bool readableBy(int fd, Clock::time_point deadline)
{
    for (;;) {
        const auto left
            = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd watched { fd, POLLIN, 0 };
        const int ready = ::poll(&watched, 1, int(std::max<std::int64_t>(left.count(), 0)));
        if (ready > 0)
            return true;
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

// The child's verdict: 1 when the connection was set up; nothing written when it failed.
[[noreturn]] void connectAndReport(const std::string& display, int verdict)
{
#ifdef SORTBILD_HAVE_XCB
    xcb_connection_t* connection
        = xcb_connect(display.empty() ? nullptr : display.c_str(), nullptr);
    if (xcb_connection_has_error(connection) == 0) {
        const char answered = 1;
        [[maybe_unused]] const ssize_t written = ::write(verdict, &answered, 1);
    }
#else
    (void)display;
    const char answered = 1;
    [[maybe_unused]] const ssize_t written = ::write(verdict, &answered, 1);
#endif
    // No exit handlers of the parent's run in its copy.
    ::_exit(0);
}

} // namespace

// In a child, because xcb_connect blocks in its set-up and takes no deadline. The child is made
// before Qt starts any thread, and only connects and ends.
DisplayAnswer xServerAnswers(const std::string& display, std::chrono::milliseconds within)
{
    const Clock::time_point deadline = Clock::now() + within;
    std::array<int, 2> verdict {};
    if (::pipe2(verdict.data(), O_CLOEXEC) != 0)
        return DisplayAnswer::Refuses;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(verdict[0]);
        connectAndReport(display, verdict[1]);
    }
    ::close(verdict[1]);
    DisplayAnswer answer = DisplayAnswer::Refuses;
    if (child > 0) {
        char answered = 0;
        if (!readableBy(verdict[0], deadline)) {
            answer = DisplayAnswer::Silent;
            ::kill(child, SIGKILL);
        } else if (::read(verdict[0], &answered, 1) == 1) {
            answer = DisplayAnswer::Answers;
        }
        ::waitpid(child, nullptr, 0);
    }
    ::close(verdict[0]);
    return answer;
}

namespace {

// The Wayland wire format: each message opens with the object's id and, in one word, its size
// in bytes (high half) and its opcode (low half). The display is object 1; its request 0, sync,
// makes a callback object (here 2) whose event 0, done, answers once the compositor has handled
// every request before it.
constexpr std::uint32_t displayObject = 1;
constexpr std::uint32_t callbackObject = 2;
constexpr std::uint32_t messageHeader = 8;

bool sendSync(int fd)
{
    const std::array<std::uint32_t, 3> sync { displayObject, (12u << 16) | 0u, callbackObject };
    return ::send(fd, sync.data(), sizeof(sync), MSG_NOSIGNAL) == ssize_t(sizeof(sync));
}

// Reads the compositor's messages until the callback's done event, a hang-up or the deadline.
DisplayAnswer awaitDone(int fd, Clock::time_point deadline)
{
    std::array<unsigned char, 4096> received {};
    std::size_t held = 0;
    while (readableBy(fd, deadline)) {
        const ssize_t got = ::recv(fd, received.data() + held, received.size() - held, 0);
        if (got <= 0)
            return DisplayAnswer::Refuses;
        held += std::size_t(got);
        std::size_t at = 0;
        while (held - at >= messageHeader) {
            std::array<std::uint32_t, 2> header {};
            std::memcpy(header.data(), received.data() + at, messageHeader);
            const std::size_t size = header[1] >> 16;
            if (header[0] == callbackObject && (header[1] & 0xffffu) == 0)
                return DisplayAnswer::Answers;
            if (size < messageHeader)
                return DisplayAnswer::Refuses;
            if (held - at < size)
                break;
            at += size;
        }
        if (at == 0 && held == received.size())
            return DisplayAnswer::Refuses;
        std::memmove(received.data(), received.data() + at, held - at);
        held -= at;
    }
    return DisplayAnswer::Silent;
}

} // namespace

DisplayAnswer compositorAnswers(const std::string& path, std::chrono::milliseconds within)
{
    const Clock::time_point deadline = Clock::now() + within;
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof(address.sun_path))
        return DisplayAnswer::Refuses;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return DisplayAnswer::Refuses;
    DisplayAnswer answer = DisplayAnswer::Refuses;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0)
        answer = sendSync(fd) ? awaitDone(fd, deadline) : DisplayAnswer::Refuses;
    else if (errno == EAGAIN)
        answer = DisplayAnswer::Silent; // its queue of connections not taken is full
    ::close(fd);
    return answer;
}

} // namespace start
