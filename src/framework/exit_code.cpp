/*
 * Holds the exit code in one variable; the last set wins.
 */
#include "framework/exit_code.h"

namespace {
int g_exit_code = 0;
}

void SetExitCode(int code) { g_exit_code = code; }
int ExitCode() { return g_exit_code; }
