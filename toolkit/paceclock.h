// The clock and alarm behind the display's steps, behind a seam so a test turns the time by hand.
#pragma once

#include "toolkit/deadlinewait.h"

#include <QElapsedTimer>
#include <QTimer>
#include <chrono>
#include <functional>

namespace toolkit {

class PaceClock
{
public:
    using Ms = std::chrono::milliseconds;

    virtual ~PaceClock() = default;
    // Milliseconds on a clock that never goes back.
    virtual Ms now() = 0;
    // Calls alarm once, after delay; a new call replaces the one still waiting.
    virtual void callAfter(Ms delay, std::function<void()> alarm) = 0;
    virtual bool waiting() const = 0;
    // Sleeps in the event loop for delay or until an event, handling what comes; writers wait here.
    virtual void sleepFor(Ms delay) = 0;
};

// The steady clock and a precise single-shot timer of the event loop.
class SystemPaceClock final : public PaceClock
{
public:
    SystemPaceClock();
    Ms now() override;
    void callAfter(Ms delay, std::function<void()> alarm) override;
    bool waiting() const override { return m_timer.isActive(); }
    void sleepFor(Ms delay) override;

private:
    QElapsedTimer m_clock;
    DeadlineWait m_sleep;
    QTimer m_timer;
    std::function<void()> m_alarm;
};

// About one refresh of a 60 Hz display: more changes than that a second nobody sees.
inline constexpr PaceClock::Ms displayStep { 16 };

} // namespace toolkit
