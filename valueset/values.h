// The value set: the one array of 16-bit values that a build makes, a sort orders and the window
// lists and draws.
#pragma once

#include <cstdint>
#include <vector>

namespace valueset {

// Slots 0 to N - 1 hold 1 to N and slot N holds 0 after a build; no slots before the first.
using Values = std::vector<std::int16_t>;

} // namespace valueset
