// The command table: each sort button's procedure, caption and pause, decided here alone; the
// window builds its buttons and orders from it, the tests read it.
#pragma once

#include "sorting/pause.h"
#include "sorting/sorting.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace sorting {

struct SortCommand
{
    std::string_view button; // object name of the push button
    std::string_view caption;
    Procedure procedure;
    Pause pause;
};

// A row names its procedure once and takes the procedure's pause.
template <Procedure procedure>
constexpr SortCommand command(std::string_view button, std::string_view caption)
{
    return { button, caption, procedure, pauseOf<procedure> };
}

// In the order the buttons stand in the window, top to bottom. The compiler counts the rows.
inline constexpr auto sortCommands = std::to_array({
    command<&SortAuswahl>("btnAuswahl", "Auswahlverfahren"),
    command<&SortAustausch>("btnAustausch", "Austauschverfahren"),
    command<&ShellSort>("btnShellSort", "ShellSort"),
    command<&SortQuickSort>("btnQuickSort", "QuikSort"),
});

// The build button stands beside the rows' buttons wherever the window lists its commands.
inline constexpr std::string_view buildButton = "btnBuildArray";

// The buttons that each command disables while it runs: the build button and every row's.
inline constexpr std::size_t commandButtonCount = sortCommands.size() + 1;

// True if order names the build button and each row's button once, so a new row does not build
// until every order places it.
consteval bool namesEachCommandOnce(std::span<const std::string_view> order)
{
    const auto times = [order](std::string_view button) {
        return std::count(order.begin(), order.end(), button);
    };
    if (times(buildButton) != 1)
        return false;
    return std::all_of(sortCommands.begin(), sortCommands.end(),
        [&times](const SortCommand& command) { return times(command.button) == 1; });
}

} // namespace sorting
