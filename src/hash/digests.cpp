/*
 * Computes MD5, SHA-1 and SHA-256 digests through one routine: the public functions only choose
 * the algorithm, and the file forms open the file and start at position 0. The routine feeds the
 * shared block loop into a digest context, then fills the result record with the size, the hex
 * text in both cases, the time and the speed.
 */
#include "hash/digests.h"

#include "hash/block_reader.h"
#include "hash/hash_file_stream.h"
#include "hash/hex_text.h"
#include "platform/digest.h"
#include "support/time_logger.h"

namespace {

using platform::DigestAlgorithm;

bool GetStreamDigest(DigestAlgorithm algorithm, TM_Stream& stream, THashResultRec& result,
                     std::int64_t startPos, THashProgressFunc onProgress) {
  // The time covers setting up the algorithm through making the text.
  TClassTimeLogger timer;
  timer.StartLog();
  // Cleared first, so that an early return leaves no digest from a previous call in the record.
  result = THashResultRec{};
  platform::DigestContext context(algorithm);
  const TBlockReadResult read = ReadStreamBlocks<DIGEST_BUFFER_SIZE>(
      stream, startPos, onProgress,
      [&context](const std::uint8_t* data, std::size_t size) { context.Update(data, size); });
  // Stays in place when the callback stops the pass: the reported size less the start position,
  // not the bytes read.
  result.StreamSize = read.Total;
  if (!read.Completed) return false;
  result.StreamSize = read.Done;  // what was covered, whatever size was reported
  std::uint8_t digest[platform::kMaxDigestLength];
  if (!context.Finish(digest)) return false;
  result.HashLower = DigestToHex(digest, platform::DigestLength(algorithm));
  result.HashUpper = HexToUpper(result.HashLower);
  timer.EndLog();
  result.ElapsedMs = static_cast<std::uint32_t>(timer.ElapsedTimeMs());
  const double seconds = result.ElapsedMs / 1000.0;
  // A very short run can count as 0 ms; the speed then keeps its reset value instead of being
  // divided by zero. For example, 52428800 bytes in 250 ms give 50 / 0.25 = 200.
  if (seconds > 0)
    result.SpeedMBps = static_cast<float>(result.StreamSize / 1024.0 / 1024.0 / seconds);
  return true;
}

bool GetFileDigest(DigestAlgorithm algorithm, const std::string& fileName, THashResultRec& result,
                   THashProgressFunc onProgress) {
  // Opened before the timer starts, so opening is not in ElapsedMs; if it throws, result is still
  // untouched.
  THashFileStream stream(fileName);
  return GetStreamDigest(algorithm, stream, result, 0, onProgress);
}

}  // namespace

// False means that the callback stopped the pass or the digest could not be finished; a failed
// read raises EStreamError instead.
bool GetStreamMd5(TM_Stream& stream, THashResultRec& result, std::int64_t startPos,
                  THashProgressFunc onProgress) {
  return GetStreamDigest(DigestAlgorithm::Md5, stream, result, startPos, onProgress);
}

bool GetStreamSha1(TM_Stream& stream, THashResultRec& result, std::int64_t startPos,
                   THashProgressFunc onProgress) {
  return GetStreamDigest(DigestAlgorithm::Sha1, stream, result, startPos, onProgress);
}

bool GetStreamSha256(TM_Stream& stream, THashResultRec& result, std::int64_t startPos,
                     THashProgressFunc onProgress) {
  return GetStreamDigest(DigestAlgorithm::Sha256, stream, result, startPos, onProgress);
}

bool GetFileMd5(const std::string& fileName, THashResultRec& result, THashProgressFunc onProgress) {
  return GetFileDigest(DigestAlgorithm::Md5, fileName, result, onProgress);
}

bool GetFileSha1(const std::string& fileName, THashResultRec& result,
                 THashProgressFunc onProgress) {
  return GetFileDigest(DigestAlgorithm::Sha1, fileName, result, onProgress);
}

bool GetFileSha256(const std::string& fileName, THashResultRec& result,
                   THashProgressFunc onProgress) {
  return GetFileDigest(DigestAlgorithm::Sha256, fileName, result, onProgress);
}
