// The two colours of the plot, as packed values with red in the lowest byte.
#pragma once

#include <cstdint>

namespace plot {

constexpr std::uint32_t pointColour = 0x00FFFF; // yellow
constexpr std::uint32_t blankColour = 0x000000; // black, whatever the background is

} // namespace plot
