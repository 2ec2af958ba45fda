// The command table: which button runs which procedure with which pause. It is the one place
// where each of these is decided; the window builds its sort buttons from it, and every
// procedure takes its pause from its own row.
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

// In the order the buttons stand in the window, top to bottom.
inline constexpr std::array<SortCommand, 4> sortCommands = { {
    { "btnAuswahl", "Auswahlverfahren", &SortAuswahl, Pause::Delay },
    { "btnAustausch", "Austauschverfahren", &SortAustausch, Pause::Delay2 },
    { "btnShellSort", "ShellSort", &ShellSort, Pause::Delay },
    { "btnQuickSort", "QuikSort", &SortQuickSort, Pause::Delay },
} };

// The row of a button, found while compiling: a name that has no row does not build.
consteval std::size_t commandIndex(std::string_view button)
{
    for (std::size_t i = 0; i < sortCommands.size(); ++i) {
        if (sortCommands[i].button == button)
            return i;
    }
    throw "no sort command has this button";
}

// The pause of the row that runs procedure, found while compiling.
consteval Pause pauseOf(Procedure procedure)
{
    for (const SortCommand& command : sortCommands) {
        if (command.procedure == procedure)
            return command.pause;
    }
    throw "no sort command runs this procedure";
}

} // namespace sorting
