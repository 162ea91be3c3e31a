#include "hash/file_stream.h"

#include "hash/stream_errors.h"

namespace {

// Sharing field (bits 4-7) to what others may do; false for undefined values.
bool ShareFromMode(std::uint16_t mode, unsigned& share) {
  switch ((mode >> 4) & 0xF) {
    case 0:
    case 1:
      share = platform::kShareNone;
      return true;
    case 2:
      share = platform::kShareRead;
      return true;
    case 3:
      share = platform::kShareWrite;
      return true;
    case 4:
      share = platform::kShareRead | platform::kShareWrite;
      return true;
    default:
      return false;
  }
}

// Access field (bits 0-1); false for the undefined value 3.
bool AccessFromMode(std::uint16_t mode, unsigned& access) {
  switch (mode & 3) {
    case 0:
      access = platform::kAccessRead;
      return true;
    case 1:
      access = platform::kAccessWrite;
      return true;
    case 2:
      access = platform::kAccessRead | platform::kAccessWrite;
      return true;
    default:
      return false;
  }
}

platform::FileHandle OpenByMode(const std::string& fileName, std::uint16_t mode) {
  unsigned share = 0;
  if (!ShareFromMode(mode, share)) return platform::kInvalidFileHandle;
  if (mode & 0xFF00) return platform::FileCreate(fileName, share);
  unsigned access = 0;
  if (!AccessFromMode(mode, access)) return platform::kInvalidFileHandle;
  return platform::FileOpen(fileName, access, share);
}

}  // namespace

std::string OpenErrorText(const std::string& fileName) {
  return "Unable to open file \"" + fileName + "\"";
}

std::string CreateErrorText(const std::string& fileName) {
  return "Unable to create file \"" + fileName + "\"";
}

TM_FileStream::TM_FileStream(const std::string& fileName, std::uint16_t mode)
    : TM_HandleStream(OpenByMode(fileName, mode)), FileName_(fileName) {
  if (Handle_ != platform::kInvalidFileHandle) return;
  if (mode == fmCreate) throw EFCreateError(CreateErrorText(fileName));
  throw EFOpenError(OpenErrorText(fileName));
}

TM_FileStream::~TM_FileStream() { platform::FileClose(Handle_); }
