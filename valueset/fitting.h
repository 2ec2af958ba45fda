// The display fitting: grows or shrinks the window and the surface, one twip a turn, until the
// surface's inner width is N + 2 pixels.
#pragma once

#include <cstdint>

namespace valueset {

// What the fitting reads and writes of the window. Sizes and positions are single-precision
// twips and read back exactly as written; the inner width is in pixels.
class FittingGeometry
{
public:
    virtual ~FittingGeometry() = default;

    virtual int surfaceInnerWidth() const = 0;
    virtual float windowLeft() const = 0;
    virtual float windowWidth() const = 0;
    virtual void setWindowWidth(float twips) = 0;
    // The window's client area, below its title bar and inside its borders.
    virtual float clientHeight() const = 0;
    virtual void setClientHeight(float twips) = 0;
    virtual float surfaceWidth() const = 0;
    virtual void setSurfaceWidth(float twips) = 0;
    virtual float surfaceHeight() const = 0;
    virtual void setSurfaceHeight(float twips) = 0;
    virtual float fraConfLeft() const = 0;
    virtual void setFraConfLeft(float twips) = 0;
    virtual float frameHeight() const = 0;
    virtual float screenWidth() const = 0;
    virtual void doCenterForm() = 0;
    virtual void pumpEvents() = 0;
};

// The height margins were drawn for a thin frame of 315 twips; counting that frame whatever the
// manager draws, every frame ends a build with the same client area.
constexpr float referenceFrameHeight = 315.0f;

float windowHeight(const FittingGeometry& geometry);
void setWindowHeight(FittingGeometry& geometry, float twips);

// N has passed the range test, so it lies from 10 to 650.
void fitDisplay(FittingGeometry& geometry, std::int16_t N);

} // namespace valueset
