// The probe's copies over xcb, taken on a thread of its own, and their judgement.
#include "bench/frameprobe.h"

#include "toolkit/x11/connection.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace bench {

namespace x11 = toolkit::x11;

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint32_t black = 0x000000;
constexpr std::uint32_t yellow = 0xFFFF00;
// Of the geometries a window had before, how many a compositor may still be showing.
constexpr std::size_t lagging = 2;

struct Geometry
{
    QSize size;
    QPoint origin;
    bool operator==(const Geometry&) const = default;
};

} // namespace

struct FrameProbe::State
{
    x11::Connection connection;
    xcb_connection_t* x = nullptr;
    xcb_window_t root = 0;
    QSize screen;
    bool composited = false;
    xcb_window_t window = 0;
    int row = 0, column = 0;
    QPoint origin; // where the window was at the last copy
    std::vector<QPoint> places; // the places it had before, the latest last
    std::atomic<bool> stop = false;
    std::mutex lock;
    std::vector<FrameCapture> captures;
    std::thread copier;

    using Image = x11::Owned<xcb_get_image_reply_t>;

    xcb_get_image_cookie_t askImage(QPoint at, int width, int height)
    {
        return xcb_get_image(x, XCB_IMAGE_FORMAT_Z_PIXMAP, root, static_cast<std::int16_t>(at.x()),
            static_cast<std::int16_t>(at.y()), static_cast<std::uint16_t>(width),
            static_cast<std::uint16_t>(height), ~0u);
    }

    static std::vector<std::uint32_t> pixels(const Image& image)
    {
        if (!image)
            return {};
        const auto* data = reinterpret_cast<const std::uint32_t*>(xcb_get_image_data(image.get()));
        std::vector<std::uint32_t> values(data, data + xcb_get_image_data_length(image.get()) / 4);
        for (std::uint32_t& value : values)
            value &= 0xFFFFFFu;
        return values;
    }

    // The row and the column at a place of the window, as far as the screen reaches.
    struct Asked
    {
        QPoint origin;
        xcb_get_image_cookie_t row, column;
    };
    std::optional<Asked> ask(QPoint at)
    {
        const QPoint rowStart = at + QPoint(0, row), columnStart = at + QPoint(column, 0);
        if (at.x() < 0 || at.y() < 0 || rowStart.y() >= screen.height()
            || columnStart.x() >= screen.width() || at.x() >= screen.width()
            || at.y() >= screen.height())
            return {};
        return Asked { at, askImage(rowStart, screen.width() - at.x(), 1),
            askImage(columnStart, 1, screen.height() - at.y()) };
    }
    FrameLook take(const Asked& asked)
    {
        return { asked.origin, pixels(Image(xcb_get_image_reply(x, asked.row, nullptr))),
            pixels(Image(xcb_get_image_reply(x, asked.column, nullptr))) };
    }

    std::optional<Geometry> geometry(
        xcb_get_geometry_cookie_t size, xcb_translate_coordinates_cookie_t corner)
    {
        const x11::Owned<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(x, size, nullptr));
        const x11::Owned<xcb_translate_coordinates_reply_t> c(
            xcb_translate_coordinates_reply(x, corner, nullptr));
        if (!g || !c)
            return {};
        return Geometry { QSize(g->width, g->height), QPoint(c->dst_x, c->dst_y) };
    }

    // Every request goes out before the first reply is read: the geometry is asked before and
    // after the copies, and a copy counts only where both say the same and the window stood
    // where it was copied.
    std::optional<FrameCapture> copy()
    {
        const auto sizeBefore = xcb_get_geometry(x, window);
        const auto cornerBefore = xcb_translate_coordinates(x, window, root, 0, 0);
        std::vector<Asked> asked;
        for (const QPoint at : places)
            if (composited && at != origin)
                if (auto one = ask(at))
                    asked.push_back(*one);
        const std::optional<Asked> now = ask(origin);
        const auto sizeAfter = xcb_get_geometry(x, window);
        const auto cornerAfter = xcb_translate_coordinates(x, window, root, 0, 0);
        const Clock::time_point at = Clock::now();
        std::vector<FrameLook> before;
        for (const Asked& one : asked)
            before.push_back(take(one));
        std::optional<FrameLook> look;
        if (now)
            look = take(*now);
        const std::optional<Geometry> first = geometry(sizeBefore, cornerBefore);
        const std::optional<Geometry> second = geometry(sizeAfter, cornerAfter);
        const QPoint copiedAt = origin;
        if (second && second->origin != origin) {
            places.push_back(origin);
            if (places.size() > lagging)
                places.erase(places.begin());
            origin = second->origin;
        }
        if (!look || !first || first != second || first->origin != copiedAt)
            return {};
        return FrameCapture { at, first->size, std::move(*look), std::move(before) };
    }

    void run()
    {
        auto next = Clock::now();
        while (!stop) {
            if (std::optional<FrameCapture> one = copy()) {
                const std::lock_guard guard(lock);
                captures.push_back(std::move(*one));
            }
            next += std::chrono::milliseconds(1);
            std::this_thread::sleep_until(std::max(next, Clock::now()));
        }
    }
};

