// The millisecond tick counter: an unsigned 32-bit count that wraps after about 49.7 days.
#pragma once

#include <chrono>
#include <cstdint>

namespace toolkit {

class TickCounter
{
public:
    virtual ~TickCounter() = default;
    virtual std::uint32_t GetTickCount() = 0;
};

// Milliseconds of the monotonic clock, truncated to 32 bits.
class SystemTickCounter final : public TickCounter
{
public:
    using Clock = std::chrono::steady_clock;

    std::uint32_t GetTickCount() override;

    // The first nanosecond of the millisecond the count reaches tick; up to half the wrap back is
    // past.
    static Clock::time_point instantOf(std::uint32_t tick);
};

} // namespace toolkit
