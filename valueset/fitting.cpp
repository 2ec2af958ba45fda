// The display fitting: one twip a turn on the window, the surface and the frame, until the
// surface's inner width is N + 2 pixels.
#include "valueset/fitting.h"

#include <cstdint>

namespace valueset {
namespace {

// Every margin and bound is summed into a float before it is compared, so each comparison sees the
// same single-precision value the window stores, never a wider intermediate.
constexpr float growHeightMargin = 550.0f;
constexpr float shrinkHeightMargin = 500.0f;
constexpr float step = 1.0f;

void growTurn(FittingGeometry& g)
{
    g.setWindowWidth(g.windowWidth() + step);
    // The height is compared with the surface as it was before this turn, which grows below.
    const float surfaceReach = g.surfaceHeight() + growHeightMargin;
    if (surfaceReach > windowHeight(g))
        setWindowHeight(g, windowHeight(g) + step);
    g.setSurfaceWidth(g.surfaceWidth() + step);
    g.setSurfaceHeight(g.surfaceHeight() + step);
    g.setFraConfLeft(g.fraConfLeft() + step);
    const float rightEdge = g.windowLeft() + g.windowWidth();
    if (rightEdge > g.screenWidth())
        g.doCenterForm();
    g.pumpEvents();
}

void shrinkTurn(FittingGeometry& g)
{
    g.setWindowWidth(g.windowWidth() - step);
    // The height follows the frame, not the surface, so the window keeps room for the frame.
    const float frameReach = g.frameHeight() + shrinkHeightMargin;
    if (windowHeight(g) >= frameReach)
        setWindowHeight(g, windowHeight(g) - step);
    g.setSurfaceWidth(g.surfaceWidth() - step);
    g.setSurfaceHeight(g.surfaceHeight() - step);
    g.setFraConfLeft(g.fraConfLeft() - step);
    g.pumpEvents();
}

} // namespace

float windowHeight(const FittingGeometry& geometry)
{
    return geometry.clientHeight() + referenceFrameHeight;
}

void setWindowHeight(FittingGeometry& geometry, float twips)
{
    geometry.setClientHeight(twips - referenceFrameHeight);
}

void fitDisplay(FittingGeometry& geometry, std::int16_t N)
{
    // One twip is less than a pixel, so the inner width passes through every pixel count and
    // each loop stops exactly on the target.
    const int target = N + 2;
    if (geometry.surfaceInnerWidth() < target) {
        while (geometry.surfaceInnerWidth() < target)
            growTurn(geometry);
    } else {
        while (geometry.surfaceInnerWidth() > target)
            shrinkTurn(geometry);
    }
}

} // namespace valueset
