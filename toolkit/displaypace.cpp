// The pacing decision: a step between changes, a share of pixels a step.
#include "toolkit/displaypace.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>

namespace toolkit {

void DisplayPace::write(Ms now)
{
    m_pending = true;
    m_lastWrite = now;
}

// The first change goes at once; short of a share, one waits until the writer has paused a step.
DisplayPace::Decision DisplayPace::decide(Ms now, Occasion occasion, int aheadBy)
{
    if (!m_pending)
        return {};
    const Ms left = untilNextChange(now);
    const bool ahead = aheadBy >= m_share;
    // A pixel written just before a long turn went out as a step of its own, late in a fitting
    // under load.
    const Ms patience = occasion == Occasion::Busy ? 2 * m_step : m_step;
    const bool stopped = now - m_lastWrite >= patience;
    const bool landing = occasion == Occasion::Land;
    if (m_inFlight || !m_lastShown || occasion == Occasion::Now
        || (left == Ms(0) && (ahead || stopped || landing))) {
        m_pending = false;
        m_inFlight = true;
        return { Step::Send, Ms(0) };
    }
    if ((ahead && occasion == Occasion::Turn) || landing)
        return { Step::Wait, left };
    return { Step::Later, ahead ? left : std::max(left, m_lastWrite + patience - now) };
}

// The widgets inside follow every twip, each repainting the window; the paint waits for the step
// with the new size.
DisplayPace::Decision DisplayPace::decide(Ms now, Occasion occasion, const QRect& wanted)
{
    if (m_pending && wanted.topLeft() == m_sentPlace && wanted.size() == m_sentSize) {
        // Written back to what was sent, or moved by less than a pixel.
        m_pending = false;
        m_paintsHeld = false;
        return {};
    }
    const Decision decision = decide(now, occasion, aheadOf(wanted));
    if (decision.step == Step::Send) {
        if (wanted.size() != m_sentSize)
            recordSent(wanted.size());
        m_sentPlace = wanted.topLeft();
        m_sentSize = wanted.size();
        shown(now);
    }
    m_paintsHeld = m_pending && wanted.size() != m_sentSize;
    return decision;
}

void DisplayPace::shown(Ms now)
{
    m_inFlight = false;
    m_lastShown = now;
}

DisplayPace::Ms DisplayPace::untilNextChange(Ms now) const
{
    if (!m_lastShown)
        return Ms(0);
    return std::max(Ms(0), m_step - (now - *m_lastShown));
}

void DisplayPace::forgetSent()
{
    m_sentSize = QSize();
    m_pending = true;
}

// The latest sending of a size counts; the match stays, as the server and the manager both answer.
bool DisplayPace::staleAnswer(QSize reported)
{
    const auto latest = std::find(m_unanswered.rbegin(), m_unanswered.rend(), reported);
    if (latest == m_unanswered.rend())
        return false;
    if (latest == m_unanswered.rbegin()) {
        m_unanswered.clear();
        return false;
    }
    m_unanswered.erase(m_unanswered.begin(), latest.base() - 1);
    return true;
}

void DisplayPace::recordSent(QSize size)
{
    constexpr std::size_t kept = 8;
    if (m_unanswered.size() == kept)
        m_unanswered.erase(m_unanswered.begin());
    m_unanswered.push_back(size);
}

// Before the window has been sent a size, anything wanted is a whole share ahead.
int DisplayPace::aheadOf(const QRect& wanted) const
{
    if (!m_sentSize.isValid())
        return m_share;
    return std::max({ std::abs(wanted.left() - m_sentPlace.x()),
        std::abs(wanted.top() - m_sentPlace.y()), std::abs(wanted.width() - m_sentSize.width()),
        std::abs(wanted.height() - m_sentSize.height()) });
}

} // namespace toolkit
