// The plot the bench hands a sort: the window's own surface and pauses, with every pause
// timed, and a pump that can be made to spin as the baseline.
#pragma once

#include "bench/figures.h"
#include "plot/canvas.h"
#include "plot/plot.h"
#include "toolkit/eventpump.h"
#include "toolkit/tickcounter.h"

#include <chrono>
#include <cstdint>

namespace bench {

// The window's pump; spinning, its wait returns at once, so that the timed pause reads the
// clock and pumps over and over, as a pause that never sleeps does.
class BenchPump final : public toolkit::EventPump
{
public:
    BenchPump(toolkit::EventPump& pump, bool spinning);
    void pump() override;
    void waitUntil(std::uint32_t tick) override;

    long pumps = 0;

private:
    toolkit::EventPump& m_pump;
    bool m_spinning;
};

// The system counter, remembering the first and the last reading of the current pause.
class WatchedTicks final : public toolkit::TickCounter
{
public:
    std::uint32_t GetTickCount() override;
    void beginPause() { m_readings = 0; }
    std::uint32_t first() const { return m_first; }
    std::uint32_t last() const { return m_last; }

private:
    toolkit::SystemTickCounter m_ticks;
    std::uint32_t m_first = 0;
    std::uint32_t m_last = 0;
    long m_readings = 0;
};

// Draws on the window's surface and paces with the real pauses, timing each of them.
class PacedPlot final : public plot::Plot
{
public:
    PacedPlot(toolkit::Surface& surface, toolkit::EventPump& pump);

    void doSetPoint(std::int16_t Wert, std::int16_t Pos) override;
    void doClearPoint(std::int16_t Wert, std::int16_t Pos) override;
    void delay() override;
    void delay2() override;

    long exchanges = 0;
    long onTime = 0; // timed pauses that ended on the first reading of start + plot::pauseMs
    Samples
        pastBoundaryMs; // from the instant the tick start + plot::pauseMs began to the pause's end
    Samples intervalMs; // from the end of one pause to the end of the next

private:
    void exchangeDone();

    toolkit::EventPump& m_pump;
    WatchedTicks m_ticks;
    plot::Canvas m_canvas;
    std::chrono::steady_clock::time_point m_lastEnd;
};

} // namespace bench
