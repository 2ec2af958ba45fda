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

// The window's geometry written since the last pump goes out first, as one change, so that the
// window manager's answer can arrive while the rest is handled.
void QtEventPump::pump()
{
    keepPace();
    {
        const Form::Turn turn(m_form);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    checkClose();
}

// A fitting changes the window far faster than a display shows it: once it has run a frame's
// share ahead, it waits for the frame, in which the window takes its new size, so that the
// user still watches it grow. Events are handled meanwhile, the close request among them.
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
