// The millisecond tick counter: an unsigned 32-bit count that wraps after about 49.7 days.
#pragma once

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
    std::uint32_t GetTickCount() override;
};

} // namespace toolkit
