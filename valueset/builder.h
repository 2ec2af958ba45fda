// Makes a value set: the numbers 1 to N in random order in slots 0 to N - 1, and 0 in slot N.
#pragma once

#include "valueset/values.h"

#include <cstdint>

namespace valueset {

class Random;

// True if some slot from 0 to the upper bound holds Wert, the slots not yet filled included.
bool isInArray(const Values& arrValues, const std::int16_t& Wert);

// Draws by trial: a candidate already in the array is drawn again, and the candidate is not
// reset between slots, so each slot starts from the value stored before it.
Values buildValues(std::int16_t N, Random& random);

} // namespace valueset
