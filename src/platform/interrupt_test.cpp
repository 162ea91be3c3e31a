// The Ctrl-C handler itself: the first Ctrl-C (on Windows also Ctrl-Break)
// sets the flag and the process goes on; a second ends the process at once
// with the interrupted exit code. Each case runs in a process of its own (a
// death test), since the handler's state is the process's.
//
// The whole-program tests press Ctrl-C on a terminal, under Wine on a Wine
// console (tests/e2e/test_progress_interrupt.py). What they cannot send is
// sent here as the system sends it: Ctrl-Break, which a Wine console has no
// key for and Wine's GenerateConsoleCtrlEvent refuses, and a second Ctrl-C,
// which the program's prompt stop after the first one outruns.
#include "platform/interrupt.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <signal.h>
#endif

namespace {

struct Event {
  const char* name;
  unsigned code;  // the console event (Windows) or the signal (Linux)
};

void PrintTo(const Event& event, std::ostream* out) { *out << event.name; }

#ifdef _WIN32
const std::vector<Event> kEvents = {{"Ctrl-C", CTRL_C_EVENT}, {"Ctrl-Break", CTRL_BREAK_EVENT}};

// A console event reaches a process as a new thread running the system's
// CtrlRoutine (kernelbase, kernel32 before Windows 8), which calls the
// process's handlers; this starts that thread and waits for it.
bool Deliver(unsigned event) {
  FARPROC routine = nullptr;
  for (const wchar_t* dll : {L"kernelbase.dll", L"kernel32.dll"}) {
    if (HMODULE module = GetModuleHandleW(dll)) routine = GetProcAddress(module, "CtrlRoutine");
    if (routine != nullptr) break;
  }
  if (routine == nullptr) return false;
  const auto start = reinterpret_cast<LPTHREAD_START_ROUTINE>(reinterpret_cast<void*>(routine));
  HANDLE thread = CreateThread(nullptr, 0, start,
                               reinterpret_cast<void*>(static_cast<ULONG_PTR>(event)), 0, nullptr);
  if (thread == nullptr) return false;
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  return true;
}
#else
const std::vector<Event> kEvents = {{"Ctrl-C", SIGINT}};

// raise() returns once the handler has run on this thread.
bool Deliver(unsigned signal) { return raise(static_cast<int>(signal)) == 0; }
#endif

// Exit codes of the death tests' processes other than the handler's own.
// None is 0, which Wine's default handler ends a process with on Ctrl-Break.
constexpr int kGoesOn = 2, kFlagNotSet = 3, kNotDelivered = 4, kNotEnded = 5;

class InterruptHandler : public testing::TestWithParam<Event> {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_P(InterruptHandler, TheFirstEventSetsTheFlagAndTheProcessGoesOn) {
  const Event event = GetParam();
  EXPECT_EXIT(
      {
        platform::InstallInterruptHandler();
        if (platform::InterruptFlag().load()) std::_Exit(kFlagNotSet);
        if (!Deliver(event.code)) std::_Exit(kNotDelivered);
        std::_Exit(platform::InterruptFlag().load() ? kGoesOn : kFlagNotSet);
      },
      testing::ExitedWithCode(kGoesOn), "")
      << event.name;
}

TEST_P(InterruptHandler, ASecondEventEndsTheProcessAtOnceWithTheInterruptedCode) {
  const Event event = GetParam();
  EXPECT_EXIT(
      {
        platform::InstallInterruptHandler();
        platform::InstallInterruptHandler();  // a second call changes nothing
        if (!Deliver(event.code)) std::_Exit(kNotDelivered);
        Deliver(event.code);
        std::_Exit(kNotEnded);
      },
      testing::ExitedWithCode(platform::InterruptExitCode()), "")
      << event.name;
}

INSTANTIATE_TEST_SUITE_P(Events, InterruptHandler, testing::ValuesIn(kEvents),
                         [](const testing::TestParamInfo<Event>& info) {
                           std::string name = info.param.name;
                           std::erase(name, '-');
                           return name;
                         });

}  // namespace
