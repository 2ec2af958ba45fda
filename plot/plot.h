// The narrow view a sorting procedure has of the screen: two point operations and two pauses.
#pragma once

#include <cstdint>

namespace plot {

// A sort reports every exchange through this interface and nothing else, so a test can record
// the exact calls and the window can draw them on the real surface.
//
// A pause may end the command: the window's pauses run the event pump, and when the user closes
// the window meanwhile, the pump throws and the sort unwinds through the pause, its array left
// as far as it got. A sort therefore holds nothing that needs a cleanup of its own.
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
