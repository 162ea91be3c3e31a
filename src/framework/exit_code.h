#pragma once
// The process exit code: one process-wide value, 0 at start, set last before
// the program ends; the main program returns it.

void SetExitCode(int code);
int ExitCode();
