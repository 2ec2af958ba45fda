// A hand-turned tick counter and a counting event pump, for pauses without a real clock.
#pragma once

#include "toolkit/eventpump.h"
#include "toolkit/tickcounter.h"

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace fake {

// Each reading returns the current value and then advances it by step, wrapping at 2^32.
class Ticks final : public toolkit::TickCounter
{
public:
    Ticks(std::uint32_t start, std::uint32_t step)
        : m_value(start)
        , m_step(step)
    { }

    std::uint32_t GetTickCount() override
    {
        const std::uint32_t now = m_value;
        m_value += m_step;
        readings.push_back(now);
        return now;
    }

    std::vector<std::uint32_t> readings;

private:
    std::uint32_t m_value;
    std::uint32_t m_step;
};

// Counts its runs, and throws once a pause has plainly become endless.
class Pump final : public toolkit::EventPump
{
public:
    static constexpr int limit = 10000;

    void pump() override
    {
        if (++pumps > limit)
            throw std::runtime_error("the pause does not end");
    }

    int pumps = 0;
};

} // namespace fake
