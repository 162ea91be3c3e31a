#pragma once
// Ctrl-C during a run.
#include <atomic>

namespace platform {

// Catches Ctrl-C (SIGINT on Linux; the console control handler on Windows,
// for Ctrl-C and Ctrl-Break): the first one sets the flag InterruptFlag()
// refers to, so that the run can stop, tidy up and exit with
// InterruptExitCode(); a second one ends the process at once with that code.
// Call from the main thread; a second call does nothing.
void InstallInterruptHandler();

// Set once Ctrl-C was pressed after InstallInterruptHandler. May be read
// from any thread.
const std::atomic<bool>& InterruptFlag();

// The exit code of an interrupted run: 130 (128 + SIGINT) on Linux,
// STATUS_CONTROL_C_EXIT on Windows (what the console gives a program that
// Ctrl-C ends).
int InterruptExitCode();

}  // namespace platform
