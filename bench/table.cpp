// Rows, goals and verdicts.
#include "bench/table.h"

#include <cmath>
#include <cstdio>
#include <optional>

namespace bench {

namespace {

enum class Goal { None, AtLeast, AtMost, Exactly };
// Which runs a row shows: all, those on a quiet machine, those under the bench's own load, those
// under openbox or offscreen, or those under a compositing window manager.
enum class Load { Any, Quiet, Busy, Openbox, Compositing };

struct Row
{
    const char* key;
    const char* label;
    const char* unit;
    Goal goal = Goal::None;
    double target = 0;
    bool xOnly = false; // the goal is set for the X server only
    Load load = Load::Any;
};

const Row rows[] = {
    { "delay.on_time_pct", "delay: pauses ending on the first reading of start + 5", "%",
        Goal::AtLeast, 99, false, Load::Quiet },
    { "delay.on_time_pct", "delay under load: pauses ending on start + 5", "%", Goal::AtLeast, 99.5,
        false, Load::Busy },
    { "delay.cpu_pct", "CPU during a delay-paced sort under load", "% core", Goal::AtMost, 5, false,
        Load::Busy },
    { "delay.past_boundary_ms", "delay: time past the 5 ms tick boundary", "ms", Goal::AtMost,
        0.1 },
    { "delay.pumps_per_pause", "delay: pump runs per pause", "" },
    { "delay.cpu_pct", "CPU during a delay-paced sort (QuikSort)", "% core", Goal::AtMost, 5, false,
        Load::Quiet },
    { "quick.rate", "QuikSort: exchanges a second", "/s", Goal::AtLeast, 195, true },
    { "quick.interval_ms", "QuikSort: time from one exchange to the next", "ms" },
    { "austausch.rate", "Austauschverfahren (delay2): exchanges a second", "/s", Goal::AtLeast,
        15000, true },
    { "austausch.interval_ms", "Austauschverfahren: time from one exchange to the next", "ms" },
    { "austausch.cpu_pct", "CPU during Austauschverfahren", "% core" },
    { "idle.cpu_pct", "CPU while idle between commands", "% core", Goal::AtMost, 0.05 },
    { "idle.events_per_s", "events to the window while idle", "/s", Goal::Exactly, 0 },
    { "start.first_paint_ms", "start to first paint of the window", "ms", Goal::AtMost, 45, true },
    { "memory.peak_mb", "peak resident memory, build and sort", "MB", Goal::AtMost, 32 },
    { "memory.cycles_first_mb", "peak resident memory after 1 cycle of Build 650 and Build 10",
        "MB", Goal::AtMost, 32 },
    { "memory.cycles_last_mb", "peak resident memory after the last cycle (30)", "MB", Goal::AtMost,
        32 },
    { "memory.cycles_climb_mb", "peak resident memory: climb from the first cycle to the last",
        "MB", Goal::AtMost, 0.1 },
    { "close.during_sort_ms",
        "close during ShellSort: server's receipt of the request to process exit", "ms",
        Goal::AtMost, 20, true },
    { "fit.grow.seconds", "fitting grows: whole build (Build 650 from 159)", "s", Goal::AtMost, 1.5,
        true, Load::Openbox },
    { "fit.grow.seconds", "fitting grows under KWin / Mutter: whole build", "s", Goal::AtMost, 3,
        true, Load::Compositing },
    { "fit.grow.longest_gap_ms", "fitting grows: longest gap between window resizes", "ms",
        Goal::AtMost, 50, true },
    { "fit.grow.turns_per_s", "fitting grows: turns a second", "/s" },
    { "fit.grow.surface_resizes_per_change",
        "fitting grows: surface resizes per changed pixel value", "", Goal::Exactly, 1 },
    { "fit.grow.window_resizes_per_change", "fitting grows: window resize events per pixel resize",
        "", Goal::Exactly, 1 },
    { "fit.grow.hint_changes_per_step",
        "fitting grows: WM_NORMAL_HINTS changes per change of size or place (second X client)", "",
        Goal::Exactly, 1, true },
    // The window asks for one configure a step; the server's notice and the window manager's
    // synthetic one both reach it, so no goal is set on what arrives.
    { "fit.grow.configures_per_step",
        "fitting grows: ConfigureNotify per change of size or place, synthetic ones included", "" },
    { "fit.shrink.seconds", "fitting shrinks: whole build (Build 10 from 650)", "s", Goal::AtMost,
        1, true },
    { "fit.shrink.longest_gap_ms", "fitting shrinks: longest gap between window resizes", "ms",
        Goal::AtMost, 50, true },
    { "fit.shrink.turns_per_s", "fitting shrinks: turns a second", "/s" },
    { "fit.shrink.surface_resizes_per_change",
        "fitting shrinks: surface resizes per changed pixel value", "", Goal::Exactly, 1 },
    { "fit.shrink.window_resizes_per_change",
        "fitting shrinks: window resize events per pixel resize", "", Goal::Exactly, 1 },
    { "fit.shrink.hint_changes_per_step",
        "fitting shrinks: WM_NORMAL_HINTS changes per change of size or place (second X client)",
        "", Goal::Exactly, 1, true },
    // The window asks for one configure a step; the server's notice and the window manager's
    // synthetic one both reach it, so no goal is set on what arrives.
    { "fit.shrink.configures_per_step",
        "fitting shrinks: ConfigureNotify per change of size or place, synthetic ones included",
        "" },
};

std::string number(double value)
{
    char text[32];
    const double size = std::fabs(value);
    if (std::isnan(value))
        return "n/a";
    if (size >= 100 || value == std::floor(value))
        std::snprintf(text, sizeof text, "%.0f", value);
    else if (size >= 1)
        std::snprintf(text, sizeof text, "%.2f", value);
    else
        std::snprintf(text, sizeof text, "%.3g", value);
    return text;
}

std::optional<Figure> find(const PlatformFigures& platform, const char* key, const char* variant)
{
    for (const Figure& figure : platform.figures)
        if (figure.key == key && figure.variant == variant)
            return figure;
    return {};
}

std::string goalText(const Row& row)
{
    const char* relation = row.goal == Goal::AtLeast ? ">= "
        : row.goal == Goal::AtMost                   ? "<= "
                                                     : "= ";
    if (row.goal == Goal::None)
        return "";
    return relation + number(row.target) + (row.xOnly ? " (X)" : "");
}

std::string verdict(const Row& row, const PlatformFigures& platform, double value)
{
    if (row.goal == Goal::None)
        return "";
    if (row.xOnly && !platform.xServer)
        return "(goal under X)";
    char text[64];
    switch (row.goal) {
    case Goal::AtLeast:
        if (value >= row.target)
            return "met";
        std::snprintf(
            text, sizeof text, "short by %.1f %%", 100 * (row.target - value) / row.target);
        return text;
    case Goal::AtMost:
        if (value <= row.target)
            return "met";
        std::snprintf(text, sizeof text, "over by %s", number(value - row.target).c_str());
        return text;
    default:
        return std::fabs(value - row.target) < 1e-9 ? "met"
                                                    : "off by " + number(value - row.target);
    }
}

} // namespace

void printTable(std::ostream& out, const std::vector<PlatformFigures>& platforms)
{
    out << "| figure | platform | median | p99 | spinning | ratio | goal | verdict |\n"
        << "|---|---|---|---|---|---|---|---|\n";
    for (const Row& row : rows) {
        for (const PlatformFigures& platform : platforms) {
            if ((row.load == Load::Quiet && platform.loaded)
                || (row.load == Load::Busy && !platform.loaded)
                || (row.load == Load::Openbox && platform.otherManager)
                || (row.load == Load::Compositing && !platform.otherManager))
                continue;
            const auto figure = find(platform, row.key, "wait");
            if (!figure)
                continue;
            const auto spin = find(platform, row.key, "spin");
            const std::string unit = *row.unit ? std::string(" ") + row.unit : "";
            out << "| " << row.label << " | " << platform.platform << " | "
                << number(figure->median) << unit << " | "
                << (figure->p99 ? number(*figure->p99) + unit : "") << " | "
                << (spin ? number(spin->median) + unit : "") << " | "
                << (spin && spin->median != 0 ? number(figure->median / spin->median) : "") << " | "
                << goalText(row) << " | " << verdict(row, platform, figure->median) << " |\n";
        }
    }
}

} // namespace bench
