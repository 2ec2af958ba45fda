// Twips to pixels and back, at the primary screen's logical dpi.
#include "toolkit/twips.h"

#include "toolkit/x11/panels.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>
#include <optional>

namespace toolkit {

namespace {
// Converts between twips and pixels with one factor, 1440 over the primary screen's dpi, read
// afresh on each call, so a value kept in twips maps to other pixels once the dpi changes. The
// screen queries collect rectangles in pixels and turn them into twips last. With no screen, fixed
// fallbacks stand in.
constexpr float twipsPerInch = 1440.0f;
constexpr float fallbackDpi = 96.0f;

// The horizontal dpi serves both axes.
float logicalDpi()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal dpi = screen ? screen->logicalDotsPerInchX() : 0.0;
    // Keeps the divisor in twipsPerPixel above zero.
    return dpi > 0 ? static_cast<float>(dpi) : fallbackDpi;
}
} // namespace

float twipsPerPixel() { return twipsPerInch / logicalDpi(); }

// Halves round away from zero: at 15 twips a pixel, 7.5 gives 1 and -7.5 gives -1.
int toPixels(float twips) { return static_cast<int>(std::lround(twips / twipsPerPixel())); }

QRect toPixels(const TwipRect& rect)
{
    // Each member rounds alone, so edges can shift: at 15 twips a pixel, left 7 and width 7 give 0
    // and 0, though 14 rounds to 1.
    return { toPixels(rect.left), toPixels(rect.top), toPixels(rect.width), toPixels(rect.height) };
}

float toTwips(int pixels) { return static_cast<float>(pixels) * twipsPerPixel(); }

namespace {
const QRect fallbackScreen(0, 0, 1024, 768);

QRect screenPixels()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : fallbackScreen;
}

// Qt knows the work area of a desktop of one screen only; with more, the panels are read from
// the window manager.
QRect freePixels(const QScreen& screen)
{
    if (QGuiApplication::screens().size() > 1)
        if (const std::optional<QRect> free = x11::panelFreeGeometry(screen))
            return *free;
    // Also reached with several screens when the panel query yields nothing.
    return screen.availableGeometry();
}

QRect availablePixels()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? freePixels(*screen) : fallbackScreen;
}

QRect desktopPixels()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Its origin can be negative, with a screen left of or above the primary.
    return screen ? screen->virtualGeometry() : fallbackScreen;
}

TwipRect twipRect(QRect pixels)
{
    return { toTwips(pixels.x()), toTwips(pixels.y()), toTwips(pixels.width()),
        toTwips(pixels.height()) };
}
} // namespace

TwipRect screenRectTwips() { return twipRect(screenPixels()); }
TwipRect availableRectTwips() { return twipRect(availablePixels()); }
TwipRect desktopRectTwips() { return twipRect(desktopPixels()); }

std::vector<TwipRect> neighbourAreasTwips()
{
    std::vector<TwipRect> areas;
    const QScreen* primary = QGuiApplication::primaryScreen();
    // Empty with a single screen.
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen != primary)
            areas.push_back(twipRect(freePixels(*screen)));
    return areas;
}

} // namespace toolkit
