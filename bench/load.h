// The load the bench puts on the machine for its run under load: spinning threads on every
// core but those left to the program and the X server.
#pragma once

namespace bench {

// Cores 0 and 1 are left to the program and the X server; the load takes every other one,
// while the program itself may run on any core.
inline constexpr int freeCores = 2;

// Spins threads threads, one a core from freeCores on, at the lowest priority, until killed.
[[noreturn]] void burn(int threads);

// Spins threads threads at niceness nice, one a core in turn over the cores this process may
// run on (taskset's set), until killed: the load of the pace's table.
[[noreturn]] void spread(int threads, int nice);

} // namespace bench
