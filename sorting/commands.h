// The command table: which button runs which procedure, under which caption, and the pause it
// shows. It is the one place where each of these is decided; the window builds its sort buttons
// and its orders of command buttons from it, and the tests read it.
#pragma once

#include "sorting/pause.h"
#include "sorting/sorting.h"

#include <array>
#include <cstddef>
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
