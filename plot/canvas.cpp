// Points are single pixels at x = index, y = value.
#include "plot/canvas.h"

#include "plot/colours.h"
#include "plot/pacing.h"
#include "toolkit/surface.h"

#include <cstdint>

namespace plot {

namespace {
// Draws values as pixels: doPaintValues clears the surface and passes each slot to doSetPoint,
// which swaps its arguments so that the index becomes x and the value y. Colours go through toRgb,
// which takes 0x00FFFF apart into red 255, green 255 and blue 0.
QRgb toRgb(std::uint32_t packed)
{
    return qRgb(static_cast<int>(packed & 0xFF), static_cast<int>((packed >> 8) & 0xFF),
        static_cast<int>((packed >> 16) & 0xFF));
}
} // namespace

Canvas::Canvas(toolkit::Surface& surface, toolkit::TickCounter& ticks, toolkit::EventPump& pump)
    : m_surface(surface)
    , m_ticks(ticks)
    , m_pump(pump)
{ }

void Canvas::doPaintValues(std::span<const std::int16_t> Values)
{
    m_surface.clear();
    // The subtraction is done in int, so an empty set gives -1 and the loop draws nothing; 11
    // slots give 10.
    const auto upper = static_cast<std::int16_t>(static_cast<int>(Values.size()) - 1);
    for (std::int16_t i = 0; i <= upper; ++i)
        doSetPoint(Values[static_cast<std::size_t>(i)], i);
}

void Canvas::doSetPoint(std::int16_t Wert, std::int16_t Pos)
{
    m_surface.setPixel(Pos, Wert, toRgb(pointColour));
}

void Canvas::doClearPoint(std::int16_t Wert, std::int16_t Pos)
{
    m_surface.setPixel(Pos, Wert, toRgb(blankColour));
}

void Canvas::delay() { plot::delay(m_ticks, m_pump); }

void Canvas::delay2() { plot::delay2(m_pump); }

} // namespace plot
