// Timing of the pauses as a sort runs them.
#include "bench/pacedplot.h"

#include "plot/pacing.h"

#include <cstdint>

namespace bench {

using Clock = std::chrono::steady_clock;

namespace {
// Wraps the window's pump and tick counter so that a sort's pauses run as usual while being
// counted and timed. In delay the pause reads its time through WatchedTicks, whose first and last
// readings then tell when it was due and whether it ended on that tick. Both kinds of pause finish
// in exchangeDone, which measures from one end to the next.
double milliseconds(Clock::duration span)
{
    return std::chrono::duration<double, std::milli>(span).count();
}
} // namespace

BenchPump::BenchPump(toolkit::EventPump& pump, bool spinning)
    : m_pump(pump)
    , m_spinning(spinning)
{ }

void BenchPump::pump()
{
    ++pumps;
    m_pump.pump();
}

void BenchPump::waitUntil(std::uint32_t tick)
{
    ++waits;
    if (!m_spinning)
        m_pump.waitUntil(tick);
}

std::uint32_t WatchedTicks::GetTickCount()
{
    const std::uint32_t now = m_ticks.GetTickCount();
    // Only the first reading after beginPause sets the start; each reading moves the last.
    if (m_readings++ == 0)
        m_first = now;
    m_last = now;
    return now;
}

PacedPlot::PacedPlot(toolkit::Surface& surface, toolkit::EventPump& pump)
    : m_pump(pump)
    , m_canvas(surface, m_ticks, pump)
{ }

void PacedPlot::doSetPoint(std::int16_t Wert, std::int16_t Pos) { m_canvas.doSetPoint(Wert, Pos); }

void PacedPlot::doClearPoint(std::int16_t Wert, std::int16_t Pos)
{
    m_canvas.doClearPoint(Wert, Pos);
}

void PacedPlot::delay()
{
    // Must come before the pause, or first() would still hold an earlier pause's start.
    m_ticks.beginPause();
    plot::delay(m_ticks, m_pump);
    const auto end = Clock::now();
    const std::uint32_t deadline = m_ticks.first() + plot::pauseMs;
    if (m_ticks.last() == deadline)
        ++onTime;
    pastBoundaryMs.add(milliseconds(end - toolkit::SystemTickCounter::instantOf(deadline)));
    exchangeDone();
}

void PacedPlot::delay2()
{
    plot::delay2(m_pump);
    exchangeDone();
}

void PacedPlot::exchangeDone()
{
    const auto end = Clock::now();
    // The first pause has no end before it, so n pauses give n - 1 intervals.
    if (exchanges++ > 0)
        intervalMs.add(milliseconds(end - m_lastEnd));
    m_lastEnd = end;
}

} // namespace bench
