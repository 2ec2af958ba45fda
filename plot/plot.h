// The narrow view a sorting procedure has of the screen: two point operations and two pauses.
#pragma once

#include <cstdint>

namespace plot {

// A sort reports every exchange through this and nothing else, so a test records the calls. A pause
// may throw once the window is closed; a sort holds nothing to clean up.
class Plot
{
public:
    virtual ~Plot() = default;

    // Paints the point of value Wert at index Pos in the point colour.
    virtual void doSetPoint(std::int16_t Wert, std::int16_t Pos) = 0;
    // Paints the same pixel in the blank colour.
    virtual void doClearPoint(std::int16_t Wert, std::int16_t Pos) = 0;
    // The timed pause: at least 5 ms of tick time, the event pump running meanwhile.
    virtual void delay() = 0;
    // The short pause: eleven runs of the event pump, no clock.
    virtual void delay2() = 0;
};

} // namespace plot
