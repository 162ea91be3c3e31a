/*
 * Turns SIGINT into a flag that running work can poll, while a second one ends the process.
 */
#include "platform/interrupt.h"

#include <signal.h>
#include <unistd.h>


namespace platform {
namespace {

std::atomic<bool> g_interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free);  // set from a signal handler

void OnInterrupt(int) {
  // exchange returns the old value, so only a repeated signal exits; _exit, unlike exit, may be
  // called in a handler.
  if (g_interrupted.exchange(true)) ::_exit(130);
}

}  // namespace

void InstallInterruptHandler() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGINT, &action, nullptr);
}

const std::atomic<bool>& InterruptFlag() { return g_interrupted; }

int InterruptExitCode() { return 130; }

}  // namespace platform
