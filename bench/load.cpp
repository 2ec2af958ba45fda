// Plain spinning threads, in a process of their own so that their CPU time is not the measured
// process's.
#include "bench/load.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <sched.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace bench {

namespace {

// Binds the calling thread to one core.
void pinTo(int core)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(static_cast<std::size_t>(core), &set);
    sched_setaffinity(0, sizeof set, &set);
}

[[noreturn]] void spin()
{
    std::atomic<unsigned long> turns { 0 };
    for (;;)
        turns.fetch_add(1, std::memory_order_relaxed);
}

} // namespace

void burn(int threads)
{
    std::vector<std::thread> workers;
    for (int i = 0; i < threads; ++i)
        workers.emplace_back([i] {
            pinTo(freeCores + i);
            // The lowest priority: the load keeps the cores busy and out of their sleep states,
            // and the program's wakes meet busy cores, but it does not take the program's turn
            // away the way a second job at the same priority does.
            setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 19);
            spin();
        });
    for (;;)
        std::this_thread::sleep_for(std::chrono::hours(1));
}

void spread(int threads, int nice)
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    sched_getaffinity(0, sizeof allowed, &allowed);
    std::vector<int> cores;
    for (int core = 0; core < CPU_SETSIZE; ++core)
        if (CPU_ISSET(static_cast<std::size_t>(core), &allowed))
            cores.push_back(core);
    std::vector<std::thread> workers;
    for (int i = 0; i < threads; ++i)
        workers.emplace_back([core = cores[static_cast<std::size_t>(i) % cores.size()], nice] {
            pinTo(core);
            setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), nice);
            spin();
        });
    for (;;)
        std::this_thread::sleep_for(std::chrono::hours(1));
}

} // namespace bench
