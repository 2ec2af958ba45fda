// The layouts a window took, one a size, as its widgets stood when the size reached it, for the
// frame probe to judge the screen's copies against.
#pragma once

#include "bench/frameprobe.h"

#include <QEvent>
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <algorithm>
#include <cstdint>
#include <vector>

namespace bench {

class FrameLayouts final : public QObject
{
public:
    // The layout before any change is the first; plot and frame are children of window.
    FrameLayouts(QWidget& window, const QWidget& plot, QWidget& frame)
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

    // Read from the frame as Qt paints it, not from the screen, which may be wrong even at rest.
    FrameEdges edges(std::uint32_t face) const
    {
        const QImage image = m_frame.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const int y = row() - m_layouts.front().frame.top();
        FrameEdges edges;
        if (y < 0 || y >= image.height())
            return edges;
        const auto edge = [&](int x) {
            const std::uint32_t pixel = image.pixel(x, y) & 0xFFFFFFu;
            return pixel != face && pixel != 0;
        };
        for (int x = 0; x < image.width() && edges.left < 0; ++x)
            if (edge(x))
                edges.left = x;
        for (int x = image.width() - 1; x >= 0 && edges.right < 0; --x)
            if (edge(x))
                edges.right = image.width() - 1 - x;
        return edges;
    }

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
    QWidget& m_frame;
    std::vector<FrameLayout> m_layouts;
};

} // namespace bench
