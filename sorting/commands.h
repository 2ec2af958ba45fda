// The command table: which button runs which procedure with which pause. It is the one place
// where each of these is decided; the window builds its sort buttons from it, the tests read
// it, and every procedure takes its pause from here.
#pragma once

#include "sorting/sorting.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace sorting {

enum class Pause { Delay, Delay2 };

using Procedure = Values (*)(Values&, plot::Plot&);

struct SortCommand
{
    std::string_view button; // object name of the push button
    std::string_view caption;
    Procedure procedure;
    Pause pause;
};

// The pause each procedure makes after every exchange, decided here once: the procedure pauses
// with it, and its row of the table shows it. A procedure without one does not build.
template <Procedure> extern const Pause pauseOf;
template <> inline constexpr Pause pauseOf<&SortAuswahl> = Pause::Delay;
template <> inline constexpr Pause pauseOf<&SortAustausch> = Pause::Delay2;
template <> inline constexpr Pause pauseOf<&ShellSort> = Pause::Delay;
template <> inline constexpr Pause pauseOf<&SortQuickSort> = Pause::Delay;

// A row names its procedure once and takes the procedure's pause.
template <Procedure procedure>
constexpr SortCommand command(std::string_view button, std::string_view caption)
{
    return { button, caption, procedure, pauseOf<procedure> };
}

// In the order the buttons stand in the window, top to bottom.
inline constexpr std::array<SortCommand, 4> sortCommands = {
    command<&SortAuswahl>("btnAuswahl", "Auswahlverfahren"),
    command<&SortAustausch>("btnAustausch", "Austauschverfahren"),
    command<&ShellSort>("btnShellSort", "ShellSort"),
    command<&SortQuickSort>("btnQuickSort", "QuikSort"),
};

// The row of a button, found while compiling: a name that has no row does not build.
consteval std::size_t commandIndex(std::string_view button)
{
    for (std::size_t i = 0; i < sortCommands.size(); ++i) {
        if (sortCommands[i].button == button)
            return i;
    }
    throw "no sort command has this button";
}

} // namespace sorting
