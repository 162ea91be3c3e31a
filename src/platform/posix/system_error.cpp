#include "platform/posix/system_error.h"

#include <string.h>

namespace platform::posix {

std::string SystemErrorText(int error) {
  char buffer[256];
  // The GNU variant: the text may or may not be in the buffer.
  return std::string(strerror_r(error, buffer, sizeof buffer));
}

}  // namespace platform::posix
