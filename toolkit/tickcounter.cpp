// The steady clock in whole milliseconds, modulo 2^32.
#include "toolkit/tickcounter.h"

#include <chrono>

namespace toolkit {

std::uint32_t SystemTickCounter::GetTickCount()
{
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ms));
}

} // namespace toolkit
