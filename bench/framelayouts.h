// The layouts a window took, one a size, as its widgets stood when the size reached it, for the
// frame probe to judge the screen's copies against.
#pragma once

#include "bench/frameprobe.h"

#include <QEvent>
#include <QWidget>
#include <vector>

namespace bench {

class FrameLayouts final : public QObject
{
public:
    // The layout before any change is the first; plot and frame are children of window.
    FrameLayouts(QWidget& window, const QWidget& plot, const QWidget& frame)
        : m_window(window)
        , m_plot(plot)
        , m_frame(frame)
    {
        m_window.installEventFilter(this);
        add();
    }
    ~FrameLayouts() override { m_window.removeEventFilter(this); }

    const std::vector<FrameLayout>& layouts() const { return m_layouts; }

    // The probe's row passes through the plot and the frame, below the frame's title and
    // between its controls; the column runs down the plot near its left edge.
    int row() const
    {
        return std::max(m_layouts.front().plot.top(), m_layouts.front().frame.top()) + 52;
    }
    int column() const { return m_layouts.front().plot.left() + 20; }

protected:
    // A window's layout has placed its widgets for the new size before an event filter sees it.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            add();
        return false;
    }

private:
    void add() { m_layouts.push_back({ m_window.size(), m_plot.geometry(), m_frame.geometry() }); }

    QWidget& m_window;
    const QWidget& m_plot;
    const QWidget& m_frame;
    std::vector<FrameLayout> m_layouts;
};

} // namespace bench
