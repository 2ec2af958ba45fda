// The frame clock of the real event loop.
#include "toolkit/frameclock.h"

#include <utility>

namespace toolkit {

SystemFrameClock::SystemFrameClock()
{
    m_clock.start();
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
        // Taken out before it runs, so that an alarm which calls callAfter again does not
        // overwrite the function being executed.
        if (auto alarm = std::move(m_alarm))
            alarm();
    });
}

FrameClock::Ms SystemFrameClock::now() { return Ms(m_clock.elapsed()); }

// One alarm is pending at most: a second call replaces the first and restarts its delay.
void SystemFrameClock::callAfter(Ms delay, std::function<void()> alarm)
{
    m_alarm = std::move(alarm);
    m_timer.start(delay);
}

void SystemFrameClock::sleepFor(Ms delay) { m_sleep.waitUntil(DeadlineWait::Clock::now() + delay); }

} // namespace toolkit
