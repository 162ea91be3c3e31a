#pragma once
// Where each piece of the process's PATH comes from: the system PATH, the
// user PATH (Windows keeps both in the registry; the system joins them for a
// new process) or this process alone, and what is wrong with the stored
// values themselves. For --path-check; Linux keeps no such values.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "pathenv/path_check.h"
#include "platform/stored_environment.h"

namespace pathenv {

struct PathOrigins {
  // Per piece of the process's PATH, in order: "from-system", "from-user" or
  // "process-only" (notes), "in-both" (a warning: the system and the user
  // PATH both hold it), "unexpanded" (a warning: the piece still holds %…%).
  // The origin notes only when some piece comes from a stored value; when
  // none does, the process set PATH itself and the marks would say nothing.
  std::vector<std::vector<PathIssue>> PieceIssues;
  // Whether some piece comes from a stored value: then every piece has its
  // origin note.
  bool AnyStored = false;
  // About the stored values: "reg-sz-unexpanded" (a REG_SZ value holding
  // %…%, which the system never expands) and "too-long" (longer than 2,047
  // characters, which some tools cut), both warnings, the system PATH first.
  std::vector<PathIssue> ValueIssues;
};

// expand replaces %NAME% as the system does for a REG_EXPAND_SZ value
// (platform::ExpandEnvironmentText; a test passes its own).
PathOrigins TracePathOrigins(const std::vector<std::string>& pieces,
                             const platform::StoredEnvValue& system,
                             const platform::StoredEnvValue& user,
                             const std::function<std::string(std::string_view)>& expand);

}  // namespace pathenv
