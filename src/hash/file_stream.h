#pragma once
// A stream over a file it opens by name and closes when released.
#include <cstdint>
#include <string>

#include "hash/handle_stream.h"

// Open modes. Below 256: bits 0-1 the access, bit 2 a read-ahead hint, bits 4-7 what others may do
// meanwhile. fmCreate creates the file, or empties it, for reading and writing.
enum : std::uint16_t {
  fmOpenRead = 0x0000,
  fmOpenWrite = 0x0001,
  fmOpenReadWrite = 0x0002,
  fmShareCompat = 0x0000,
  fmShareExclusive = 0x0010,
  fmShareDenyWrite = 0x0020,
  fmShareDenyRead = 0x0030,
  fmShareDenyNone = 0x0040,
  // With fmOpenRead: the data is read once from start to end, so the system
  // may read further ahead (platform::kAccessSequential).
  fmSequentialScan = 0x0004,
  fmCreate = 0xFF00,
};

class TM_FileStream : public TM_HandleStream {
 public:
  // Raises EFCreateError (mode fmCreate) or EFOpenError when the file cannot be
  // opened, or when the mode asks for an access or sharing that does not
  // exist; the error's Reason says which, in the system's words when it refused.
  TM_FileStream(const std::string& fileName, std::uint16_t mode);
  ~TM_FileStream() override;

  const char* ClassName() const override { return "TM_FileStream"; }
  const std::string& FileName() const { return FileName_; }

 private:
  // The reason is filled while the handle is opened, before the body runs.
  TM_FileStream(const std::string& fileName, std::uint16_t mode, std::string reason);

  std::string FileName_;
};

// The texts of the two open errors, filled with the file name.
std::string OpenErrorText(const std::string& fileName);
std::string CreateErrorText(const std::string& fileName);
