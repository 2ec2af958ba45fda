// The distributions of <random> differ between libraries, so r is made from the raw output.
#include "valueset/random.h"

namespace valueset {

double Random::next()
{
    // A 32-bit draw divided by 2^32: exact in a double, and never 1.
    constexpr double twoTo32 = 4294967296.0;
    return static_cast<double>(m_engine()) / twoTo32;
}

} // namespace valueset
