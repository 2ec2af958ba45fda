// The plot on the real drawing surface: points, the whole set, and the two pauses.
#pragma once

#include "plot/plot.h"

#include <cstdint>
#include <span>

namespace toolkit {
class Surface;
class TickCounter;
class EventPump;
} // namespace toolkit

namespace plot {

class Canvas final : public Plot
{
public:
    Canvas(toolkit::Surface& surface, toolkit::TickCounter& ticks, toolkit::EventPump& pump);

    // Clears the surface and draws every slot as a point, in one pass without the pump. Any run
    // of values will do: the plot draws points and knows nothing of how a value set is held.
    void doPaintValues(std::span<const std::int16_t> Values);

    void doSetPoint(std::int16_t Wert, std::int16_t Pos) override;
    void doClearPoint(std::int16_t Wert, std::int16_t Pos) override;
    void delay() override;
    void delay2() override;

private:
    toolkit::Surface& m_surface;
    toolkit::TickCounter& m_ticks;
    toolkit::EventPump& m_pump;
};

} // namespace plot