FrameProbe::FrameProbe()
    : m_state(std::make_unique<State>())
{
    State& s = *m_state;
    s.connection = x11::connect();
    s.x = s.connection.get();
    if (!s.x)
        return;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(s.x)).data;
    s.root = screen->root;
    s.screen = QSize(screen->width_in_pixels, screen->height_in_pixels);
    const x11::Owned<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(
        s.x, xcb_get_selection_owner(s.x, x11::atom(s.x, "_NET_WM_CM_S0")), nullptr));
    s.composited = owner && owner->owner != XCB_NONE;
}

FrameProbe::~FrameProbe()
{
    if (m_state->copier.joinable())
        stop();
}

bool FrameProbe::connected() const { return m_state->x != nullptr; }

bool FrameProbe::composited() const { return m_state->composited; }

void FrameProbe::watch(std::uint32_t window, int row, int column)
{
    State& s = *m_state;
    s.window = window;
    s.row = row;
    s.column = column;
    const x11::Owned<xcb_translate_coordinates_reply_t> corner(xcb_translate_coordinates_reply(
        s.x, xcb_translate_coordinates(s.x, window, s.root, 0, 0), nullptr));
    s.origin = corner ? QPoint(corner->dst_x, corner->dst_y) : QPoint();
}

void FrameProbe::start()
{
    State& s = *m_state;
    s.places.clear();
    s.captures.clear();
    s.stop = false;
    s.copier = std::thread([&s] { s.run(); });
}

std::vector<FrameCapture> FrameProbe::stop()
{
    m_state->stop = true;
    m_state->copier.join();
    const std::lock_guard guard(m_state->lock);
    return std::exchange(m_state->captures, {});
}

namespace {

struct Judge
{
    const FrameEdges& edges;
    std::uint32_t face;
    int row, column;

    bool expected(const FrameLayout& layout, QPoint at, std::uint32_t pixel) const
    {
        // The frame lies over the plot where a window too small for both squeezes them.
        if (!layout.frame.contains(at)) {
            if (layout.plot.contains(at))
                return pixel == black || pixel == yellow;
            return pixel == face;
        }
        // The frame's edges are drawn over what lies below them, the plot or the face.
        const bool edge = at.y() == row
            && ((edges.left >= 0 && at.x() == layout.frame.left() + edges.left)
                || (edges.right >= 0 && at.x() == layout.frame.right() - edges.right));
        return !edge || (pixel != face && pixel != black);
    }

    // The longest run of wrong pixels along one strip of the client area; -1 where a
    // compositor's picture of an earlier size does not end where that size ends.
    int strip(const FrameLayout& layout, const std::vector<std::uint32_t>& pixels, int length,
        bool alongRow, bool endsThere) const
    {
        const int inside = std::min(length, static_cast<int>(pixels.size()));
        int longest = 0, run = 0;
        for (int i = 0; i < inside; ++i) {
            const QPoint at = alongRow ? QPoint(i, row) : QPoint(column, i);
            run = expected(layout, at, pixels[static_cast<std::size_t>(i)]) ? 0 : run + 1;
            longest = std::max(longest, run);
        }
        // Beyond an earlier, smaller size, the compositor shows that size's frame, not the face
        // colour that the server fills the larger window with now. Beyond an earlier, larger
        // one the window is no more, and the frame there may look like anything (Mutter 48's
        // is the window's own face colour).
        if (endsThere && inside < static_cast<int>(pixels.size())
            && pixels[static_cast<std::size_t>(inside)] == face)
            return -1;
        return longest;
    }

    // The widest wrong run of the look against the layout; -1 where the layout cannot be it.
    // now: the window's size where the layout is of a size it had before; none for its own.
    int band(const FrameLayout& layout, const FrameLook& look, QSize now = {}) const
    {
        const int across
            = strip(layout, look.row, layout.size.width(), true, layout.size.width() < now.width());
        const int down = strip(
            layout, look.column, layout.size.height(), false, layout.size.height() < now.height());
        if (across < 0 || down < 0)
            return -1;
        return std::max(across, down);
    }
};

const FrameLook* lookAt(const FrameCapture& capture, QPoint origin)
{
    if (capture.now.origin == origin)
        return &capture.now;
    for (const FrameLook& look : capture.before)
        if (look.origin == origin)
            return &look;
    return nullptr;
}

} // namespace

