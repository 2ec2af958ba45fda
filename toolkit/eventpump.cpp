// processEvents over the UI thread, with the close latch checked afterwards.
#include "toolkit/eventpump.h"

#include "toolkit/form.h"
#include "toolkit/tickcounter.h"

#include <QCoreApplication>

namespace toolkit {

QtEventPump::QtEventPump(Form& form)
    : m_form(form)
{ }

// The window's geometry written since the last pump goes out first, as one change, so that the
// window manager's answer can arrive while the rest is handled.
void QtEventPump::pump()
{
    m_form.applyGeometry();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    checkClose();
}

// A close request is an event like any other: it ends the wait, and the latch then ends the
// command.
void QtEventPump::waitUntil(std::uint32_t tick)
{
    m_form.applyGeometry();
    m_wait.waitUntil(SystemTickCounter::instantOf(tick));
    checkClose();
}

void QtEventPump::checkClose() const
{
    if (m_form.closeRequested())
        throw CommandAborted {};
}

} // namespace toolkit
