#include "hash/file_stream.h"

#include <iterator>
#include <utility>

#include "hash/stream_errors.h"

namespace {

// What others may do, by the sharing field (bits 4-7); higher values are undefined.
constexpr unsigned kShareByField[] = {
    platform::kShareNone,                          // compatibility
    platform::kShareNone,                          // exclusive
    platform::kShareRead,                          // deny write
    platform::kShareWrite,                         // deny read
    platform::kShareRead | platform::kShareWrite,  // deny none
};
// The access, by the access field (bits 0-1); 3 is undefined.
constexpr unsigned kAccessByField[] = {
    platform::kAccessRead,
    platform::kAccessWrite,
    platform::kAccessRead | platform::kAccessWrite,
};

// The handle, or kInvalidFileHandle with the reason (the system's, or that
// the mode asks for what does not exist).
platform::FileHandle OpenByMode(const std::string& fileName, std::uint16_t mode,
                                std::string& reason) {
  const unsigned shareField = (mode >> 4) & 0xF;
  const unsigned accessField = mode & 3;
  reason = "No such open mode";
  if (shareField >= std::size(kShareByField)) return platform::kInvalidFileHandle;
  const unsigned share = kShareByField[shareField];
  if (mode & 0xFF00) return platform::FileCreate(fileName, share, &reason);
  if (accessField >= std::size(kAccessByField)) return platform::kInvalidFileHandle;
  const unsigned hint = (mode & fmSequentialScan) ? unsigned{platform::kAccessSequential} : 0u;
  return platform::FileOpen(fileName, kAccessByField[accessField] | hint, share, &reason);
}

}  // namespace

std::string OpenErrorText(const std::string& fileName) {
  return "Unable to open file \"" + fileName + "\"";
}

std::string CreateErrorText(const std::string& fileName) {
  return "Unable to create file \"" + fileName + "\"";
}

TM_FileStream::TM_FileStream(const std::string& fileName, std::uint16_t mode)
    : TM_FileStream(fileName, mode, std::string()) {}

TM_FileStream::TM_FileStream(const std::string& fileName, std::uint16_t mode, std::string reason)
    : TM_HandleStream(OpenByMode(fileName, mode, reason)), FileName_(fileName) {
  if (Handle_ != platform::kInvalidFileHandle) return;
  if (mode == fmCreate) throw EFCreateError(CreateErrorText(fileName), std::move(reason));
  throw EFOpenError(OpenErrorText(fileName), std::move(reason));
}

TM_FileStream::~TM_FileStream() { platform::FileClose(Handle_); }
