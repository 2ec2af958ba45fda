// Forwards the fitting's reads and writes to the real widgets.
#include "app/windowfitting.h"

#include "app/normalstate.h"
#include "toolkit/control.h"
#include "toolkit/eventpump.h"
#include "toolkit/form.h"
#include "toolkit/surface.h"
#include "toolkit/twips.h"

#include <utility>

namespace app {

WindowFitting::WindowFitting(toolkit::Form& form, toolkit::Placement& surface,
    const toolkit::Surface& inner, toolkit::Placement& frame, toolkit::EventPump& pump,
    std::function<void()> centre)
    : m_form(form)
    , m_surface(surface)
    , m_inner(inner)
    , m_frame(frame)
    , m_pump(pump)
    , m_centre(std::move(centre))
{ }

int WindowFitting::surfaceInnerWidth() const { return m_inner.innerWidth(); }
float WindowFitting::windowLeft() const { return m_form.outerLeft(); }
float WindowFitting::windowWidth() const { return m_form.outerWidth(); }
void WindowFitting::setWindowWidth(float twips) { m_form.setOuterWidth(twips); }
float WindowFitting::clientHeight() const { return m_form.clientHeight(); }
void WindowFitting::setClientHeight(float twips) { m_form.setClientHeight(twips); }
float WindowFitting::surfaceWidth() const { return m_surface.width(); }
void WindowFitting::setSurfaceWidth(float twips) { m_surface.setWidth(twips); }
float WindowFitting::surfaceHeight() const { return m_surface.height(); }
void WindowFitting::setSurfaceHeight(float twips) { m_surface.setHeight(twips); }
float WindowFitting::fraConfLeft() const { return m_frame.left(); }
void WindowFitting::setFraConfLeft(float twips) { m_frame.setLeft(twips); }
float WindowFitting::frameHeight() const { return m_frame.height(); }
// Measured in the desktop of all screens, where the primary one need not start at the left.
float WindowFitting::screenWidth() const
{
    const toolkit::TwipRect screen = toolkit::screenRectTwips();
    return screen.left + screen.width;
}

void WindowFitting::doCenterForm() { m_centre(); }

// Full screen while growing, the window is brought back at once, so the fitting's turns show.
void WindowFitting::pumpEvents()
{
    m_pump.pump();
    returnToNormalState(m_form, m_pump);
}

} // namespace app
