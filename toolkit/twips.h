// Twips, the unit of every position and size in the window, and their mapping to pixels.
#pragma once

#include <QRect>
#include <vector>

namespace toolkit {

// A rectangle in single-precision twips, as written by the program and read back unchanged.
struct TwipRect
{
    float left = 0;
    float top = 0;
    float width = 0;
    float height = 0;
};

// Twips per logical pixel of the primary screen: 1440 / dpi, so 15 at 96 dpi.
float twipsPerPixel();

// The one place where twips become whole pixels: the nearest pixel.
int toPixels(float twips);
QRect toPixels(const TwipRect& rect);

// Pixels back to twips, for what the platform reports in pixels (the screen, the frame).
float toTwips(int pixels);

// The primary screen at its place in the desktop of all screens: the whole of it, and the part
// that the window manager's panels leave free.
TwipRect screenRectTwips();
TwipRect availableRectTwips();
// The desktop of all screens: the rectangle around them.
TwipRect desktopRectTwips();
// Each other monitor, less the panels on it.
std::vector<TwipRect> neighbourAreasTwips();

} // namespace toolkit
