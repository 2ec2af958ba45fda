// An Xvfb of the test's own, for the suites that need a display no other client touches.
#pragma once

#include <csignal>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace x11test {

constexpr int skipped = 77; // CTest's SKIP_RETURN_CODE for these tests

// Xvfb on a free display, told by -displayfd; stopped with the test.
class OwnXServer
{
public:
    bool start()
    {
        int ends[2];
        if (::pipe(ends) != 0)
            return false;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(ends[0]);
            const std::string fd = std::to_string(ends[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0",
                "640x480x24", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(ends[1]);
        std::string number;
        pollfd readable { ends[0], POLLIN, 0 };
        char c = 0;
        while (m_pid > 0 && ::poll(&readable, 1, 30000) == 1 && ::read(ends[0], &c, 1) == 1
            && c != '\n')
            number += c;
        ::close(ends[0]);
        m_display = number.empty() ? std::string() : ":" + number;
        return !m_display.empty();
    }

    ~OwnXServer()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
    }

    const std::string& display() const { return m_display; }

private:
    pid_t m_pid = -1;
    std::string m_display;
};

} // namespace x11test
