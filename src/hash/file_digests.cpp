#include "hash/file_digests.h"

#include <optional>

#include "hash/block_reader.h"
#include "hash/hash_file_stream.h"
#include "hash/hex_text.h"
#include "platform/crc32.h"
#include "platform/digest.h"

namespace {

using platform::DigestAlgorithm;
using platform::DigestContext;

// The running state of every requested value of one file.
struct TRunningDigests {
  bool Crc32 = false;
  std::uint32_t Crc = 0;
  std::optional<DigestContext> Md5, Sha1, Sha256;

  void Consume(const std::uint8_t* data, std::size_t size) {
    if (Crc32) Crc = platform::Crc32Update(Crc, data, size);
    if (Md5) Md5->Update(data, size);
    if (Sha1) Sha1->Update(data, size);
    if (Sha256) Sha256->Update(data, size);
  }
};

bool FinishToHex(std::optional<DigestContext>& context, std::string& hex) {
  if (!context) return false;
  std::uint8_t digest[platform::kMaxDigestLength];
  if (!context->Finish(digest)) return false;
  hex = HexToUpper(DigestToHex(digest, platform::DigestLength(context->Algorithm())));
  return true;
}

}  // namespace

TFileDigests GetFileDigests(const std::string& fileName, bool crc32, bool md5, bool sha1,
                            bool sha256) {
  TFileDigests out;
  if (!crc32 && !md5 && !sha1 && !sha256) return out;
  try {
    THashFileStream stream(fileName);
    TRunningDigests running;
    running.Crc32 = crc32;
    if (md5) running.Md5.emplace(DigestAlgorithm::Md5);
    if (sha1) running.Sha1.emplace(DigestAlgorithm::Sha1);
    if (sha256) running.Sha256.emplace(DigestAlgorithm::Sha256);
    auto consume = [&running](const std::uint8_t* data, std::size_t size) {
      running.Consume(data, size);
    };
    // The CRC alone reads in its own larger blocks; with any digest the
    // digests' block size serves all.
    if (md5 || sha1 || sha256)
      ReadStreamBlocks<DIGEST_BUFFER_SIZE>(stream, 0, nullptr, consume);
    else
      ReadStreamBlocks<CRC32_BUFFER_SIZE>(stream, 0, nullptr, consume);
    out.Crc32Ok = crc32;
    out.Crc32 = running.Crc;
    out.Md5Ok = FinishToHex(running.Md5, out.Md5);
    out.Sha1Ok = FinishToHex(running.Sha1, out.Sha1);
    out.Sha256Ok = FinishToHex(running.Sha256, out.Sha256);
  } catch (...) {
    // Unreadable, not an ordinary file, or changed while read: nothing is valid.
    return TFileDigests{};
  }
  return out;
}
