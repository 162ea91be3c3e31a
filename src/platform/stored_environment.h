#pragma once
// The environment values the system keeps for the processes it starts:
// on Windows the registry's system values (HKLM, the key
// SYSTEM\CurrentControlSet\Control\Session Manager\Environment) and user
// values (HKCU\Environment); Linux keeps none. For --path-check's account of where each PATH piece comes from.
//
// Threads: every function may be called from any thread.
#include <string>
#include <string_view>

namespace platform {

enum class EnvironmentStore : int { kSystem, kUser };

struct StoredEnvValue {
  bool Present = false;
  bool Expandable = false;  // REG_EXPAND_SZ; false for REG_SZ, whose %VAR% stays as written
  std::string Raw;          // as stored, nothing expanded
};

// Whether the system keeps such values at all: true on Windows.
bool HasStoredEnvironment();

// The value name holds in store, read without expanding it (RegGetValueW
// with RRF_NOEXPAND); not Present when there is none (always on Linux).
StoredEnvValue ReadStoredEnvValue(EnvironmentStore store, std::string_view name);

// text with each %NAME% replaced as the system replaces it for a new
// process (ExpandEnvironmentStringsW); Linux: text as it is.
std::string ExpandEnvironmentText(std::string_view text);

}  // namespace platform
