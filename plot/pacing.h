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

// Pumps until a tick at least pauseMs after the start, at least once, across the counter's 32-bit
// wrap; between runs it waits for an event or that tick.
void delay(toolkit::TickCounter& ticks, toolkit::EventPump& pump);

// Eleven runs of the pump; no clock is read.
void delay2(toolkit::EventPump& pump);

} // namespace plot
