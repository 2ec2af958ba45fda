// The process-level preparations of the start, each for an odd way of being started.
#include "start/processsetup.h"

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

namespace start {

// Started with stderr closed, the X connection would take descriptor 2 and Qt's first warning
// would break the protocol; /dev/null takes the warning instead.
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

// With stderr a pipe nobody reads, Qt's first warning would kill the program; losing it is better.
void ignoreBrokenPipes() { std::signal(SIGPIPE, SIG_IGN); }

// Each glibc arena reserves 64 MB; under ulimit -v the arenas of Qt's idle threads took the room
// their stacks then lacked (docs/bench.md, the start's room).
void shareOneHeapArena() { ::mallopt(M_ARENA_MAX, 1); }

// A fixed threshold keeps each backing store of a fitting in a mapping of its own, returned when
// freed; glibc's moving one let them fragment the heap (docs/bench.md, the climb over cycles).
void mapLargeBlocksOfTheirOwn() { ::mallopt(M_MMAP_THRESHOLD, 128 * 1024); }

namespace {

// The address space Qt maps after this point, less one thread's stack, with 8 MB to spare
// (measured in docs/bench.md, the start's room).
constexpr std::size_t restOfTheRun = std::size_t { 104 } << 20;

// The part of it ulimit -d counts besides the stacks: heap, backing stores, Qt's writable data,
// with room for a larger scale (docs/bench.md, the start's room).
constexpr std::size_t heapOfTheRun = std::size_t { 8 } << 20;

// Qt's threads beside the pools' (X event reader, D-Bus, Wayland's reader); ours stands for one.
constexpr std::size_t qtThreads = 3;

// The default stack of Qt's threads; the deepest touched 40 KB of it.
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

// Qt 6.4 scales images in its global pool, Qt 6.8 in one of Qt Gui's own, a thread a processor.
std::size_t pooledThreads()
{
    const auto global = std::max(QThreadPool::globalInstance()->maxThreadCount(), 1);
    const auto own = std::max(QThread::idealThreadCount(), 1);
    return std::size_t(global) + std::size_t(own);
}

// What ulimit -d counts for the rest of the run, thread stacks included, but the trial thread.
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

// Qt's threads take the default stack of ulimit -s, a pool's worth a processor, which under
// ulimit -d took most of the data segment; Qt 6.8's pool cannot be sized, so the default is.
void keepThreadStacksSmall()
{
    pthread_attr_t attributes;
    if (::pthread_attr_init(&attributes) != 0)
        return;
    if (::pthread_attr_setstacksize(&attributes, threadStack) == 0)
        ::pthread_setattr_default_np(&attributes);
    ::pthread_attr_destroy(&attributes);
}

// Under a memory limit Qt goes on without the threads it cannot start, to a dead window or an
// abort; a thread started while the run's room is held (never touched) lets us say so first.
bool roomToStart()
{
    const std::size_t data = dataOfTheRun();
    // Writable memory counts against ulimit -v and -d, inaccessible memory against -v alone.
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

// With no bus to join, libdbus would autolaunch one that outlives the program; an address of an
// unknown kind fails at once and quietly. A bus named or in the runtime folder needs no question
// to the display.
bool sessionBusKnown()
{
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    return (address != nullptr && *address != '\0') || userBusSocketExists();
}

// One autolaunched on the display before is joined without a launch, so it is left alone too.
void keepOffAbsentSessionBus(bool autolaunchedOnDisplay)
{
    if (sessionBusKnown() || autolaunchedOnDisplay)
        return;
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}

} // namespace start
