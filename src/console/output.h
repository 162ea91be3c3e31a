#pragma once
// The program's output streams. Every text the program prints goes through
// Output(), so that the order of texts and colour changes is kept and large
// outputs leave in few system calls; machine-readable data (JSON lines,
// NUL-terminated names) goes through DataOutput(). Normally both are one
// stream on standard output; SetStdOutContent sends the texts to standard
// error instead, so that standard output holds data only, or nothing.
// Messages (errors, hints, warnings, "No files found.") go through
// Messages(), always on standard error.
//
// - The program's texts hold CR LF; the stream writes the platform's line
//   break (CR LF becomes LF on Linux; on Windows bytes pass unchanged).
// - Text is encoded for the output text code page (SetOutputTextCodePage in
//   console/console.h); UTF-8, the default, passes unchanged.
// - It is fully buffered. It flushes when its buffer is full, where an
//   out-of-band colour change must follow the text (done by the console
//   module, not by callers), at Flush() and when the program ends (also by
//   exit() or returning from main without calling Flush). Callers do not
//   flush per line; a listing that streams asks the stream when (below).
// - A write to standard output that fails (a full disk, a closed standard
//   output, a broken pipe when SIGPIPE is ignored) ends the program at once:
//   "dirscry: write error: <reason>" on standard error, exit code 1. A failed
//   write to standard error is ignored: there is nowhere left to report it.
// - Streams that reach one place (both on standard error, or standard output
//   and standard error joined by `2>&1` or on one terminal) keep the order
//   of their writes: before a stream takes bytes, the pending output of the
//   stream written to last is written out when it goes to the same place.
// - A listing written as its records are done streams: its writer calls
//   FlushIfDue after each record, FlushForWait before it waits for the next
//   one and EndIfReaderGone while it waits (or the *Output* forms below, for
//   both streams), so that a line reaches its reader promptly without a
//   system call per line on a pipe, and `| head -1` ends the run at once.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Where a stream's bytes go.
enum class TOutputTarget : std::int32_t { StdOut, StdErr, Discard };

// When a streaming listing's pending output leaves before the buffer is full.
struct TFlushPolicy {
  // FlushIfDue writes pending output once the oldest of it has waited this
  // long: 50 ms is below what a reader notices as a delay, and costs at most
  // 20 writes a second; a listing that is all ready still leaves in
  // buffer-sized writes. A terminal or console, where a person reads, gets
  // 10 ms; 0 writes it at every FlushIfDue (each line as it is done).
  std::int64_t MaxAgeMs = 50;
  // EndIfReaderGone asks the system at most this often.
  std::int64_t ReaderCheckMs = 10;
  // Every line leaves as WriteLn ends it (messages: none waits behind later
  // output, or behind the progress line written straight to standard error).
  bool EachLine = false;

  // The policy for a stream whose bytes reach a terminal (or not).
  static TFlushPolicy For(bool terminal);
};

// Milliseconds from a clock that never goes back (a seam for tests).
using TMsClock = std::function<std::int64_t()>;

class TOutputStream {
 public:
  // clock (default: platform::CoarseMonotonicMs) times the streaming checks.
  explicit TOutputStream(TMsClock clock = {});
  ~TOutputStream();
  TOutputStream(const TOutputStream&) = delete;
  TOutputStream& operator=(const TOutputStream&) = delete;

  // Writes text (its CR LF pairs as the platform's line break).
  void Write(std::string_view text);
  // Writes text, then a line break.
  void WriteLn(std::string_view text = {});
  // Writes bytes exactly as they are: no line-break or code-page conversion
  // (machine-readable data such as NUL-terminated names).
  void WriteBytes(std::string_view bytes);
  // Writes the pending bytes to standard output (or to a capture).
  void Flush();

  // In-band control sequences (terminal colour changes). Each one describes
  // the whole colour state, so one written directly after another, with no
  // text between them, replaces it. Used by the console module only.
  void WriteControl(std::string_view sequence);
  // True when the last thing written was a control sequence still held in
  // the buffer (no text after it).
  bool EndsWithControl() const;
  // Removes the control sequences written since the last text.
  void DropTrailingControls();

  // Makes this the stream written to last: the pending output of the one
  // written to before is written out first when it reaches the same place
  // (the same capture, the same standard stream, or standard output and
  // standard error when they are one file, pipe or console). Every write
  // calls it; the console module also calls it before an out-of-band colour
  // change.
  void Claim();
  bool SharesDestinationWith(const TOutputStream& other) const;

  // Where flushed bytes go (standard output at first). Pending output is
  // flushed to the old target first.
  void SetTarget(TOutputTarget target);
  TOutputTarget Target() const { return target_; }

