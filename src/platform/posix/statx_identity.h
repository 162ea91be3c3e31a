#pragma once
// The file identity a statx answer holds: device and inode.
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <optional>

#include "platform/file_identity.h"

namespace platform::posix {

// Nothing when the answer holds no inode number.
inline std::optional<FileIdentity> IdentityFrom(const struct statx& st) {
  if (!(st.stx_mask & STATX_INO)) return std::nullopt;
  FileIdentity id;
  id.Volume = makedev(st.stx_dev_major, st.stx_dev_minor);
  id.Index = st.stx_ino;
  return id;
}

}  // namespace platform::posix
