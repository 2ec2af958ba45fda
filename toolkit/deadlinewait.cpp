// The alarm behind DeadlineWait: a timerfd on Linux, a precise QTimer elsewhere.
#include "toolkit/deadlinewait.h"

#include <QCoreApplication>
#include <QTimer>
#include <algorithm>

#ifdef __linux__
#include <QSocketNotifier>
#include <cstdint>
#include <sys/timerfd.h>
#include <unistd.h>
#endif

namespace toolkit {

// A QTimer may wake a millisecond late; the timerfd is armed to the nanosecond on CLOCK_MONOTONIC.
class DeadlineWait::Alarm
{
public:
    Alarm()
    {
#ifdef __linux__
        m_fd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
        if (m_fd >= 0) {
            m_notifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
            QObject::connect(
                m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(), [fd = m_fd] {
                    std::uint64_t expirations = 0;
                    (void)!::read(fd, &expirations, sizeof expirations);
                });
            return;
        }
#endif
        m_timer.setSingleShot(true);
        m_timer.setTimerType(Qt::PreciseTimer);
    }

    ~Alarm()
    {
#ifdef __linux__
        m_notifier.reset();
        if (m_fd >= 0)
            ::close(m_fd);
#endif
    }

    void arm(Clock::time_point deadline)
    {
#ifdef __linux__
        if (m_fd >= 0) {
            setTimer(deadline.time_since_epoch());
            return;
        }
#endif
        // Whole milliseconds, rounded up, so that the wake is never before the deadline.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        m_timer.start(std::max(left, std::chrono::milliseconds(0)));
    }

    // No alarm outlives its wait, so an idle program has none.
    void disarm()
    {
#ifdef __linux__
        if (m_fd >= 0) {
            setTimer(Clock::duration::zero());
            return;
        }
#endif
        m_timer.stop();
    }

private:
#ifdef __linux__
    // A zero instant disarms the timer, and any expiry not yet read is dropped with it.
    void setTimer(Clock::duration sinceEpoch)
    {
        const auto seconds = std::chrono::floor<std::chrono::seconds>(sinceEpoch);
        itimerspec expiry {};
        expiry.it_value.tv_sec = seconds.count();
        expiry.it_value.tv_nsec
            = std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch - seconds).count();
        timerfd_settime(m_fd, TFD_TIMER_ABSTIME, &expiry, nullptr);
    }

    int m_fd = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
#endif
    QTimer m_timer;
};

DeadlineWait::DeadlineWait() = default;

DeadlineWait::~DeadlineWait() = default;

void DeadlineWait::waitUntil(Clock::time_point deadline)
{
    if (Clock::now() >= deadline)
        return;
    if (!m_alarm)
        m_alarm = std::make_unique<Alarm>();
    m_alarm->arm(deadline);
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    m_alarm->disarm();
}

} // namespace toolkit
