/*
 * Keeps a single status line up to date by rewriting it in place with a carriage return. Counts
 * arrive through FileDone and AddBytes, and Tick turns them into text when enough time has passed.
 * Clock and output are passed in as functions, so the class itself touches neither. Erase blanks
 * the line, and the destructor calls it too, so the write function must outlive the object.
 */
#include "report/progress_line.h"

#include <cstdio>

#include "support/strings.h"

namespace {

constexpr std::int64_t kFirstDrawMs = 500;
constexpr std::int64_t kRedrawMs = 100;

std::string Size(std::int64_t bytes) { return Trim(FormatFileSize(bytes, " bytes")); }

// Hours are not wrapped into days: 3725 seconds give 01:02:05, and 100 hours simply widen the
// first field.
std::string Clock(std::int64_t seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
  return text;
}

}  // namespace

report::ProgressLine::ProgressLine(bool enabled, std::int64_t totalFiles, std::int64_t totalBytes,
                                   std::function<void(const std::string&)> write,
                                   std::function<std::int64_t()> now)
    : enabled_(enabled),
      totalFiles_(totalFiles),
      totalBytes_(totalBytes),
      write_(std::move(write)),
      now_(std::move(now)),
      start_(now_()) {}

report::ProgressLine::~ProgressLine() { Erase(); }

bool report::ProgressLine::WantedFor(bool readsFileData, bool stdOutIsTerminal,
                                     bool stdErrIsTerminal) {
  return readsFileData && !stdOutIsTerminal && stdErrIsTerminal;
}

void report::ProgressLine::FileDone(std::int64_t sizeIfUncounted) {
  ++files_;
  if (sizeIfUncounted > 0) AddBytes(sizeIfUncounted);
}

std::string report::ProgressLine::Text(std::int64_t files, std::int64_t totalFiles,
                                       std::int64_t bytes, std::int64_t totalBytes,
                                       std::int64_t elapsedMs) {
  // A listing that streams does not know its totals: it tells what is done.
  const bool totalsKnown = totalFiles >= 0 && totalBytes >= 0;
  // More bytes than announced would make the time left negative.
  if (totalsKnown && bytes > totalBytes) bytes = totalBytes;
  std::string text = "Files " + FormatThousands(files);
  if (totalsKnown) text += " of " + FormatThousands(totalFiles);
  text += ", " + Size(bytes);
  if (totalsKnown) text += " of " + Size(totalBytes);
  const double seconds = elapsedMs / 1000.0;
  if (seconds > 0 && bytes > 0) {
    const double rate = bytes / seconds;
    text += ", " + Size(static_cast<std::int64_t>(rate)) + "/s";
    // Adding 0.5 rounds to whole seconds: 512 MB left at 256 MB/s gives 2.5, cut to 00:00:02.
    if (totalsKnown)
      text += ", " + Clock(static_cast<std::int64_t>((totalBytes - bytes) / rate + 0.5)) + " left";
  }
  return text;
}

void report::ProgressLine::Tick() {
  if (!enabled_) return;
  const std::int64_t now = now_();
  if (now - start_ < kFirstDrawMs) return;
  // A negative lastDraw_ means nothing is on screen, so the first draw skips the redraw interval.
  if (lastDraw_ >= 0 && now - lastDraw_ < kRedrawMs) return;
  lastDraw_ = now;
  const std::string text =
      Text(files_, totalFiles_, bytes_.load(std::memory_order_relaxed), totalBytes_, now - start_);
  // Blanks over whatever a longer line before left behind.
  std::string line = "\r" + text;
  // The width only grows until Erase: after 40 characters, a text of 35 gets 5 blanks.
  if (text.size() < shownWidth_) line += std::string(shownWidth_ - text.size(), ' ');
  shownWidth_ = std::max(shownWidth_, text.size());
  write_(line);
}

void report::ProgressLine::Erase() {
  // A width of zero means nothing was drawn, so disabled or short runs write nothing at all.
  if (shownWidth_ == 0) return;
  write_("\r" + std::string(shownWidth_, ' ') + "\r");
  shownWidth_ = 0;
  lastDraw_ = -1;
}
