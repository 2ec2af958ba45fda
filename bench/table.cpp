// Rows, goals and verdicts.
#include "bench/table.h"

#include "plot/pacing.h"
#include "toolkit/paceclock.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace bench {

namespace {

// None leaves the goal and verdict cells empty. Exactly is compared with a small tolerance in
// verdict().
enum class Goal { None, AtLeast, AtMost, Exactly };
// What the goal is set on: the figure itself, its ratio to its floor, or its excess over it.
enum class On { Figure, Ratio, Excess };

// The values of Kind are single bits, so a row's kinds is a mask of the runs that measure it.
// quiet is 1 | 2 = 3, and sorts adds Busy for 7.
constexpr int quiet = int(Kind::Offscreen) | int(Kind::X);
constexpr int sorts = quiet | int(Kind::Busy);
// 2 | 8 | 16 = 26. Offscreen is left out, as these figures count what an X server received.
constexpr int xFits = int(Kind::X) | int(Kind::Desktop) | int(Kind::Wayland);
constexpr int fits = int(Kind::Offscreen) | xFits;
// The screen's pictures can be copied where the X server's screen is the one shown.
constexpr int xScreens = int(Kind::X) | int(Kind::Desktop);

// One line of the table before any figures are known. The rows are written as braced lists, so the
// order of the members is part of their meaning, and members left off the end keep the defaults
// below. Several rows may share a key as long as their kinds do not overlap: that is how one
// figure gets a different label or goal under load.
struct Row
{
    std::string key;
    std::string label;
    std::string unit;
    Goal goal = Goal::None;
    // In the row's unit for On::Figure and On::Excess, but a plain factor for On::Ratio, where
    // 1.05 allows five percent above the floor. Not read when the goal is None.
    double target = 0;
    bool xOnly = false; // the goal is set for the X server only
    int kinds = sorts; // the runs that measure it
    On on = On::Figure;
};

// Formats into a string of at most 255 characters and cuts off the rest. The values go through C
// varargs, so they must be numbers or char pointers that match the format, not std::string.
std::string text(const char* format, auto... values)
{
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format, values...);
    return buffer;
}

// Appends the rows of one fitting. name becomes the middle of the key, so "fresh.grow" gives
// "fit.fresh.grow.seconds", and what opens each label. The keys must match those the fitting's
// figures carry, or tableGaps() reports both sides.
void addFitRows(std::vector<Row>& rows, const std::string& name, const std::string& what)
{
    const std::string key = "fit." + name + ".";
    // The time's goal is set for the X server; the counts hold offscreen too.
    const auto add = [&](const char* figure, std::string label, const char* unit, Goal goal,
                         double target, int kinds) {
        // figure is a char pointer, so it is wrapped in a string_view to compare the characters
        // and not the addresses.
        rows.push_back({ key + figure, what + ": " + label, unit, goal, target,
            std::string_view(figure) == "seconds", kinds });
    };
    add("seconds", "whole build; floor: a bare Qt top level stepping through its sizes", "s",
        Goal::AtMost, 0.35, fits);
    add("sizes", "visible sizes (window sizes the X server saw)", "", Goal::AtLeast, 10, xFits);
    add("longest_gap_ms", "longest gap between two visible sizes", "ms", Goal::AtMost, 34, xFits);
    // Taken from the program's own display step, so that the labels follow when the step changes.
    const double frame = std::chrono::duration<double, std::milli>(toolkit::displayStep).count();
    add("geometry_per_frame",
        text("geometry changes reaching the server per %.0f ms frame, the last aside", frame), "",
        Goal::AtMost, 1, xFits);
    add("paints_per_frame",
        text("whole-window paints reaching the server per %.0f ms frame, the last aside", frame),
        "", Goal::AtMost, 1, xFits);
    // Qt writes the hints once for the limits, which setFixedSize changes together, and once
    // more with the geometry; each write is whole, the window held at one size in both.
    add("hints_per_geometry", "WM_NORMAL_HINTS changes per visible size or place", "", Goal::None,
        0, xFits);
    // Without a compositor the X server shows the window's next picture as it gives the size,
    // where the window hands it over first: a compositor may still show a frame in between.
    const char* wrong = "share of the time the screen shows a picture of the window that is not "
                        "the layout of its size; floor: the bare Qt window through the same "
                        "sizes, one a frame, and beside it the same handing the server each "
                        "size's picture first";
    // This row and the next share a key but not a kind: X is held to 2 %, Desktop to 5 %. Giving
    // both the same kind would print the figure twice with two verdicts.
    add("frames_wrong_pct", wrong + std::string(" (no compositor)"), "%", Goal::AtMost, 2,
        int(Kind::X));
    add("frames_wrong_pct", wrong + std::string(" (a compositor)"), "%", Goal::AtMost, 5,
        int(Kind::Desktop));
    add("frames_band_px", "widest band or offset of a wrong picture", "px", Goal::AtMost, 2,
        xScreens);
    add("frames_landing_wrong_pct",
        text("the same in the %d ms after the last size went out", bench::landingMs), "%",
        Goal::AtMost, 2, xScreens);
    add("frames_landing_band_px", "widest band of a wrong picture then", "px", Goal::AtMost, 2,
        xScreens);
    add("turns_per_s", "turns a second", "/s", Goal::None, 0, fits);
    add("surface_resizes_per_change", "surface resizes per changed pixel value", "", Goal::AtMost,
        1, fits);
    add("window_resizes_per_change", "window resize events per pixel resize", "", Goal::AtMost, 1,
        fits);
}

