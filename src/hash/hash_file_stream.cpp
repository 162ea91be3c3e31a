/*
 * Opens a file for hashing, checking that it is regular both by name and by handle.
 */
#include "hash/hash_file_stream.h"

#include <utility>

#include "hash/stream_errors.h"
#include "platform/file_io.h"

namespace {

const std::string& RegularFileName(const std::string& fileName) {
  std::string reason;
  if (!platform::NameIsRegularFile(fileName, &reason))
    throw EFOpenError(OpenErrorText(fileName), std::move(reason));
  return fileName;
}

}  // namespace

// RegularFileName runs while the base's arguments are evaluated, hence before the open. If the
// body throws, the finished base is destroyed and closes the handle.
THashFileStream::THashFileStream(const std::string& fileName)
    : TM_FileStream(RegularFileName(fileName), fmOpenRead | fmShareDenyNone | fmSequentialScan) {
  std::string reason;
  if (!platform::FileIsRegular(Handle(), &reason))
    throw EFOpenError(OpenErrorText(fileName), std::move(reason));
}
