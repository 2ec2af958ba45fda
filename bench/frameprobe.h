// What a person sees of a window while it changes size: a second X client copies, about once a
// millisecond, one row and one column of the screen where the window's client area is, and
// judges each copy against the layout of the window's size at that moment.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

namespace bench {

// Where the window's widgets stand at one size, in its client area's pixels: the black area with
// its yellow points, and the frame of controls beside it. Everything else is the face colour.
struct FrameLayout
{
    QSize size;
    QRect plot;
    QRect frame;
};

// The screen under the probe's row and column, from the client area's left and top edges on.
struct FrameLook
{
    QPoint origin; // the client area's corner on the screen
    std::vector<std::uint32_t> row, column; // 0xRRGGBB
};

struct FrameCapture
{
    std::chrono::steady_clock::time_point at;
    QSize size; // the window's size, the same before and after the copy
    FrameLook now;
    std::vector<FrameLook> before; // at the places the window had before, for a compositor's lag
};

// The share of the time with a wrong picture, and the widest band of a wrong picture: the
// longest run of pixels along the row or the column that the layout does not have there.
struct FrameFigures
{
    double wrongPct = 0;
    int widestBand = 0;
    int unjudged = 0; // copies at a size no layout was given for
};

class FrameProbe
{
public:
    // Connects to the display of DISPLAY; connected() says whether that worked.
    FrameProbe();
    ~FrameProbe();
    FrameProbe(const FrameProbe&) = delete;
    FrameProbe& operator=(const FrameProbe&) = delete;

    bool connected() const;
    // Whether a compositing manager shows the windows: the screen then may show a window's
    // last size and place for a while after the server has given it the next.
    bool composited() const;
    // The window to copy, and the client row and column to copy of it.
    void watch(std::uint32_t window, int row, int column);
    // Copies on a thread of the probe's own until stop(), which returns the copies.
    void start();
    std::vector<FrameCapture> stop();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// The pixels by which a widget's frame shows where it is on the probe's row: its leftmost and
// rightmost pixels that are neither the face colour nor black.
struct FrameEdges
{
    int left = -1, right = -1; // from the frame's left and right edges inwards; -1: none
};

// The figures of a fitting, while its sizes went out and after its last one, and the copies
// written to the file that SORTBILD_BENCH_FRAMES names (appended to), if any.
struct FittingFrames
{
    FrameFigures during, landing;
};

// The copies of one fitting judged against the layouts of its sizes; each copy stands for the
// time until the next. Copies taken before from count only as the sizes and places the window
// had before; bands, where given, gets each copy's widest band, -1 where it was not judged.
FrameFigures judgeFrames(const std::vector<FrameCapture>& captures,
    const std::vector<FrameLayout>& layouts, const FrameEdges& edges, std::uint32_t face, int row,
    int column, bool composited, std::chrono::steady_clock::time_point from = {},
    std::vector<int>* bands = nullptr);

// The copies as text, one a line, for a person to read what was wrong: the milliseconds since
// the first copy, the size, the widest band, and the row and the column as runs of colour.
void writeFrames(
    std::FILE* file, const std::vector<FrameCapture>& captures, const std::vector<int>& bands);

// The fitting's copies judged up to its end and after it; name heads the copies in the file.
FittingFrames judgeFitting(const char* name, const std::vector<FrameCapture>& captures,
    std::chrono::steady_clock::time_point end, const std::vector<FrameLayout>& layouts,
    const FrameEdges& edges, std::uint32_t face, int row, int column, bool composited);

} // namespace bench
