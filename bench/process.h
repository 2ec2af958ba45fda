// What the bench reads of its own process: CPU time and peak resident memory.
#pragma once

namespace bench {

// User and system time of this process so far, in seconds.
double cpuSeconds();
// The high-water mark of resident memory, in megabytes (2^20 bytes); 0 where unknown.
double peakResidentMb();

} // namespace bench
