// The pacing decision: a frame's length between changes, a share of pixels between waits.
#include "toolkit/framepacer.h"

#include <algorithm>

namespace toolkit {

FramePacer::Step FramePacer::step(Ms now, int aheadBy) const
{
    if (untilFrame(now) == Ms(0))
        return Step::Send;
    return aheadBy >= m_share ? Step::Wait : Step::Hold;
}

FramePacer::Ms FramePacer::untilFrame(Ms now) const
{
    if (!m_lastSent)
        return Ms(0);
    return std::max(Ms(0), m_frame - (now - *m_lastSent));
}

} // namespace toolkit
