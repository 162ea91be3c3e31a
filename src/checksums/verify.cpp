#include "checksums/verify.h"

#include <algorithm>

#include "platform/whole_file.h"
#include "records/file_record.h"
#include "console/output.h"
#include "support/parallel_work.h"
#include "text/ascii.h"

namespace checksums {

namespace {

// The most items one thread takes at once: a checksum file names many small
// files more often than a few large ones, and their sizes are not known
// before they are opened. Few meetings at the window's lock, and a window as
// long as the list (a result is small beside its item, which is in memory
// already), keep the threads from waiting for each other: on a busy machine
// a thread that waits gets the processor back late.
constexpr std::size_t kMostPerClaim = 64;
constexpr std::size_t kLeastWindowPerThread = 64;

records::FileRecordRequest RequestFor(const CheckItem& item) {
  records::FileRecordRequest request;
  for (const ExpectedDigest& digest : item.Expected) {
    switch (digest.Algo) {
      case Algorithm::kCrc32: request.Columns.CalcCrc32 = true; break;
      case Algorithm::kMd5: request.Columns.CalcMd5 = true; break;
      case Algorithm::kSha1: request.Columns.CalcSha1 = true; break;
      case Algorithm::kSha256: request.Columns.CalcSha2 = true; break;
    }
  }
  return request;
}

CheckResult Unreadable(const std::string& name) {
  CheckResult result;
  result.Outcome = Verdict::kUnreadable;
  result.Reason = platform::FileReadProblem(name);
  // Opened and regular, yet not hashed: a read that failed on the way, or no
  // digest library to compute it with.
  if (result.Reason.empty()) result.Reason = "the file could not be read to its end";
  return result;
}

}  // namespace

std::string ComputedHex(const TFileDigests& d, Algorithm algorithm) {
  std::string hex;
  switch (algorithm) {
    case Algorithm::kCrc32:
      if (d.Crc32Ok) {
        static constexpr char kDigits[] = "0123456789abcdef";
        for (int shift = 28; shift >= 0; shift -= 4) hex += kDigits[(d.Crc32 >> shift) & 0xF];
      }
      return hex;
    case Algorithm::kMd5: hex = d.Md5Ok ? d.Md5 : ""; break;
    case Algorithm::kSha1: hex = d.Sha1Ok ? d.Sha1 : ""; break;
    case Algorithm::kSha256: hex = d.Sha256Ok ? d.Sha256 : ""; break;
  }
  for (char& c : hex) c = AsciiLower(c);
  return hex;
}

CheckResult VerifyItem(const CheckItem& item, bool sideBySide) {
  TFileExtInfo info;
  info.FileName = std::string(item.Name);
  if (item.Expected.empty()) {
    const std::string problem = platform::FileReadProblem(info.FileName);
    return problem.empty() ? CheckResult{} : Unreadable(info.FileName);
  }
  TDigestPassOptions pass;
  pass.SideBySide = sideBySide;
  const records::FileRecord record = ComputeFileRecord(info, RequestFor(item), pass);
  CheckResult result;
  for (const ExpectedDigest& digest : item.Expected) {
    std::string actual = ComputedHex(record.Digests, digest.Algo);
    if (actual.empty()) return Unreadable(info.FileName);
    if (actual != digest.Hex) ++result.Mismatches;
    result.Actual.push_back(std::move(actual));
  }
  if (result.Mismatches > 0) result.Outcome = Verdict::kFailed;
  return result;
}

bool VerifyInOrder(const std::vector<CheckItem>& items, unsigned threads,
                   const std::atomic<bool>* stop,
                   const std::function<void(std::size_t, const CheckResult&)>& consume) {
  threads = std::max(threads, 1u);
  // Claims shrink for a short list, so that a few large files still spread
  // over every thread.
  const std::size_t perClaim =
      std::clamp<std::size_t>(items.size() / (threads * 8), 1, kMostPerClaim);
  // The verdicts done leave before the consumer waits for the next.
  TWaitHooks wait;
  wait.Waiting = &FlushOutputForWait;
  return RunInOrder<CheckResult>(
      items.size(), threads, std::max(items.size(), kLeastWindowPerThread * threads),
      [&](std::size_t i) { return VerifyItem(items[i], threads > 1); },
      [&](std::size_t i, const CheckResult& result) { consume(i, result); }, stop, wait,
      [perClaim](std::size_t) { return perClaim; });
}

}  // namespace checksums
