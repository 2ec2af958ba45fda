// The steady clock in whole milliseconds, modulo 2^32.
#include "toolkit/tickcounter.h"

#include <cstdint>

namespace toolkit {

namespace {
std::chrono::milliseconds wholeMilliseconds(SystemTickCounter::Clock::time_point instant)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(instant.time_since_epoch());
}
} // namespace

std::uint32_t SystemTickCounter::GetTickCount()
{
    const auto ms = wholeMilliseconds(Clock::now()).count();
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ms));
}

// The count truncates the clock's milliseconds; the signed distance carries it across the wrap.
SystemTickCounter::Clock::time_point SystemTickCounter::instantOf(std::uint32_t tick)
{
    const auto now = wholeMilliseconds(Clock::now());
    const auto current = static_cast<std::uint32_t>(static_cast<std::uint64_t>(now.count()));
    const auto ahead = static_cast<std::int32_t>(tick - current);
    return Clock::time_point(now + std::chrono::milliseconds(ahead));
}

} // namespace toolkit