// Builds the rows afresh for each call, in the order in which the table prints them. The settings
// change only the labels; keys, goals and kinds stay the same for a quick run and a full one.
std::vector<Row> rowsFor(const Settings& s)
{
    // Held as unsigned to match the %u in the labels below.
    const unsigned pause = plot::pauseMs;
    std::vector<Row> rows = {
        { "delay.on_time_pct",
            text("delay: pauses ending on the first reading of start + %u", pause), "%",
            Goal::AtLeast, 99, false, quiet },
        { "delay.on_time_pct", text("delay under load: pauses ending on start + %u", pause), "%",
            Goal::AtLeast, 99.5, false, int(Kind::Busy) },
        { "delay.cpu_pct", "CPU during a delay-paced sort under load", "% core", Goal::AtMost, 5,
            false, int(Kind::Busy) },
        { "delay.past_boundary_ms", text("delay: time past the %u ms tick boundary", pause), "ms",
            Goal::AtMost, 0.1 },
        { "delay.pumps_per_pause", "delay: pump runs per pause", "" },
        { "delay.cpu_pct", "CPU during a delay-paced sort (QuikSort)", "% core", Goal::AtMost, 5,
            false, quiet },
        { "quick.rate", text("QuikSort of %d: exchanges a second", s.sortCount), "/s",
            Goal::AtLeast, 195, true },
        { "quick.interval_ms", "QuikSort: time from one exchange to the next", "ms" },
        { "austausch.rate",
            text("Austauschverfahren (delay2) of %d: exchanges a second", s.sortCount), "/s",
            Goal::AtLeast, 15000, true, quiet },
        { "austausch.interval_ms", "Austauschverfahren: time from one exchange to the next", "ms",
            Goal::None, 0, false, quiet },
        { "austausch.cpu_pct", "CPU during Austauschverfahren", "% core", Goal::None, 0, false,
            quiet },
        { "idle.cpu_pct", "CPU while idle between commands", "% core", Goal::AtMost, 0.05, false,
            quiet },
        { "idle.events_per_s", "events to the window while idle", "/s", Goal::Exactly, 0, false,
            quiet },
        { "start.first_paint_ms",
            "start to first paint; floor: a bare Qt window with the same widgets, goal on the "
            "ratio",
            "ms", Goal::AtMost, 1.05, true, quiet, On::Ratio },
        { "memory.peak_mb",
            text("peak resident memory after Build %d and a sort; floor: a bare Qt window with "
                 "every widget of the program's, at its size, goal on the excess",
                s.sortCount),
            "MB", Goal::AtMost, 0.3, false, quiet, On::Excess },
        { "memory.cycles_first_mb",
            text("peak resident memory after 1 cycle of Build %d and Build %d", s.fitTo, s.fitBack),
            "MB", Goal::AtMost, 32, false, quiet },
        { "memory.cycles_last_mb",
            text("peak resident memory after the last cycle (%d)", s.memoryCycles), "MB",
            Goal::AtMost, 32, false, quiet },
        { "memory.cycles_climb_mb", "peak resident memory: climb from the second cycle to the last",
            "MB", Goal::AtMost, 0.1, false, quiet },
        { "close.during_sort_ms",
            "close during ShellSort: server's receipt of the request to process exit", "ms",
            Goal::AtMost, 20, true, int(Kind::X) },
        { "surface.paint_ms",
            text("surface: a whole paint of %d x %d through its strips of 32-bit rows; floor: Qt "
                 "drawing its indexed image, goal on the ratio",
                s.fitTo + 2, s.fitTo + 2),
            "ms", Goal::AtMost, 1, false, quiet, On::Ratio },
    };
    // Five fittings follow, told apart by what the window went through before. The same step is
    // listed from a fresh start and after earlier builds, so a difference between the two shows
    // what the earlier builds left behind.
    addFitRows(rows, "fresh.grow", text("Build %d from %d, fresh start", s.fitTo, s.fitFrom));
    addFitRows(rows, "fresh.shrink", text("Build %d from %d, fresh start", s.fitBack, s.fitTo));
    addFitRows(rows, "state.grow",
        text("Build %d from %d after Build %d, %d, %d (the bench's state)", s.fitTo, s.fitFrom,
            s.fitTo, s.fitBack, s.fitFrom));
    addFitRows(rows, "state.shrink",
        text("Build %d from %d after Build %d, %d, %d, %d", s.fitBack, s.fitTo, s.fitTo, s.fitBack,
            s.fitFrom, s.fitTo));
    addFitRows(rows, "regrow", text("Build %d straight after Build %d", s.fitTo, s.fitBack));
    return rows;
}

