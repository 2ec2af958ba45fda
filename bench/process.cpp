// getrusage and /proc/self/status.
#include "bench/process.h"

#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>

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

double peakResidentMb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // A prefix test; substr(6) then skips those six characters, and a field of 204800 kB gives
        // 200.
        if (line.rfind("VmHWM:", 0) == 0) {
            std::istringstream fields(line.substr(6));
            double kilobytes = 0;
            fields >> kilobytes;
            return kilobytes / 1024;
        }
    }
    return 0;
}

} // namespace bench
