// When a change of the window's geometry or of a surface's pixels goes out, against the last sent.
#pragma once

#include "toolkit/paceclock.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <climits>
#include <optional>
#include <vector>

namespace toolkit {

// At most one change a step, geometry in shares of pixels, so slow and fast writers step alike.
class DisplayPace
{
public:
    using Ms = PaceClock::Ms;

    // A share a step: at 60 steps a second the largest fittings show a dozen sizes or more.
    static constexpr int windowShare = 40;

    enum class Occasion {
        Turn, // the writer's turn is over: it may be asked to wait
        Alarm, // a step's end, or a change that no writer waits for
        Busy, // a step's end while the writer handles the events of its turn: not stopped
        Land, // the writer is done and waits for the step's end: the end of a burst
        Now, // whatever the pace: the first map, a state left
    };

    enum class Step {
        Idle, // nothing waits
        Send, // the change goes out now; it counts as sent
        Later, // it waits for the time given, while the writer goes on
        Wait, // the writer waits for the time given, and the change with it
    };

    struct Decision
    {
        Step step = Step::Idle;
        Ms after { 0 };
    };

    // share: pixels a change may run ahead before it is worth a step of its own; 0: any
    // change is.
    DisplayPace(Ms step, int share)
        : m_step(step)
        , m_share(share)
    { }

    // Something was written at now that is not on the screen yet.
    void write(Ms now);
    bool pending() const { return m_pending; }

    // A change measured by how far, in pixels, it lies from what was sent.
    Decision decide(Ms now, Occasion occasion, int aheadBy);
    // A surface's words: something was drawn at now; its paint goes now (Send), or later.
    Decision askPaint(Ms now)
    {
        write(now);
        return decide(now, Occasion::Alarm, 0);
    }
    // The paint held back goes out now, at its alarm.
    void paintHeld(Ms now) { decide(now, Occasion::Now, 0); }
    // A window's geometry: what is wanted against what was sent. A Send takes wanted as sent.
    Decision decide(Ms now, Occasion occasion, const QRect& wanted);
    // A change sent at Send is on the screen at now; until then, what is written joins it.
    void shown(Ms now);
    // How long until the next change may go out; zero when it may go now.
    Ms untilNextChange(Ms now) const;

    // Whether the window's paints wait with a change of its size that is held back.
    bool paintsHeld() const { return m_paintsHeld; }
    void releasePaints() { m_paintsHeld = false; }

    // What was sent last; the size is invalid before the first.
    QPoint sentPlace() const { return m_sentPlace; }
    QSize sentSize() const { return m_sentSize; }
    // The window manager put the window here: that is where it is sent to now.
    void placedAt(QPoint place) { m_sentPlace = place; }
    // The next change goes out whole, even to the geometry that was sent last.
    void forgetSent();

    // True for an answer to a size before the last: taking it, the window would step back a moment.
    bool staleAnswer(QSize reported);

private:
    int aheadOf(const QRect& wanted) const;
    void recordSent(QSize size);

    Ms m_step;
    int m_share;
    bool m_pending = false;
    bool m_inFlight = false; // sent, not yet on the screen
    bool m_paintsHeld = false;
    Ms m_lastWrite { 0 };
    std::optional<Ms> m_lastShown;
    QPoint m_sentPlace { INT_MIN, INT_MIN };
    QSize m_sentSize;
    std::vector<QSize> m_unanswered; // the sizes sent, oldest first, until the last is answered
};

} // namespace toolkit