// Busy is 4, so a row of sorts (7) runs there and a row of quiet (3) does not.
bool runs(const Row& row, const PlatformFigures& platform)
{
    return (row.kinds & int(platform.kind)) != 0;
}

std::string number(double value)
{
    char text[32];
    const double size = std::fabs(value);
    if (std::isnan(value))
        return "n/a";
    // Whole numbers of any size lose their decimals, so a goal of 5 reads "5" and not "5.00".
    if (size >= 100 || value == std::floor(value))
        std::snprintf(text, sizeof text, "%.0f", value);
    else if (size >= 1)
        std::snprintf(text, sizeof text, "%.2f", value);
    else
        std::snprintf(text, sizeof text, "%.3g", value);
    return text;
}

// The picture-first bare window's figures stand in a column of their own beside the floor's.
constexpr const char* firstVariant = "first";

// With floor false this returns the program's own figure, with floor true the first one of another
// variant, such as "spin". The comparison with != floor flips the test on the variant. The
// picture-first variant is ruled out by name, as it would otherwise pass for the floor whenever it
// came earlier in the list.
std::optional<Figure> find(const PlatformFigures& platform, const std::string& key, bool floor)
{
    for (const Figure& figure : platform.figures)
        if (figure.key == key && (figure.variant == programVariant) != floor
            && figure.variant != firstVariant)
            return figure;
    return {};
}

std::optional<Figure> findFirst(const PlatformFigures& platform, const std::string& key)
{
    for (const Figure& figure : platform.figures)
        if (figure.key == key && figure.variant == firstVariant)
            return figure;
    return {};
}

// Gives for example "ratio <= 1.05 (X)" for the first paint and "excess <= 0.3" for the peak
// memory.
std::string goalText(const Row& row)
{
    if (row.goal == Goal::None)
        return "";
    // None has returned above, so what remains after the two tests is Exactly.
    const char* relation = row.goal == Goal::AtLeast ? ">= "
        : row.goal == Goal::AtMost                   ? "<= "
                                                     : "= ";
    const char* on = row.on == On::Ratio ? "ratio " : row.on == On::Excess ? "excess " : "";
    return on + std::string(relation) + number(row.target) + (row.xOnly ? " (X)" : "");
}

// value is what judged() returned, not necessarily the median shown in the row. The order of the
// early returns matters: a row without a goal stays blank even when its value is missing, and a
// goal not set for the platform is not reported as missed.
std::string verdict(const Row& row, const PlatformFigures& platform, double value)
{
    if (row.goal == Goal::None)
        return "";
    // Only Offscreen is excused here; an xOnly goal is still judged under Busy, Desktop and
    // Wayland, which run on an X server as well.
    if (row.xOnly && platform.kind == Kind::Offscreen)
        return "(goal under X)";
    // Must come before the comparisons: those are false for NaN, and an AtMost goal would then
    // read "over by n/a".
    if (std::isnan(value))
        return "no floor";
    char text[64];
    switch (row.goal) {
    case Goal::AtLeast:
        if (value >= row.target)
            return "met";
        // The shortfall is a percentage of the target, so an AtLeast target must not be zero. A
        // rate of 180 against 195 is short by 7.7 %.
        std::snprintf(
            text, sizeof text, "short by %.1f %%", 100 * (row.target - value) / row.target);
        return text;
    case Goal::AtMost:
        if (value <= row.target)
            return "met";
        // Unlike the shortfall, this is an absolute amount on the scale of the goal: 0.42 s
        // against 0.35 s is over by 0.07, and for a ratio goal it is a difference of ratios.
        std::snprintf(text, sizeof text, "over by %s", number(value - row.target).c_str());
        return text;
    default:
        // The difference keeps its sign, so a value below the target shows as a negative amount.
        return std::fabs(value - row.target) < 1e-9 ? "met"
                                                    : "off by " + number(value - row.target);
    }
}

