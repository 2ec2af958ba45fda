// processEvents over the UI thread, with the close latch checked afterwards.
#include "toolkit/eventpump.h"

#include "toolkit/form.h"
#include "toolkit/tickcounter.h"

#include <QCoreApplication>
#include <cstdint>
#include <optional>

namespace toolkit {

QtEventPump::QtEventPump(Form& form)
    : m_form(form)
{ }

// The geometry written since the last pump goes first, so the window manager's answer arrives while
// the rest is handled.
void QtEventPump::pump()
{
    keepPace();
    {
        const Form::Turn turn(m_form);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    checkClose();
}

// A fitting a share ahead waits for the step, handling events, so the user watches it grow.
void QtEventPump::keepPace()
{
    while (const std::optional<PaceClock::Ms> wait = m_form.showWritten()) {
        m_form.paceClock().sleepFor(*wait);
        checkClose();
    }
}

// A close request is an event like any other: it ends the wait, and the latch then ends the
// command.
void QtEventPump::waitUntil(std::uint32_t tick)
{
    m_form.showWritten();
    m_wait.waitUntil(SystemTickCounter::instantOf(tick));
    checkClose();
}

void QtEventPump::checkClose() const
{
    if (m_form.closeRequested())
        throw CommandAborted {};
}

} // namespace toolkit
