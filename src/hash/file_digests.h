#pragma once
// Every checksum and digest the listing asks for, from one pass over the file:
// each block read feeds all requested algorithms, so a file is read once
// however many columns are shown.
#include <cstdint>
#include <string>

#include "hash/block_pass.h"

struct TFileDigests {
  // Each Ok flag is false when that value could not be computed (the file
  // cannot be opened, is not a regular file, or could not be read to its end);
  // a CRC of 0 with Crc32Ok set is the real checksum of, e.g., an empty file.
  bool Crc32Ok = false;
  std::uint32_t Crc32 = 0;
  bool Md5Ok = false;
  std::string Md5;  // upper-case hexadecimal when ok
  bool Sha1Ok = false;
  std::string Sha1;
  bool Sha256Ok = false;
  std::string Sha256;
};

// How one file's pass runs: with SideBySide, two or more of MD5, SHA-1 and
// SHA-256 of a file of at least kSideBySideMinSize bytes each run on a thread
// of their own, fed the blocks of the one read pass. Control can stop the
// pass (nothing is then valid) and sees every block read.
struct TDigestPassOptions {
  bool SideBySide = false;
  TBlockPassControl Control;
};
inline constexpr std::int64_t kSideBySideMinSize = 4 * 1024 * 1024;

// Computes the requested values of one file; never raises. Values not asked
// for stay unset (Ok false, empty text). May be called from any thread.
TFileDigests GetFileDigests(const std::string& fileName, bool crc32, bool md5, bool sha1,
                            bool sha256, const TDigestPassOptions& options = {});
