// Spaces the changes of a window to the frames of the display: at most one goes out a frame,
// and a burst of them that has run a frame's share ahead of the screen waits for the next frame.
#pragma once

#include "toolkit/frameclock.h"

#include <optional>

namespace toolkit {

class FramePacer
{
public:
    using Ms = FrameClock::Ms;

    enum class Step {
        Send, // a frame has passed since the last change went out: this one goes now
        Hold, // it waits for the frame's end, while the work that writes it goes on
        Wait, // the work has done a frame's share: it waits for the frame with it
    };

    // share: how far, in pixels, the changes held back may run ahead of what the screen shows.
    FramePacer(Ms frame, int share)
        : m_frame(frame)
        , m_share(share)
    { }

    // aheadBy: how far, in pixels, the change lies from what the screen shows now.
    Step step(Ms now, int aheadBy) const;
    void sent(Ms now) { m_lastSent = now; }
    // How long until the next change may go out; zero when it may go now.
    Ms untilFrame(Ms now) const;

private:
    Ms m_frame;
    int m_share;
    std::optional<Ms> m_lastSent;
};

} // namespace toolkit
