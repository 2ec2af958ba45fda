// Counting and spacing the server's events of one fitting.
#include "bench/serverfigures.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>

namespace bench {

namespace {
// Reduces the time-stamped events of one fitting to counts, gaps and rates. serverFigures takes
// the sizes and hints straight from the events, but sends them through geometryChanges before
// perFrame rates the geometry, so that a size and its place notice are not counted twice. The
// events must be in the order of their times.
double milliseconds(std::chrono::steady_clock::duration span)
{
    return std::chrono::duration<double, std::milli>(span).count();
}
} // namespace

double perFrame(const std::vector<ServerEvent::Kind>& kinds, const std::vector<ServerEvent>& events)
{
    int count = 0;
    std::optional<std::chrono::steady_clock::time_point> first, last;
    for (const ServerEvent& event : events) {
        if (std::find(kinds.begin(), kinds.end(), event.kind) == kinds.end())
            continue;
        ++count;
        if (!first)
            first = event.at;
        last = event.at;
    }
    // A single event spans no time and has no rate.
    if (count < 2)
        return 0;
    // At least one frame, so that events at the same instant do not divide by 0. Five events over
    // 1.4 frames count as 2 frames, and (5 - 1) / 2 gives 2.
    const double frames = std::max(1.0, std::ceil(milliseconds(*last - *first) / frameMs));
    return (count - 1) / frames;
}

// A change of size and place reaches the second client as two notices, the server's of the
// size and the window manager's of the place, a moment apart; they count as one change.
std::vector<ServerEvent> geometryChanges(const std::vector<ServerEvent>& events)
{
    constexpr auto together = std::chrono::milliseconds(2);
    std::vector<ServerEvent> changes;
    std::optional<std::chrono::steady_clock::time_point> lastSize;
    for (const ServerEvent& event : events) {
        if (event.kind == ServerEvent::Size)
            lastSize = event.at;
        // A place 1.5 ms after a size is dropped; one exactly 2 ms after it, or one that comes
        // before it, counts as a change of its own.
        if (event.kind == ServerEvent::Size
            || (event.kind == ServerEvent::Place && !(lastSize && event.at - *lastSize < together)))
            changes.push_back(event);
    }
    return changes;
}

ServerFigures serverFigures(const std::vector<ServerEvent>& events)
{
    ServerFigures figures;
    std::optional<std::chrono::steady_clock::time_point> lastSize;
    int hints = 0;
    for (const ServerEvent& event : events) {
        if (event.kind == ServerEvent::Size) {
            ++figures.sizes;
            // The first size only starts the clock; three sizes give two gaps.
            if (lastSize)
                figures.longestGapMs
                    = std::max(figures.longestGapMs, milliseconds(event.at - *lastSize));
            lastSize = event.at;
        }
        if (event.kind == ServerEvent::Hints)
            ++hints;
    }
    const std::vector<ServerEvent> changes = geometryChanges(events);
    figures.geometryPerFrame = perFrame({ ServerEvent::Size, ServerEvent::Place }, changes);
    figures.paintsPerFrame = perFrame({ ServerEvent::WholePaint }, events);
    // 12 hints over 8 changes give 1.5; without changes the figure is 0.
    figures.hintsPerGeometry
        = changes.empty() ? 0 : static_cast<double>(hints) / static_cast<double>(changes.size());
    return figures;
}

} // namespace bench
