#pragma once
// The report of a check (--check), for the one thread that writes: a verdict
// per named file on DataOutput() in the words of sha256sum -c ("<name>: OK",
// "<name>: FAILED", "<name>: FAILED open or read", the reason of the last on
// Output()), what changed since a baseline, and after each checksum file its
// closing warnings on Output() ("dirscry: WARNING: 1 computed checksum did
// NOT match"). A name holding a line break is shown escaped, the line then
// beginning with "\" (checksums::NameForVerdict). With --json every verdict and
// change is a "check" record and a summary record closes the run.
#include <cstdint>
#include <string>

#include "checksums/baseline_changes.h"
#include "checksums/checksum_list.h"
#include "checksums/verify.h"

struct TCheckCounts {
  std::int64_t Files = 0;        // verdicts given
  std::int64_t Ok = 0;
  std::int64_t Failed = 0;       // files with a digest that did not match
  std::int64_t Mismatches = 0;   // the digests that did not match
  std::int64_t Unreadable = 0;
  std::int64_t Improper = 0;     // lines in no known format
  std::int64_t New = 0;          // baselines: files new since
  std::int64_t Gone = 0;         //   gone since
  std::int64_t Winners = 0;      //   names that now run another file
};

class TCheckWriter {
 public:
  // Json: "check" records instead of lines. Quiet (-q): no verdict for a
  // file that verified.
  TCheckWriter(bool Json, bool Quiet);

  // The checksum file whose verdicts follow, as given ("-": standard input).
  void BeginFile(const std::string& Source);
  void Verdict(const checksums::CheckItem& Item, const checksums::CheckResult& Result);
  // A baseline's changes, in the order of CompareListings: new, gone, winners.
  void Changes(const checksums::BaselineChanges& Changes);
  // The end of the checksum file: its warnings, each only when it applies.
  void EndFile(std::int64_t ImproperLines);

  // --json: the summary record ("files", "errors", "elapsed_ms" and every
  // count; the global timer stops here).
  void WriteSummary(std::int32_t Errors);

  const TCheckCounts& Totals() const { return totals_; }
  // Whether every named file verified (the exit code 0 of sha256sum -c).
  bool AllVerified() const { return totals_.Failed == 0 && totals_.Unreadable == 0; }

 private:
  void Line(const std::string& text);

  bool json_;
  bool quiet_;
  bool safeData_;      // standard output is a terminal
  bool safeMessages_;  // the messages reach a terminal
  std::string source_;
  TCheckCounts totals_;
  TCheckCounts file_;  // of the checksum file being read
};
