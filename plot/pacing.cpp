// Pauses that keep the window alive by running the event pump.
#include "plot/pacing.h"

#include "toolkit/eventpump.h"
#include "toolkit/tickcounter.h"

#include <cstdint>

namespace plot {

// Between two turns the pump sleeps until the next event or the tick that ends the pause,
// instead of reading the clock over and over; every turn still reads, then pumps.
void delay(toolkit::TickCounter& ticks, toolkit::EventPump& pump)
{
    const std::uint32_t start = ticks.GetTickCount();
    for (;;) {
        const std::uint32_t now = ticks.GetTickCount();
        pump.pump();
        if (now - start >= pauseMs) // unsigned 32-bit: modulo 2^32, across the wrap
            return;
        pump.waitUntil(start + pauseMs);
    }
}

void delay2(toolkit::EventPump& pump)
{
    for (std::int16_t i = 0; i <= 10; ++i)
        pump.pump();
}

} // namespace plot
