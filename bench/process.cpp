// getrusage and /proc/self/status.
#include "bench/process.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace bench {

double cpuSeconds()
{
    // RUSAGE_SELF covers all threads of the process. The sum runs from the process's start, so a
    // caller subtracts two readings, as sortOnce does.
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& time) {
        return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Read with the system's own calls into a buffer on the stack: C++ streams would bring their
// code and locale tables, some 0.3 MB of the C++ library, into the very memory being read.
double peakResidentMb()
{
    const int fd = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    std::array<char, 8192> text {};
    std::size_t held = 0;
    while (held + 1 < text.size()) {
        const ssize_t got = ::read(fd, text.data() + held, text.size() - 1 - held);
        if (got <= 0)
            break;
        held += std::size_t(got);
    }
    ::close(fd);
    const char* line = std::strstr(text.data(), "\nVmHWM:");
    return line ? std::strtod(line + 7, nullptr) / 1024 : 0;
}

} // namespace bench