// A copy is right when it is the layout of the window's size, or, where a compositor shows
// the windows, the whole layout of one of the sizes the window had just before.
FrameFigures judgeFrames(const std::vector<FrameCapture>& captures,
    const std::vector<FrameLayout>& layouts, const FrameEdges& edges, std::uint32_t face, int row,
    int column, bool composited, Clock::time_point from, std::vector<int>* bands)
{
    std::map<std::pair<int, int>, const FrameLayout*> bySize;
    for (const FrameLayout& layout : layouts)
        bySize[{ layout.size.width(), layout.size.height() }] = &layout;
    const auto layoutOf = [&bySize](QSize size) -> const FrameLayout* {
        const auto found = bySize.find({ size.width(), size.height() });
        return found == bySize.end() ? nullptr : found->second;
    };
    const Judge judge { edges, face, row, column };
    FrameFigures figures;
    std::vector<Geometry> earlier;
    Clock::duration wrong {}, judged {};
    for (std::size_t i = 0; i + 1 < captures.size(); ++i) {
        const FrameCapture& capture = captures[i];
        const Geometry now { capture.size, capture.now.origin };
        if (!earlier.empty() && earlier.back() == now)
            earlier.pop_back();
        int band = -1;
        if (const FrameLayout* layout = layoutOf(capture.size))
            band = judge.band(*layout, capture.now);
        for (const Geometry& before : earlier) {
            const FrameLayout* layout = layoutOf(before.size);
            const FrameLook* look = lookAt(capture, before.origin);
            if (composited && band != 0 && layout && look)
                if (const int other = judge.band(*layout, *look, capture.size); other >= 0)
                    band = band < 0 ? other : std::min(band, other);
        }
        const Clock::duration span = captures[i + 1].at - capture.at;
        if (bands)
            bands->push_back(band);
        if (capture.at < from) {
            // Only where the window was.
        } else if (band < 0) {
            ++figures.unjudged;
        } else {
            judged += span;
            if (band > 0)
                wrong += span;
            figures.widestBand = std::max(figures.widestBand, band);
        }
        if (captures[i + 1].size != capture.size
            || captures[i + 1].now.origin != capture.now.origin) {
            earlier.push_back(now);
            if (earlier.size() > lagging)
                earlier.erase(earlier.begin());
        }
    }
    if (judged.count() > 0)
        figures.wrongPct = 100.0 * std::chrono::duration<double>(wrong).count()
            / std::chrono::duration<double>(judged).count();
    return figures;
}

void writeFrames(
    std::FILE* file, const std::vector<FrameCapture>& captures, const std::vector<int>& bands)
{
    const auto runs = [file](const std::vector<std::uint32_t>& pixels) {
        for (std::size_t i = 0; i < pixels.size();) {
            std::size_t end = i;
            while (end < pixels.size() && pixels[end] == pixels[i])
                ++end;
            std::fprintf(file, " %06x*%zu", pixels[i], end - i);
            i = end;
        }
    };
    for (std::size_t i = 0; i < captures.size(); ++i) {
        const FrameCapture& capture = captures[i];
        std::fprintf(file, "%.3f %dx%d at %d,%d band %d row",
            std::chrono::duration<double, std::milli>(capture.at - captures.front().at).count(),
            capture.size.width(), capture.size.height(), capture.now.origin.x(),
            capture.now.origin.y(), i < bands.size() ? bands[i] : -1);
        runs(capture.now.row);
        std::fprintf(file, " column");
        runs(capture.now.column);
        std::fprintf(file, "\n");
    }
}

FittingFrames judgeFitting(const char* name, const std::vector<FrameCapture>& captures,
    Clock::time_point end, const std::vector<FrameLayout>& layouts, const FrameEdges& edges,
    std::uint32_t face, int row, int column, bool composited)
{
    const auto ended = std::find_if(captures.begin(), captures.end(),
        [end](const FrameCapture& capture) { return capture.at >= end; });
    // The copy just after the end closes the time of the last copy before it.
    const std::vector<FrameCapture> during(
        captures.begin(), ended == captures.end() ? ended : ended + 1);
    FittingFrames result;
    result.during = judgeFrames(during, layouts, edges, face, row, column, composited);
    std::vector<int> bands;
    result.landing
        = judgeFrames(captures, layouts, edges, face, row, column, composited, end, &bands);
    if (const char* path = std::getenv("SORTBILD_BENCH_FRAMES"); path && *path)
        if (std::FILE* file = std::fopen(path, "a")) {
            std::fprintf(file, "fitting %s, ends at %.3f\n", name,
                captures.empty()
                    ? 0.0
                    : std::chrono::duration<double, std::milli>(end - captures.front().at).count());
            writeFrames(file, captures, bands);
            std::fclose(file);
        }
    return result;
}

} // namespace bench
