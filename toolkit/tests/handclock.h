// Time that moves only when the test turns it, for whatever the frame clock paces.
#pragma once

#include "toolkit/paceclock.h"

#include <QCoreApplication>
#include <functional>
#include <utility>

// The alarm goes off as its instant is passed; a sleep turns the time by its length and handles
// the events, and is counted.
class HandClock final : public toolkit::PaceClock
{
public:
    Ms now() override { return m_now; }
    void callAfter(Ms delay, std::function<void()> alarm) override
    {
        m_due = m_now + delay;
        m_alarm = std::move(alarm);
    }
    bool waiting() const override { return static_cast<bool>(m_alarm); }

    void sleepFor(Ms delay) override
    {
        ++sleeps;
        advance(delay);
        QCoreApplication::processEvents();
    }

    void advance(Ms by)
    {
        m_now += by;
        if (m_alarm && m_now >= m_due)
            std::exchange(m_alarm, nullptr)();
    }

    int sleeps = 0;

private:
    Ms m_now { 1000 };
    Ms m_due { 0 };
    std::function<void()> m_alarm;
};
