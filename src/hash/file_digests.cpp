#include "hash/file_digests.h"

#include <exception>
#include <optional>
#include <utility>
#include <tuple>
#include <vector>

#include "hash/hash_file_stream.h"
#include "hash/hash_types.h"
#include "hash/hex_text.h"
#include "hash/stream_errors.h"
#include "platform/crc32.h"
#include "platform/digest.h"

namespace {

using platform::DigestAlgorithm;
using platform::DigestContext;

bool FinishToHex(std::optional<DigestContext>& context, std::string& hex, std::string& reason) {
  if (!context) return false;
  std::uint8_t digest[platform::kMaxDigestLength];
  if (!context->Finish(digest)) {
    reason = context->Reason();
    return false;
  }
  hex = HexToUpper(DigestToHex(digest, platform::DigestLength(context->Algorithm())));
  return true;
}

// Every requested value failed, for the one reason the file gave.
TFileDigests AllFailed(bool crc32, bool md5, bool sha1, bool sha256, const std::string& reason) {
  TFileDigests out;
  for (auto [wanted, text] : {std::pair{crc32, &out.Crc32Reason}, std::pair{md5, &out.Md5Reason},
                              std::pair{sha1, &out.Sha1Reason},
                              std::pair{sha256, &out.Sha256Reason}})
    if (wanted) *text = reason;
  return out;
}

TBlockConsumer Feeding(DigestContext& context) {
  return [&context](const std::uint8_t* data, std::size_t size) { context.Update(data, size); };
}

}  // namespace

TFileDigests GetFileDigests(const std::string& fileName, bool crc32, bool md5, bool sha1,
                            bool sha256, const TDigestPassOptions& options) {
  TFileDigests out;
  if (!crc32 && !md5 && !sha1 && !sha256) return out;
  try {
    THashFileStream stream(fileName);
    std::uint32_t crc = 0;
    std::optional<DigestContext> md5Context, sha1Context, sha256Context;
    std::vector<DigestContext*> digests;
    for (auto [wanted, context, algorithm] :
         {std::tuple{md5, &md5Context, DigestAlgorithm::Md5},
          std::tuple{sha1, &sha1Context, DigestAlgorithm::Sha1},
          std::tuple{sha256, &sha256Context, DigestAlgorithm::Sha256}}) {
      if (wanted) digests.push_back(&context->emplace(algorithm));
    }

    // Side by side, the reading thread keeps the CRC (it is quick) and each
    // digest gets a thread; otherwise every value is fed from each block in
    // turn. The CRC alone reads in its own larger blocks.
    const bool sideBySide = options.SideBySide && digests.size() >= 2 &&
                            stream.GetSize() >= kSideBySideMinSize;
    std::vector<TBlockConsumer> helpers;
    TBlockConsumer onReader;
    if (sideBySide) {
      for (DigestContext* context : digests) helpers.push_back(Feeding(*context));
      if (crc32)
        onReader = [&crc](const std::uint8_t* data, std::size_t size) {
          crc = platform::Crc32Update(crc, data, size);
        };
    } else {
      onReader = [&](const std::uint8_t* data, std::size_t size) {
        if (crc32) crc = platform::Crc32Update(crc, data, size);
        for (DigestContext* context : digests) context->Update(data, size);
      };
    }
    const std::size_t blockSize = digests.empty() ? CRC32_BUFFER_SIZE : DIGEST_BUFFER_SIZE;
    if (!ReadBlocksOnce(stream, blockSize, onReader, helpers, options.Control))
      return TFileDigests{};
    out.Crc32Ok = crc32;
    out.Crc32 = crc;
    out.Md5Ok = FinishToHex(md5Context, out.Md5, out.Md5Reason);
    out.Sha1Ok = FinishToHex(sha1Context, out.Sha1, out.Sha1Reason);
    out.Sha256Ok = FinishToHex(sha256Context, out.Sha256, out.Sha256Reason);
  } catch (const EStreamError& e) {
    // Unreadable, or not an ordinary file: nothing is valid.
    return AllFailed(crc32, md5, sha1, sha256, e.Reason().empty() ? e.Message() : e.Reason());
  } catch (const std::exception& e) {
    // A helper thread that could not start, memory: nothing is valid either.
    return AllFailed(crc32, md5, sha1, sha256, e.what());
  } catch (...) {
    return AllFailed(crc32, md5, sha1, sha256, "unknown error");
  }
  return out;
}
