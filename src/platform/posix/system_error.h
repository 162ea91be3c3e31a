#pragma once
// The system's own text for an errno value, for messages. Linux-only; used by
// the implementations in this folder.
#include <string>

namespace platform::posix {

// strerror_r's text for error ("Permission denied"); thread-safe.
std::string SystemErrorText(int error);

// Puts SystemErrorText(error) into reason when one is asked for.
inline void SetReason(std::string* reason, int error) {
  if (reason != nullptr) *reason = SystemErrorText(error);
}

}  // namespace platform::posix
