// The event pump: handles every pending event of the UI thread, then returns.
#pragma once

#include "toolkit/deadlinewait.h"

#include <cstdint>

namespace toolkit {

class Form;

// Thrown out of the pump once the window is closed, so a running command unwinds instead of
// finishing unseen.
struct CommandAborted
{
};

class EventPump
{
public:
    virtual ~EventPump() = default;
    virtual void pump() = 0;
    // Sleeps until an event arrives or the tick count reaches tick, handles it and returns; at once
    // where that tick has begun.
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
