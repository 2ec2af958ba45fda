// Asks for the normal state and runs the event pump until the window manager has answered.
#include "app/normalstate.h"

#include "toolkit/eventpump.h"
#include "toolkit/tickcounter.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>
#include <cstdint>

namespace app {

namespace {
constexpr Qt::WindowStates heldStates = Qt::WindowMaximized | Qt::WindowFullScreen;
constexpr std::uint32_t answerWithinMs = 1000;

// Qt takes an asked state at once; a spontaneous change follows once the window manager made it.
class StateAnswer final : public QObject
{
public:
    explicit StateAnswer(QWindow* window)
        : m_window(window)
    {
        m_window->installEventFilter(this);
    }
    ~StateAnswer() override { m_window->removeEventFilter(this); }

    bool normal() const { return m_normal; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window && event->type() == QEvent::WindowStateChange
            && event->spontaneous())
            m_normal = !(m_window->windowStates() & heldStates);
        return false;
    }

private:
    QWindow* m_window;
    bool m_normal = false;
};
} // namespace

void returnToNormalState(QWidget& window, toolkit::EventPump& pump)
{
    if (!(window.windowState() & heldStates) || !window.windowHandle())
        return;
    StateAnswer answer(window.windowHandle());
    window.showNormal();
    toolkit::SystemTickCounter ticks;
    const std::uint32_t end = ticks.GetTickCount() + answerWithinMs;
    while (!answer.normal() && static_cast<std::int32_t>(end - ticks.GetTickCount()) > 0)
        pump.waitUntil(end);
}

} // namespace app
