#pragma once
// The status line on standard error while a run reads file data: files and
// bytes done of their totals (when known), the rate and the time left. Shown only when
// standard error is a terminal and standard output is not (the listing goes
// to a file or pipe), and only once the run has lasted half a second;
// redrawn at most ten times a second and erased at the end.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

namespace report {

class ProgressLine {
 public:
  // Write receives the bytes for standard error; Now gives milliseconds.
  ProgressLine(bool enabled, std::int64_t totalFiles, std::int64_t totalBytes,
               std::function<void(const std::string&)> write, std::function<std::int64_t()> now);
  ~ProgressLine();
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  // Whether the line is to be shown in this run (see the top of this file).
  static bool WantedFor(bool readsFileData, bool stdOutIsTerminal, bool stdErrIsTerminal);

  // Writing thread: the totals, once they are known (negative: unknown).
  void SetTotals(std::int64_t totalFiles, std::int64_t totalBytes) {
    totalFiles_ = totalFiles;
    totalBytes_ = totalBytes;
  }

  // Any thread: bytes of file data read.
  void AddBytes(std::int64_t bytes) { bytes_.fetch_add(bytes, std::memory_order_relaxed); }
  // Writing thread: one more file written; its size counts as read when no
  // block of it was reported (a version block reads only a little of a file).
  void FileDone(std::int64_t sizeIfUncounted);
  // Writing thread: redraws the line when it is due.
  void Tick();
  // Writing thread: removes the line, when one is shown.
  void Erase();

  // The text of the line for the given figures (no line break). Negative
  // totals are unknown (a listing that streams): the line then tells what is
  // done, without "of" and the time left.
  static std::string Text(std::int64_t files, std::int64_t totalFiles, std::int64_t bytes,
                          std::int64_t totalBytes, std::int64_t elapsedMs);

 private:
  bool enabled_;
  std::int64_t totalFiles_, totalBytes_;
  std::function<void(const std::string&)> write_;
  std::function<std::int64_t()> now_;
  std::int64_t start_;
  std::int64_t lastDraw_ = -1;
  std::size_t shownWidth_ = 0;
  std::int64_t files_ = 0;
  std::atomic<std::int64_t> bytes_{0};
};

}  // namespace report
