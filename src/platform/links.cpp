// The portable part of links.h: reading a file's first bytes goes through
// file_io.h on both targets.
#include "platform/links.h"

#include "platform/file_io.h"

namespace platform {

bool ReadFirstBytes(const std::string& name, std::size_t count, std::string& bytes,
                    std::string& reason) {
  const FileHandle handle = FileOpen(name, kAccessRead, kShareRead | kShareWrite, &reason);
  if (handle == kInvalidFileHandle) return false;
  bool ok = FileIsRegular(handle, &reason);
  if (ok) {
    bytes.assign(count, '\0');
    std::size_t got = 0;
    while (got < count) {
      const std::int64_t n = FileRead(handle, bytes.data() + got, count - got, &reason);
      if (n < 0) ok = false;
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
  }
  FileClose(handle);
  return ok;
}

}  // namespace platform
