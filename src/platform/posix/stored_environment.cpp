/*
 * The answers are constants: a default StoredEnvValue has Present false, and %NAME% stays as
 * written.
 */
#include "platform/stored_environment.h"

namespace platform {

bool HasStoredEnvironment() { return false; }

StoredEnvValue ReadStoredEnvValue(EnvironmentStore, std::string_view) { return {}; }

std::string ExpandEnvironmentText(std::string_view text) { return std::string(text); }

}  // namespace platform
