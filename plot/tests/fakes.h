// A hand-turned tick counter and a counting event pump, for pauses without a real clock.
#pragma once

#include "toolkit/eventpump.h"
#include "toolkit/tickcounter.h"

#include <algorithm>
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

    // The value of the next reading; a waiting pump moves it on.
    std::uint32_t next() const { return m_value; }
    void moveTo(std::uint32_t value) { m_value = value; }

    std::vector<std::uint32_t> readings;

private:
    std::uint32_t m_value;
    std::uint32_t m_step;
};

// Counts its runs, and throws once a pause has plainly become endless. Its waits record their
// deadline; with a clock attached, a wait moves it on by wake ms, as an event would end it, or
// to the deadline if that comes first, as the alarm would.
class Pump final : public toolkit::EventPump
{
public:
    static constexpr int limit = 10000;

    void pump() override
    {
        if (++pumps > limit)
            throw std::runtime_error("the pause does not end");
    }

    void waitUntil(std::uint32_t tick) override
    {
        deadlines.push_back(tick);
        if (!clock || static_cast<std::int32_t>(tick - clock->next()) <= 0)
            return;
        clock->moveTo(clock->next() + std::min(tick - clock->next(), wake));
    }

    int pumps = 0;
    std::vector<std::uint32_t> deadlines;
    Ticks* clock = nullptr;
    std::uint32_t wake = 0;
};

} // namespace fake
