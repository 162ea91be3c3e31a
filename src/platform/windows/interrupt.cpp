/*
 * Turns Ctrl+C and Ctrl+Break into a flag that the program can poll and wind down on.
 */
#include "platform/interrupt.h"

#include <windows.h>

namespace platform {
namespace {

std::atomic<bool> g_interrupted{false};

// Runs on a thread the system starts for the event.
BOOL WINAPI OnConsoleControl(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  // exchange returns the old value: the first event just sets the flag, a second one ends the
  // process at once.
  if (g_interrupted.exchange(true)) ExitProcess(static_cast<UINT>(STATUS_CONTROL_C_EXIT));
  return TRUE;
}

}  // namespace

void InstallInterruptHandler() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  SetConsoleCtrlHandler(OnConsoleControl, TRUE);
}

const std::atomic<bool>& InterruptFlag() { return g_interrupted; }

int InterruptExitCode() { return static_cast<int>(STATUS_CONTROL_C_EXIT); }

}  // namespace platform
