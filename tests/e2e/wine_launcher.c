/* Test helper for the Windows build under Wine: starts the program with an
 * exact command line and PATH, neither of which Wine lets a Unix caller set
 * directly (Wine quotes argv its own way and takes PATH from its registry).
 *
 *   DIRSCRY_E2E_EXE      the program, as a Windows path
 *   DIRSCRY_E2E_CMDLINE  the whole command line, program name first
 *   DIRSCRY_E2E_PATH     "x" followed by the PATH value; absent: PATH unset
 *   DIRSCRY_E2E_SET_name the value of the variable name (Wine's registry
 *                        values, such as PATHEXT, win over the Unix ones)
 *   DIRSCRY_E2E_FIRST_LINE when set: the program's standard output is a
 *                        Windows pipe, of which the launcher copies the first
 *                        line to its own standard output and then closes it,
 *                        as `| head -1` does (a Unix pipe, which Wine hands
 *                        a Windows program, cannot tell it that its reader
 *                        has gone until it writes)
 *
 * The program inherits the standard handles; its exit code is returned
 * (126 when it could not be started, the error on standard error). */
#include <windows.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

enum { kStartAttempts = 4 };

static wchar_t* get_env(const wchar_t* name) {
  DWORD n = GetEnvironmentVariableW(name, NULL, 0);
  if (n == 0) return NULL;
  wchar_t* value = malloc((n + 1) * sizeof(wchar_t));
  if (value == NULL) return NULL;
  DWORD got = GetEnvironmentVariableW(name, value, n + 1);
  value[got] = L'\0';
  return value;
}

/* Moves every DIRSCRY_E2E_SET_name=value to name=value. */
static void set_requested_variables(void) {
  static const wchar_t prefix[] = L"DIRSCRY_E2E_SET_";
  const size_t prefix_len = sizeof prefix / sizeof prefix[0] - 1;
  wchar_t* block = GetEnvironmentStringsW();
  if (block == NULL) return;
  /* Collect first: changing the environment while walking the block is not safe. */
  size_t size = 0;
  for (const wchar_t* e = block; *e; e += wcslen(e) + 1) size += wcslen(e) + 1;
  wchar_t* copy = malloc((size + 1) * sizeof(wchar_t));
  if (copy == NULL) {
    FreeEnvironmentStringsW(block);
    return;
  }
  memcpy(copy, block, size * sizeof(wchar_t));
  copy[size] = L'\0';
  FreeEnvironmentStringsW(block);
  for (wchar_t* e = copy; *e; e += wcslen(e) + 1) {
    if (wcsncmp(e, prefix, prefix_len) != 0) continue;
    wchar_t* eq = wcschr(e + prefix_len, L'=');
    if (eq == NULL) continue;
    *eq = L'\0';
    SetEnvironmentVariableW(e + prefix_len, eq + 1);
    SetEnvironmentVariableW(e, NULL);
    *eq = L'=';
  }
  free(copy);
}

/* Copies what comes through up to and including the first line break to
 * standard output, then closes the pipe. */
static void copy_first_line(HANDLE read_end) {
  const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  char c;
  DWORD got = 0, written = 0;
  while (ReadFile(read_end, &c, 1, &got, NULL) && got == 1) {
    WriteFile(out, &c, 1, &written, NULL);
    if (c == '\n') break;
  }
  CloseHandle(read_end);
}

/* Ctrl-C on the console reaches every process attached to it: the launcher,
 * as a shell does while it waits, leaves it to the program it started. */
static BOOL WINAPI ignore_interrupt(DWORD event) {
  return event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT;
}

int main(void) {
  wchar_t* exe = get_env(L"DIRSCRY_E2E_EXE");
  wchar_t* cmdline = get_env(L"DIRSCRY_E2E_CMDLINE");
  wchar_t* path = get_env(L"DIRSCRY_E2E_PATH");
  const int first_line_only = get_env(L"DIRSCRY_E2E_FIRST_LINE") != NULL;
  if (exe == NULL || cmdline == NULL) return 125;
  set_requested_variables();
  SetConsoleCtrlHandler(ignore_interrupt, TRUE);
  SetEnvironmentVariableW(L"PATH", (path != NULL && path[0] == L'x') ? path + 1 : NULL);
  SetEnvironmentVariableW(L"DIRSCRY_E2E_EXE", NULL);
  SetEnvironmentVariableW(L"DIRSCRY_E2E_CMDLINE", NULL);
  SetEnvironmentVariableW(L"DIRSCRY_E2E_PATH", NULL);
  SetEnvironmentVariableW(L"DIRSCRY_E2E_FIRST_LINE", NULL);

  STARTUPINFOW si;
  PROCESS_INFORMATION pi;
  ZeroMemory(&si, sizeof si);
  ZeroMemory(&pi, sizeof pi);
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  si.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  si.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  HANDLE first_line = NULL; /* the reading end of the program's output pipe */
  if (first_line_only) {
    SECURITY_ATTRIBUTES inherited = {sizeof inherited, NULL, TRUE};
    if (!CreatePipe(&first_line, &si.hStdOutput, &inherited, 0)) return 126;
    SetHandleInformation(first_line, HANDLE_FLAG_INHERIT, 0);
  }
  /* Under load Wine now and then loses a new process while it starts up;
   * CreateProcessW then fails with ERROR_INTERNAL_ERROR. Only that failure is
   * tried again, a few times, and each try is reported on standard error
   * (the test runner moves these lines to its log of retries). */
  for (int attempt = 1;; ++attempt) {
    if (CreateProcessW(exe, cmdline, NULL, NULL, TRUE, 0, NULL, NULL, &si, &pi)) break;
    DWORD error = GetLastError();
    if (error != ERROR_INTERNAL_ERROR || attempt == kStartAttempts) {
      fprintf(stderr, "wine_launcher: CreateProcessW failed: error %lu (attempt %d)\n",
              (unsigned long)error, attempt);
      return 126;
    }
    fprintf(stderr, "wine_launcher: retry: CreateProcessW failed: error %lu (attempt %d of %d)\n",
            (unsigned long)error, attempt, kStartAttempts);
    fflush(stderr);
    Sleep(100 * attempt);
  }
  if (first_line != NULL) {
    CloseHandle(si.hStdOutput); /* the program holds the only writing end now */
    copy_first_line(first_line);
  }
  DWORD code = 127;
  if (WaitForSingleObject(pi.hProcess, INFINITE) != WAIT_OBJECT_0 ||
      !GetExitCodeProcess(pi.hProcess, &code)) {
    fprintf(stderr, "wine_launcher: no exit code: error %lu\n", (unsigned long)GetLastError());
    code = 127;
  } else if (code > 255) {
    /* Unix sees only the low byte of a status such as 0xC0000005. */
    fprintf(stderr, "wine_launcher: exit status 0x%08lX\n", (unsigned long)code);
  }
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return (int)code;
}
