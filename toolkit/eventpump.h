// The event pump: handles every pending event of the UI thread, then returns.
#pragma once

#include "toolkit/deadlinewait.h"

#include <cstdint>

namespace toolkit {

class Form;

// Thrown out of the pump once the window has been closed, so that a running command unwinds
// to its click handler instead of finishing in a window nobody sees.
struct CommandAborted
{
};

class EventPump
{
public:
    virtual ~EventPump() = default;
    virtual void pump() = 0;
    // Sleeps until the next event arrives or the system tick count reaches tick, handles what
    // arrived and returns; returns at once when that tick has already begun.
    virtual void waitUntil(std::uint32_t tick) = 0;
};

class QtEventPump final : public EventPump
{
public:
    explicit QtEventPump(Form& form);
    void pump() override;
    void waitUntil(std::uint32_t tick) override;

private:
    void checkClose() const;
    void keepPace();

    Form& m_form;
    DeadlineWait m_wait;
};

} // namespace toolkit