  // The code page text is encoded for; 65001 (UTF-8) passes text unchanged.
  void SetTextCodePage(std::uint32_t codePage);
  std::uint32_t TextCodePage() const { return codePage_; }

  // Test seam: while sink is set, flushed bytes are appended to *sink instead
  // of reaching standard output (nullptr: standard output again). Pending
  // output is flushed before switching; the previous sink is returned.
  std::string* RedirectTo(std::string* sink);

  // The end of the program: flushes and from then on writes every text at
  // once, so that output made while static objects are destroyed is not lost.
  void FinalFlush();

  // --- Streaming: called by the writing thread of a listing -----------------
  // What follows writes only whole texts: a CR that may begin a line break
  // and trailing control sequences stay held, so the bytes are exactly those
  // a single flush at the end would give.
  //
  // After each record: writes the pending output once it is older than the
  // policy's MaxAgeMs (at once when that is 0).
  void FlushIfDue();
  // Before the writing thread waits for work that is not done (the next
  // record), or does a long piece of it itself: writes the pending output.
  void FlushForWait();
  // While it waits, as often as it likes (the system is asked at most every
  // ReaderCheckMs): when this stream writes to standard output and its
  // reader has gone (platform/stdout_reader.h), ends the program as its next
  // write would end it: by SIGPIPE where that is the default, else with the
  // write error above.
  void EndIfReaderGone();
  // The policy in force: the one set, else the one for this stream's target
  // (TFlushPolicy::For, asked of the system once per target).
  const TFlushPolicy& FlushPolicy();
  void SetFlushPolicy(const TFlushPolicy& policy) { chosenPolicy_ = policy; }

 private:
  void AppendText(std::string& dest, std::string_view text);
  void ResolvePendingCr();
  void WriteOut();
  // Writes the buffer up to its trailing control sequences, which stay.
  void WriteOutSettled();

  std::string buffer_;
  std::string* sink_ = nullptr;
  TMsClock clock_;
  std::optional<TFlushPolicy> chosenPolicy_;  // set by SetFlushPolicy
  std::optional<TFlushPolicy> targetPolicy_;  // the target's, once asked
  std::int64_t pendingSince_ = -1;            // when FlushIfDue first saw the pending output
  std::int64_t readerCheckedAt_ = -1;
  std::size_t controlStart_;    // where trailing control sequences begin, npos when none
  std::uint32_t codePage_ = 65001;
  TOutputTarget target_ = TOutputTarget::StdOut;
  bool convertCrLf_;             // the platform line break is LF
  bool pendingCr_ = false;       // a CR ended the last text; an LF may follow
  bool unbuffered_ = false;
};

// The stream of the program's texts. It is never destroyed; a static object
// flushes it when the program ends.
TOutputStream& Output();

// What standard output carries.
enum class TStdOutContent : std::int32_t {
  Everything,  // texts and data (the default): DataOutput() is Output()
  DataOnly,    // only DataOutput(); Output() writes to standard error
  Nothing,     // nothing: Output() writes to standard error, data is dropped
};
// Pending output is flushed before the streams change. Messages() is not
// affected: it is on standard error in every case.
void SetStdOutContent(TStdOutContent content);
TStdOutContent StdOutContent();

// The stream of machine-readable data: Output() itself under Everything,
// else a stream of its own on standard output (DataOnly) or nowhere.
TOutputStream& DataOutput();

// The stream of messages: errors with the usage and its hint, hints,
// warnings, "No files found.", on standard error whatever standard output
// carries, so that standard output holds only what was asked for (a
// listing, a summary, help). Each line leaves as it is written (its policy's
// EachLine); its colours and escaping are decided apart from Output()'s
// (console/output_routing.h). Never destroyed, like Output().
TOutputStream& Messages();

// The streaming calls of TOutputStream for both streams in use (the data
// stream first, as at the end of the program): what a listing's writer calls.
void FlushOutputIfDue();
void FlushOutputForWait();
void EndOutputIfReaderGone();

// Captures everything written through a stream, Output() by default, while
// it lives (a test seam for every room). The captured bytes are exactly what standard output would
// get: platform line breaks, and colour sequences only when a console is
// simulated (see SimulateConsoleForTesting in console/console.h).
class TOutputCapture {
 public:
  explicit TOutputCapture(TOutputStream& stream = Output());
  ~TOutputCapture();
  TOutputCapture(const TOutputCapture&) = delete;
  TOutputCapture& operator=(const TOutputCapture&) = delete;
  // The bytes captured so far (flushes first).
  std::string Text();
  // Forgets the bytes captured so far.
  void Clear();

 private:
  TOutputStream& stream_;
  std::string captured_;
  std::string* previous_;
};
