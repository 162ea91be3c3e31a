#include "hash/hash_file_stream.h"

#include "hash/stream_errors.h"
#include "platform/file_io.h"

namespace {

const std::string& RegularFileName(const std::string& fileName) {
  if (!platform::NameIsRegularFile(fileName)) throw EFOpenError(OpenErrorText(fileName));
  return fileName;
}

}  // namespace

THashFileStream::THashFileStream(const std::string& fileName)
    : TM_FileStream(RegularFileName(fileName), fmOpenRead | fmShareDenyNone) {
  if (!platform::FileIsRegular(Handle())) throw EFOpenError(OpenErrorText(fileName));
}
