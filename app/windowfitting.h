// The fitting's view of the main window: the window, the surface and the frame, in twips.
#pragma once

#include "valueset/fitting.h"

#include <functional>

namespace toolkit {
class Form;
class Placement;
class Surface;
class EventPump;
} // namespace toolkit

namespace app {

// Keeps no geometry of its own: every read asks the widgets again.
class WindowFitting final : public valueset::FittingGeometry
{
public:
    // Everything but centre is held by reference, so those objects must outlive this one.
    WindowFitting(toolkit::Form& form, toolkit::Placement& surface, const toolkit::Surface& inner,
        toolkit::Placement& frame, toolkit::EventPump& pump, std::function<void()> centre);

    int surfaceInnerWidth() const override;
    float windowLeft() const override;
    float windowWidth() const override;
    void setWindowWidth(float twips) override;
    float clientHeight() const override;
    void setClientHeight(float twips) override;
    float surfaceWidth() const override;
    void setSurfaceWidth(float twips) override;
    float surfaceHeight() const override;
    void setSurfaceHeight(float twips) override;
    float fraConfLeft() const override;
    void setFraConfLeft(float twips) override;
    float frameHeight() const override;
    // The screen's right edge, not its bare width: with left 1000 and width 20000 it gives 21000.
    float screenWidth() const override;
    void doCenterForm() override;
    // Runs handlers and may change the window's state, so geometry read before the call can be out
    // of date after it.
    void pumpEvents() override;

private:
    toolkit::Form& m_form;
    toolkit::Placement& m_surface;
    // Read only for the inner width; the outer size is read and set through m_surface.
    const toolkit::Surface& m_inner;
    toolkit::Placement& m_frame;
    toolkit::EventPump& m_pump;
    std::function<void()> m_centre;
};

} // namespace app
