// The two pauses that follow every exchange of a sort.
#pragma once

namespace toolkit {
class TickCounter;
class EventPump;
} // namespace toolkit

#include <cstdint>

namespace plot {

// The length of delay's pause in ticks (milliseconds).
inline constexpr std::uint32_t pauseMs = 5;

// Runs the pump until a tick reading at least pauseMs after the start, at least once, and
// measures across the 32-bit wrap of the counter. Between two runs the pump waits for the next
// event or for the tick start + pauseMs, whichever comes first.
void delay(toolkit::TickCounter& ticks, toolkit::EventPump& pump);

// Eleven runs of the pump; no clock is read.
void delay2(toolkit::EventPump& pump);

} // namespace plot
