// The process-level preparations of the start, each for an odd way of being started.
#include "app/processsetup.h"

#include "toolkit/sessionbus.h"

#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <fcntl.h>
#include <malloc.h>
#include <pthread.h>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace app {

// A launcher or cron may start the program with stderr closed. The X connection would then take
// descriptor 2 and Qt's first warning would be written into the X socket, which breaks the
// protocol and hangs the window; /dev/null in its place takes the warning instead.
void openClosedStandardDescriptors()
{
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1)
            continue;
        // open() returns the lowest free descriptor, which is this one.
        const int opened = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (opened != fd && opened >= 0)
            ::close(opened);
    }
}

// With stderr a pipe nobody reads, Qt's first warning would kill the program before its window
// is up. The program writes nowhere that matters, so a lost warning is the better outcome.
void ignoreBrokenPipes() { std::signal(SIGPIPE, SIG_IGN); }

// glibc gives each new thread a heap arena of its own and reserves 64 MB of address space for
// it. Qt starts seven helper threads (the X event reader, the D-Bus connection, a pool), which
// allocate little, so under a memory limit (ulimit -v) their arenas took the room their stacks
// then failed to get: 730 MB of address space against 144 MB with one arena.
void shareOneHeapArena() { ::mallopt(M_ARENA_MAX, 1); }

// The window's backing store is a new block of a few megabytes at every size the fitting shows.
// glibc raises its threshold for mapping a block of its own to the size of each such block
// freed, so the next ones come from the heap, which they leave fragmented and larger after
// every fitting; a fixed threshold gives each its own mapping, returned when freed.
void mapLargeBlocksOfTheirOwn() { ::mallopt(M_MMAP_THRESHOLD, 128 * 1024); }

namespace {

// What Qt maps after this point, less one thread's stack: the platform plugin, its libraries,
// the other threads' stacks, and the window at its largest, after a build of 650. Measured with
// Qt 6.4 under X: 77 MB of address space here, 144 MB at the first paint and 172 MB after a
// build of 650 and a sort; under 155 MB that build hung when Qt could start no more threads.
constexpr std::size_t restOfTheRun = std::size_t { 96 } << 20;

void* allocateOnce(void* allocated)
{
    void* block = std::malloc(64);
    *static_cast<bool*>(allocated) = block != nullptr;
    std::free(block);
    return nullptr;
}

bool threadCanStart()
{
    pthread_t thread {};
    bool allocated = false;
    if (::pthread_create(&thread, nullptr, allocateOnce, &allocated) != 0)
        return false;
    ::pthread_join(thread, nullptr);
    return allocated;
}

} // namespace

// Under a memory limit Qt's own threads fail to start, and Qt goes on: without its X event
// reader the window is mapped but never repaints nor answers a close, and without room for the
// platform plugin Qt aborts with a core. A thread that cannot start here, while the room for
// the rest of the run is held, means Qt's would not either, and the program can still say so,
// rather than hang at its first large build. Below about 60 MB the dynamic loader fails before
// main; that message is the loader's.
bool roomToStart()
{
    void* held = ::mmap(
        nullptr, restOfTheRun, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (held == MAP_FAILED)
        return false;
    const bool started = threadCanStart();
    ::munmap(held, restOfTheRun);
    return started;
}

namespace {

bool userBusSocketExists()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || *runtime == '\0')
        return false;
    struct stat info = {};
    return ::stat((std::string(runtime) + "/bus").c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

} // namespace

// With no bus address and no user bus, libdbus would autolaunch a bus for Qt's accessibility and
// menu clients: dbus-launch writes ~/.dbus/session-bus/ and leaves a bus running after the
// program ends, though the program stores nothing. An address of a kind libdbus does not know
// makes the connection fail at once, without a launch and without a warning. Where a bus is
// named, found in the runtime folder or already autolaunched on the display (which libdbus
// joins without a launch), it is left alone, and screen readers reach the program through it.
void keepOffAbsentSessionBus()
{
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if ((address != nullptr && *address != '\0') || userBusSocketExists()
        || toolkit::displayHoldsAutolaunchedBus())
        return;
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}

} // namespace app
