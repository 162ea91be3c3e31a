// File identity on Linux: the device and inode numbers statx reports for the
// target of a name.
#include "platform/file_identity.h"

#include <fcntl.h>
#include <sys/stat.h>

#include "platform/posix/path_at.h"
#include "platform/posix/statx_identity.h"
#include "platform/usable_name.h"

namespace platform {

std::optional<FileIdentity> GetFileIdentity(const std::string& name) {
  if (!UsableName(name)) return std::nullopt;
  struct statx st {};
  const posix::PathAt at(name);
  if (!at.Ok() || statx(at.Dir(), at.Name(), AT_STATX_SYNC_AS_STAT, STATX_INO, &st) != 0)
    return std::nullopt;
  return posix::IdentityFrom(st);
}

}  // namespace platform