// The value the goal is set on.
double judged(const Row& row, const Figure& figure, const std::optional<Figure>& floor)
{
    // A goal on the figure itself needs no floor, so a missing one does not matter here.
    if (row.on == On::Figure)
        return figure.median;
    // NaN carries the missing floor on to verdict(), which turns it into words.
    if (!floor)
        return std::nan("");
    // A start of 300 ms over a floor of 290 ms is judged as 1.03, and a peak of 30.2 MB over 30 MB
    // as 0.2.
    return row.on == On::Ratio ? figure.median / floor->median : figure.median - floor->median;
}

} // namespace

// Writes a Markdown table with the platforms of one row below each other, so that they can be
// compared. A row without a figure for a platform is left out silently; tableGaps() is what tells
// of it.
void printTable(
    std::ostream& out, const std::vector<PlatformFigures>& platforms, const Settings& settings)
{
    out << "| figure | platform | median | p99 | floor | ratio | bare picture-first | goal | "
           "verdict |\n"
        << "|---|---|---|---|---|---|---|---|---|\n";
    for (const Row& row : rowsFor(settings)) {
        for (const PlatformFigures& platform : platforms) {
            // Needed besides the lookup by key: without it a Busy figure of delay.on_time_pct
            // would also appear in the row meant for the quiet runs, against the wrong goal.
            if (!runs(row, platform))
                continue;
            const auto figure = find(platform, row.key, false);
            if (!figure)
                continue;
            const auto floor = find(platform, row.key, true);
            const auto first = findFirst(platform, row.key);
            // The unit brings its own leading space, so that a plain count has none trailing.
            const std::string unit = row.unit.empty() ? "" : " " + row.unit;
            // Cells for a missing p99, floor or picture-first figure stay empty, so the column
            // count holds. The ratio is also left empty for a floor of zero, which cannot be
            // divided by.
            out << "| " << row.label << " | " << platform.platform << " | "
                << number(figure->median) << unit << " | "
                << (figure->p99 ? number(*figure->p99) + unit : "") << " | "
                << (floor ? number(floor->median) + unit : "") << " | "
                << (floor && floor->median != 0 ? number(figure->median / floor->median) : "")
                << " | " << (first ? number(first->median) + unit : "") << " | " << goalText(row)
                << " | " << verdict(row, platform, judged(row, *figure, floor)) << " |\n";
        }
    }
}

// Keeps the order of the table, taking a key at its first row.
std::vector<std::string> rowKeys(const Settings& settings, Kind kind)
{
    std::vector<std::string> keys;
    for (const Row& row : rowsFor(settings))
        if ((row.kinds & int(kind)) && std::find(keys.begin(), keys.end(), row.key) == keys.end())
            keys.push_back(row.key);
    return keys;
}

// Checks in both directions: rows that should have a figure and lack one, then figures that no row
// takes up. Only the program's own figure is required for a row; a missing floor is not a gap here
// and shows in the verdict instead.
std::vector<std::string> tableGaps(
    const std::vector<PlatformFigures>& platforms, const Settings& settings)
{
    const std::vector<Row> rows = rowsFor(settings);
    std::vector<std::string> gaps;
    for (const PlatformFigures& platform : platforms) {
        for (const Row& row : rows) {
            const auto figure = find(platform, row.key, false);
            // A figure whose median is NaN counts as not measured, though printTable() still
            // prints its row with "n/a".
            if (runs(row, platform) && (!figure || std::isnan(figure->median)))
                gaps.push_back("no figure for \"" + row.label + "\" (" + row.key + ") on "
                    + platform.platform);
        }
        // Goes through the figures of every variant, floors included, and matches by key and kind.
        // An austausch.rate from a Busy run would be listed here, because its row takes quiet runs
        // only.
        for (const Figure& figure : platform.figures) {
            bool shown = false;
            for (const Row& row : rows)
                shown = shown || (row.key == figure.key && runs(row, platform));
            if (!shown)
                gaps.push_back("no row shows " + figure.key + " (" + figure.variant + ") of "
                    + platform.platform);
        }
    }
    return gaps;
}

} // namespace bench
