// What the process sets before Qt starts: its standard descriptors, broken pipes, its heap, the
// room for Qt's threads, and the session bus it may not launch for itself.
#pragma once

namespace start {

// Opens /dev/null on each of descriptors 0 to 2 that is closed.
void openClosedStandardDescriptors();

// A write to a pipe nobody reads fails with EPIPE instead of ending the program.
void ignoreBrokenPipes();

// Lets every thread allocate from the one heap the program's own thread uses.
void shareOneHeapArena();

// Gives every block of 128 KB or more a mapping of its own, returned to the system when freed.
void mapLargeBlocksOfTheirOwn();

// Gives every thread started without a stack size of its own a small stack rather than
// ulimit -s.
void keepThreadStacksSmall();

// Whether the rest of the run fits in the address space the process may still take: a thread
// of the default stack size, the size Qt gives its own threads, beside what Qt maps next and,
// for a limit on the data segment, what of it that limit counts.
bool roomToStart();

// Whether a session bus is named in the environment or found in the runtime folder.
bool sessionBusKnown();

// Where no session bus is named or found, nor one autolaunched on the display (which the
// display check asks), tells Qt's D-Bus client that there is none.
void keepOffAbsentSessionBus(bool autolaunchedOnDisplay);

} // namespace start
