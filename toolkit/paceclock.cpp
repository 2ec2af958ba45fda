// The pace clock of the real event loop.
#include "toolkit/paceclock.h"

#include <utility>

namespace toolkit {

// Holds one alarm at a time: callAfter stores it and starts the timer, whose timeout runs it from
// the event loop.
SystemPaceClock::SystemPaceClock()
{
    m_clock.start();
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
        // Moved into a local first, so an alarm that itself calls callAfter does not overwrite the
        // function still running.
        if (auto alarm = std::move(m_alarm))
            alarm();
    });
}

PaceClock::Ms SystemPaceClock::now() { return Ms(m_clock.elapsed()); }

void SystemPaceClock::callAfter(Ms delay, std::function<void()> alarm)
{
    m_alarm = std::move(alarm);
    m_timer.start(delay);
}

void SystemPaceClock::sleepFor(Ms delay) { m_sleep.waitUntil(DeadlineWait::Clock::now() + delay); }

} // namespace toolkit
