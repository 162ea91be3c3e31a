#pragma once
// How many processors the program's threads can run on.
namespace platform {

// The processors this process may run on, at least 1: the processors of its
// affinity mask on Linux (sched_getaffinity), those of its processor groups'
// affinity on Windows. May be called from any thread.
unsigned UsableProcessorCount();

}  // namespace platform
