#pragma once
// The system's own text for an errno value, for messages; safe on any thread.
#include <cstring>
#include <string>

namespace platform::posix {

inline std::string ErrorText(int error) {
  char buffer[256];
  // The GNU variant: the text may or may not be in the buffer.
  return std::string(strerror_r(error, buffer, sizeof buffer));
}

}  // namespace platform::posix
