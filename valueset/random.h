// The program's one random generator: reals 0 <= r < 1, the same sequence at every start.
#pragma once

#include <random>

namespace valueset {

class Random
{
public:
    double next();

private:
    // mt19937's sequence is fixed by the standard; its default seed is the same everywhere.
    std::mt19937 m_engine;
};

} // namespace valueset
