// The command table: which button runs which procedure with which pause.
#pragma once

#include "sorting/sorting.h"

#include <array>
#include <string_view>

namespace sorting {

enum class Pause { Delay, Delay2 };

struct SortCommand
{
    std::string_view button; // object name of the push button
    std::string_view caption;
    Values (*procedure)(Values&, plot::Plot&);
    Pause pause;
};

// In the order the buttons stand in the window, top to bottom.
extern const std::array<SortCommand, 4> sortCommands;

} // namespace sorting
