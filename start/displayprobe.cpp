// Asks the X server and the Wayland compositor for a first answer, each with a deadline: a server
// that takes the connection and never answers (a stopped one, a port held by another program)
// would otherwise hold Qt's start for ever.
#include "start/displayprobe.h"

#include "start/sessionbus.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#ifdef SORTBILD_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace start {

namespace {

using Clock = ProbeClock;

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

// The child's verdict, one byte: connected, and the selection owned there.
constexpr char connected = 1;
constexpr char owned = 2;

[[noreturn]] void connectAndReport(const std::string& display, bool askForBus, int verdict)
{
    char found = 0;
#ifdef SORTBILD_HAVE_XCB
    xcb_connection_t* connection
        = xcb_connect(display.empty() ? nullptr : display.c_str(), nullptr);
    if (xcb_connection_has_error(connection) == 0) {
        found = connected;
        // The look-ups behind the selection's name are made here, beside the parent's work.
        const std::string selection = askForBus ? autolaunchedBusSelection() : std::string();
        if (!selection.empty() && selectionOwned(connection, selection))
            found |= owned;
    }
#else
    (void)display;
    (void)askForBus;
    found = connected;
#endif
    [[maybe_unused]] const ssize_t written = ::write(verdict, &found, 1);
    // No exit handlers of the parent's run in its copy.
    ::_exit(0);
}

void endChild(pid_t& child)
{
    if (child <= 0)
        return;
    ::kill(child, SIGKILL);
    while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) { }
    child = -1;
}

} // namespace

// The child is made before Qt starts any thread, and only connects, asks and ends. It is killed
// when the program ends before it (PR_SET_PDEATHSIG), so that a start ended while it waits on a
// silent display leaves no process behind.
XServerProbe::XServerProbe(const std::string& display, bool askForBus)
{
    std::array<int, 2> verdict {};
    if (::pipe2(verdict.data(), O_CLOEXEC) != 0) {
        m_failure = errno;
        m_answer = DisplayAnswer::Unasked;
        return;
    }
    const pid_t parent = ::getpid();
    m_child = ::fork();
    const int forkError = errno;
    if (m_child == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)
            ::_exit(0);
        ::close(verdict[0]);
        connectAndReport(display, askForBus, verdict[1]);
    }
    ::close(verdict[1]);
    m_verdict = verdict[0];
    if (m_child < 0) {
        m_failure = forkError;
        m_answer = DisplayAnswer::Unasked;
    }
}

XServerProbe::~XServerProbe()
{
    endChild(m_child);
    if (m_verdict >= 0)
        ::close(m_verdict);
}

DisplayAnswer XServerProbe::answer(ProbeClock::time_point deadline)
{
    if (m_answer)
        return *m_answer;
    char found = 0;
    if (!readableBy(m_verdict, deadline)) {
        m_answer = DisplayAnswer::Silent;
    } else if (::read(m_verdict, &found, 1) == 1 && (found & connected) != 0) {
        m_answer = DisplayAnswer::Answers;
        m_owned = (found & owned) != 0;
    } else {
        m_answer = DisplayAnswer::Refuses;
    }
    endChild(m_child);
    return *m_answer;
}

bool XServerProbe::holdsAutolaunchedBus(ProbeClock::time_point deadline)
{
    return answer(deadline) == DisplayAnswer::Answers && m_owned;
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

CompositorProbe::CompositorProbe(const std::string& path)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    m_answer = DisplayAnswer::Refuses;
    if (path.size() >= sizeof(address.sun_path))
        return;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (m_fd < 0)
        return;
    if (::connect(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0) {
        if (sendSync(m_fd))
            m_answer.reset();
    } else if (errno == EAGAIN) {
        m_answer = DisplayAnswer::Silent; // its queue of connections not taken is full
    }
}

CompositorProbe::~CompositorProbe()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

DisplayAnswer CompositorProbe::answer(ProbeClock::time_point deadline)
{
    if (!m_answer)
        m_answer = awaitDone(m_fd, deadline);
    return *m_answer;
}

} // namespace start
