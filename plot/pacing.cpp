// Pauses that keep the window alive by running the event pump.
#include "plot/pacing.h"

#include "toolkit/eventpump.h"
#include "toolkit/tickcounter.h"

#include <cstdint>

namespace plot {

void delay(toolkit::TickCounter& ticks, toolkit::EventPump& pump)
{
    constexpr std::uint32_t pauseMs = 5;
    const std::uint32_t start = ticks.GetTickCount();
    std::uint32_t now = 0;
    do {
        now = ticks.GetTickCount();
        pump.pump();
    } while (static_cast<std::uint32_t>(now - start) < pauseMs);
}

void delay2(toolkit::EventPump& pump)
{
    for (std::int16_t i = 0; i <= 10; ++i)
        pump.pump();
}

} // namespace plot
