// The event pump: handles every pending event of the UI thread, then returns.
#pragma once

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
};

class QtEventPump final : public EventPump
{
public:
    explicit QtEventPump(const Form& form);
    void pump() override;

private:
    const Form& m_form;
};

} // namespace toolkit
