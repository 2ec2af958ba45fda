// The process-level preparations of the start, each for an odd way of being started.
#include "app/processsetup.h"

#include <QThread>
#include <QThreadPool>
#include <algorithm>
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
// With threads of small stacks, the thread tried here holds little of it, and a few MB above
// the limit this let through the platform plugin's load failed now and then, with Qt's abort:
// the room held is 8 MB more than the measure.
constexpr std::size_t restOfTheRun = std::size_t { 104 } << 20;

// The part of it that a limit on the data segment (ulimit -d) counts, besides the threads'
// stacks: the heap, the window's backing stores and Qt's writable data. Measured with Qt 6.4
// under X: 1 MB here and 5 MB after a build of 650 and a sort, of which the window's largest
// backing store is 2.4 MB at 96 dpi; the rest is room for it at a larger scale.
constexpr std::size_t heapOfTheRun = std::size_t { 8 } << 20;

// Qt's own threads beside the pools': the X event reader and the D-Bus connection under X,
// and an event reader more under Wayland. The thread started here takes the last one's place.
constexpr std::size_t qtThreads = 3;

// The stack of every thread that Qt starts without a size of its own. The deepest of them, a
// pooled thread scaling the group box's frame image, touched 40 KB of it (Qt 6.4 and 6.8).
constexpr std::size_t threadStack = std::size_t { 512 } << 10;

// What a new thread of the default attributes takes: its stack and its guard.
std::size_t defaultThreadStack()
{
    pthread_attr_t attributes;
    std::size_t stack = std::size_t { 8 } << 20;
    std::size_t guard = 0;
    if (::pthread_getattr_default_np(&attributes) == 0) {
        ::pthread_attr_getstacksize(&attributes, &stack);
        ::pthread_attr_getguardsize(&attributes, &guard);
        ::pthread_attr_destroy(&attributes);
    }
    return stack + guard;
}

// Every thread of a pool Qt may scale images in: Qt 6.4 uses its global pool, Qt 6.8 a pool of
// Qt Gui's own, which no program can reach and which starts up to one thread a processor.
std::size_t pooledThreads()
{
    const auto global = std::max(QThreadPool::globalInstance()->maxThreadCount(), 1);
    const auto own = std::max(QThread::idealThreadCount(), 1);
    return std::size_t(global) + std::size_t(own);
}

// All that a limit on the data segment counts for the rest of the run but the thread started
// to try: every writable private mapping, thread stacks included. With every thread at a stack
// of ulimit -s the program's data were 60 MB after a build of 650 under Qt 6.4, 56 of them
// stacks, and 68 MB under Qt 6.8, 64 of them stacks.
std::size_t dataOfTheRun()
{
    return heapOfTheRun + (qtThreads - 1 + pooledThreads()) * defaultThreadStack();
}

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

// A mapping of the given access that the kernel holds no memory for; nullptr when refused.
void* reserve(std::size_t size, int access)
{
    if (size == 0)
        return nullptr;
    void* held = ::mmap(nullptr, size, access, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    return held == MAP_FAILED ? nullptr : held;
}

} // namespace

// Qt starts its threads with the default stack of ulimit -s (8 MB): its pools a thread for each
// processor to scale the group box's frame, which grew with the machine, and its X event reader
// and D-Bus connection. Under a limit on the data segment those stacks took all of it: 40 of the
// program's 60 MB of data under Qt 6.4, whose global pool a program can size, and 56 of 68 MB
// under Qt 6.8, whose pool of its own no program can, so the default itself is made small.
void keepThreadStacksSmall()
{
    pthread_attr_t attributes;
    if (::pthread_attr_init(&attributes) != 0)
        return;
    if (::pthread_attr_setstacksize(&attributes, threadStack) == 0)
        ::pthread_setattr_default_np(&attributes);
    ::pthread_attr_destroy(&attributes);
}

// Under a memory limit Qt's own threads fail to start, and Qt goes on: without its X event
// reader the window is mapped but never repaints nor answers a close, without a pooled thread a
// large build stalls, and without room for the platform plugin Qt aborts with a core. A thread
// that cannot start here, while the room for the rest of the run is held, means Qt's would not
// either, and the program can still say so. The room is held twice over: as writable memory,
// which both a limit on the address space (ulimit -v) and one on the data segment (ulimit -d)
// count, and the rest of the address space as inaccessible memory, which only the first
// counts. Neither is ever touched. Below about 60 MB of address space the dynamic loader fails
// before main; that message is the loader's.
bool roomToStart()
{
    const std::size_t data = dataOfTheRun();
    void* writable = reserve(data, PROT_READ | PROT_WRITE);
    const std::size_t rest = restOfTheRun > data ? restOfTheRun - data : 0;
    void* inaccessible = reserve(rest, PROT_NONE);
    const bool started
        = writable != nullptr && (rest == 0 || inaccessible != nullptr) && threadCanStart();
    if (writable != nullptr)
        ::munmap(writable, data);
    if (inaccessible != nullptr)
        ::munmap(inaccessible, rest);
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
// named or found in the runtime folder, nothing need be asked of the display.
bool sessionBusKnown()
{
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    return (address != nullptr && *address != '\0') || userBusSocketExists();
}

// A bus already autolaunched on the display is joined by libdbus without a launch, and screen
// readers reach the program through it, so it is left alone too.
void keepOffAbsentSessionBus(bool autolaunchedOnDisplay)
{
    if (sessionBusKnown() || autolaunchedOnDisplay)
        return;
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}

} // namespace app
