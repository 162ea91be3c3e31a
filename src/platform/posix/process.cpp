#include "platform/process.h"

#include "platform/command_line.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

extern char** environ;

namespace platform {

namespace {

// The value of the variable, or null when it is not set.
const char* FindEnvVar(std::string_view name) {
  if (name.empty() || environ == nullptr) return nullptr;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    std::string_view item(*entry);
    if (item.size() > name.size() && item[name.size()] == '=' &&
        item.substr(0, name.size()) == name)
      return *entry + name.size() + 1;
  }
  return nullptr;
}

}  // namespace

std::string GetEnvVar(std::string_view name) {
  const char* value = FindEnvVar(name);
  return value ? std::string(value) : std::string();
}

bool IsEnvVarSet(std::string_view name) { return FindEnvVar(name) != nullptr; }

bool SameEnvVarName(std::string_view a, std::string_view b) { return a == b; }

bool EmptyPathPieceIsCurrentDir() { return true; }
bool CommandSearchStartsInCurrentDir() { return false; }
bool CommandsHaveExtensions() { return false; }

char PathListSeparator() { return ':'; }

std::string GetCurrentDir() {
  std::vector<char> buffer(4096);
  for (;;) {
    if (::getcwd(buffer.data(), buffer.size()) != nullptr) return std::string(buffer.data());
    if (errno != ERANGE || buffer.size() > (1u << 20)) return {};
    buffer.resize(buffer.size() * 2);
  }
}

std::string GetSystemDir() { return "/usr"; }

std::string GetOwnExePath() {
  std::vector<char> buffer(4096);
  for (;;) {
    ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n < 0) break;
    if (static_cast<std::size_t>(n) < buffer.size()) return std::string(buffer.data(), n);
    if (buffer.size() > (1u << 20)) break;
    buffer.resize(buffer.size() * 2);
  }
  // No /proc: the name the program was started by is the best we have.
  const std::vector<std::string> args = GetRuntimeArguments();
  return args.empty() ? std::string() : args.front();
}

bool OpenWebPage(const std::string& address, std::string& reason) {
  // The address goes to xdg-open as its one argument: no shell ever sees it.
  char program[] = "xdg-open";
  std::vector<char> arg(address.begin(), address.end());
  arg.push_back('\0');
  char* argv[] = {program, arg.data(), nullptr};
  // The opener and the browser it starts get none of our standard handles,
  // as on Windows: a browser left running must not hold our output open (a
  // pipe reading dirscry's output would wait for the browser to close).
  posix_spawn_file_actions_t actions;
  if (const int error = ::posix_spawn_file_actions_init(&actions); error != 0) {
    reason = std::string("cannot start xdg-open: ") + std::strerror(error);
    return false;
  }
  for (int fd = 0; fd <= 2; ++fd)
    ::posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = ::posix_spawnp(&pid, program, &actions, nullptr, argv, environ);
  ::posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    reason = std::string("cannot start xdg-open: ") + std::strerror(spawned);
    return false;
  }
  // The opener hands the address on and exits; its status says whether a
  // browser could be started.
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return true;  // reaped elsewhere: nothing to learn
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
  reason = WIFEXITED(status) ? "xdg-open failed with exit code " + std::to_string(WEXITSTATUS(status))
                             : "xdg-open ended by signal " + std::to_string(WTERMSIG(status));
  return false;
}

const char* OSShortName() { return "Linux"; }
const char* OSName() { return "Linux"; }

}  // namespace platform
