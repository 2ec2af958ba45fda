// Watches the focus for the length of one command.
#include "app/focusreturn.h"

#include <QApplication>
#include <QPushButton>

namespace app {

FocusReturn::FocusReturn(QWidget* window)
{
    QWidget* focused = QApplication::focusWidget();
    if (!qobject_cast<QPushButton*>(focused) || focused->window() != window)
        return;
    m_pressed = focused;
    m_watch = QObject::connect(
        qApp, &QApplication::focusChanged, window, [this](QWidget* old, QWidget* now) {
            // The focus may hop on more than once while the buttons are disabled one by one.
            const bool passedOn = old && (old == m_pressed || old == m_movedTo);
            if (passedOn && !m_movedByUser && !old->isEnabled())
                m_movedTo = now;
            else
                m_movedByUser = true;
        });
}

FocusReturn::~FocusReturn() { QObject::disconnect(m_watch); }

void FocusReturn::restore()
{
    QObject::disconnect(m_watch);
    if (!m_pressed || m_movedByUser || !m_pressed->isEnabled())
        return;
    if (QApplication::focusWidget() == m_movedTo)
        m_pressed->setFocus(Qt::OtherFocusReason);
}

} // namespace app
