// processEvents over the UI thread, with the close latch checked afterwards.
#include "toolkit/eventpump.h"

#include "toolkit/form.h"

#include <QCoreApplication>

namespace toolkit {

QtEventPump::QtEventPump(const Form& form)
    : m_form(form)
{ }

void QtEventPump::pump()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (m_form.closeRequested())
        throw CommandAborted {};
}

} // namespace toolkit
