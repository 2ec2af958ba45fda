// processEvents over the UI thread, with the close latch checked afterwards.
#include "toolkit/eventpump.h"

#include "toolkit/form.h"
#include "toolkit/tickcounter.h"

#include <QCoreApplication>

namespace toolkit {

QtEventPump::QtEventPump(const Form& form)
    : m_form(form)
{ }

void QtEventPump::pump()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    checkClose();
}

// A close request is an event like any other: it ends the wait, and the latch then ends the
// command.
void QtEventPump::waitUntil(std::uint32_t tick)
{
    m_wait.waitUntil(SystemTickCounter::instantOf(tick));
    checkClose();
}

void QtEventPump::checkClose() const
{
    if (m_form.closeRequested())
        throw CommandAborted {};
}

} // namespace toolkit
