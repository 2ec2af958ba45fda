// Waiting in the event loop for the next event or a deadline, whichever comes first.
#pragma once

#include <chrono>
#include <memory>

namespace toolkit {

class DeadlineWait
{
public:
    using Clock = std::chrono::steady_clock;

    DeadlineWait();
    ~DeadlineWait();
    DeadlineWait(const DeadlineWait&) = delete;
    DeadlineWait& operator=(const DeadlineWait&) = delete;

    // Sleeps in the event loop until an event or the deadline, handles it and returns; at once
    // where the deadline has passed.
    void waitUntil(Clock::time_point deadline);

private:
    class Alarm;
    std::unique_ptr<Alarm> m_alarm; // made at the first wait, once the event loop exists
};

} // namespace toolkit
