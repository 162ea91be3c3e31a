#pragma once
// Verifying the files a checksum list names: each file read once for all the
// digests its lines give (the listing's per-file work, records/file_record.h),
// on up to the given threads, the outcomes handed over in list order.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "checksums/checksum_list.h"
#include "hash/file_digests.h"

namespace checksums {

enum class Verdict : std::int32_t {
  kOk,          // every digest matched (or, with none to match, the file can be read)
  kFailed,      // a digest did not match
  kUnreadable,  // the file could not be opened or read to its end
};

struct CheckResult {
  Verdict Outcome = Verdict::kOk;
  // Per expected digest, in its order: the file's own, "" where none was
  // computed (an unreadable file).
  std::vector<std::string> Actual;
  std::int32_t Mismatches = 0;  // the expected digests the file did not match
  std::string Reason;           // kUnreadable: why, in the system's words
};

// The digest of that algorithm among digests in lower-case hex; "" when it
// was not computed.
std::string ComputedHex(const TFileDigests& digests, Algorithm algorithm);

// The outcome for one item; never raises for a file that cannot be read.
// sideBySide lets the digests of one large file run on threads of their own.
CheckResult VerifyItem(const CheckItem& item, bool sideBySide = false);

// VerifyItem for every item on up to threads threads, each result passed to
// consume(i, result) on the calling thread in order of i as soon as it and
// those before it are done. When stop (may be null) becomes true no further
// item is started or consumed and it returns false; true when every item was.
bool VerifyInOrder(const std::vector<CheckItem>& items, unsigned threads,
                   const std::atomic<bool>* stop,
                   const std::function<void(std::size_t, const CheckResult&)>& consume);

}  // namespace checksums
