#pragma once
// Every checksum and digest the listing asks for, from one pass over the file:
// each block read feeds all requested algorithms, so a file is read once
// however many columns are shown.
#include <cstdint>
#include <string>

#include "hash/block_pass.h"

struct TFileDigests {
  // Each Ok flag is false when that value could not be computed (the file
  // cannot be opened, is not a regular file, a read failed, or the digest
  // library failed); a CRC of 0 with Crc32Ok set is the real checksum of,
  // e.g., an empty file. The values are those of every byte read up to the
  // end of the data, whatever size the system reported.
  bool Crc32Ok = false;
  std::uint32_t Crc32 = 0;
  bool Md5Ok = false;
  std::string Md5;  // upper-case hexadecimal when ok
  bool Sha1Ok = false;
  std::string Sha1;
  bool Sha256Ok = false;
  std::string Sha256;
  // Why each requested value that is not Ok failed, in the system's words
  // ("Permission denied") or the digest library's; empty otherwise.
  std::string Crc32Reason, Md5Reason, Sha1Reason, Sha256Reason;
};

// How one file's pass runs: with SideBySide, two or more of MD5, SHA-1 and
// SHA-256 of a file that reports at least kSideBySideMinSize bytes each run on
// a thread of their own, fed the blocks of the one read pass (a file that
// reports less, 0 as kernel files do, is read on the calling thread; either
// way to the end of its data). Control can stop the pass (nothing is then
// valid) and sees every block read.
struct TDigestPassOptions {
  bool SideBySide = false;
  TBlockPassControl Control;
};
inline constexpr std::int64_t kSideBySideMinSize = 4 * 1024 * 1024;

// Computes the requested values of one file; never raises. Values not asked
// for stay unset (Ok false, empty text). May be called from any thread.
TFileDigests GetFileDigests(const std::string& fileName, bool crc32, bool md5, bool sha1,
                            bool sha256, const TDigestPassOptions& options = {});
