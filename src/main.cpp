// The main program: one application object, its run inside a guard, and the
// exit code. An exception that escapes the run is printed as one line,
// "ClassName: message"; it ends the run with exit code 2 when it is a mask
// error (the user's command line is at fault) and 1 otherwise, never 0.
#include <exception>
#include <functional>
#include <memory>

#include "app/app.h"
#include "console/output.h"
#include "framework/escaped_exception.h"
#include "platform/command_line.h"
#include "support/worker_pool.h"

namespace {

TApp* g_app = nullptr;  // set while the application object exists

void AppExitHook() {
  if (g_app != nullptr) g_app->Done();
}

// Runs body; an exception that escapes it is reported and its exit code
// stored in exitCode.
void RunGuarded(const std::function<void()>& body, int& exitCode) {
  try {
    body();
  } catch (...) {
    try {
      exitCode = ReportEscapedException(std::current_exception());
    } catch (...) {  // not even the line could be written
      exitCode = 1;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  platform::InitCommandLine(argc, argv);
  std::unique_ptr<TApp> app;
  int exitCode = 0;
  RunGuarded(
      [&app] {
        app = std::make_unique<TApp>();
        g_app = app.get();
        app->OnExit = AppExitHook;
      },
      exitCode);
  if (app) {
    RunGuarded(
        [&app, &exitCode] {
          app->Init();
          exitCode = app->Run();
          if (!app->Terminated) app->Done();
        },
        exitCode);
  }
  RunGuarded(
      [&app] {
        g_app = nullptr;
        app.reset();
      },
      exitCode);
  Output().Flush();
  TWorkerPool::Shared().WaitForStartingThreads();
  return exitCode;
}
