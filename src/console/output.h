#pragma once
// The program's one standard-output stream. Every text the program prints
// goes through Output(), so that the order of texts and colour changes is
// kept and large outputs leave in few system calls.
//
// - The program's texts hold CR LF; the stream writes the platform's line
//   break (CR LF becomes LF on Linux; on Windows bytes pass unchanged).
// - Text is encoded for the output text code page (SetOutputTextCodePage in
//   console/console.h); UTF-8, the default, passes unchanged.
// - It is fully buffered. It flushes when its buffer is full, where an
//   out-of-band colour change must follow the text (done by the console
//   module, not by callers), at Flush() and when the program ends (also by
//   exit() or returning from main without calling Flush). Callers do not
//   flush per line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class TOutputStream {
 public:
  TOutputStream();
  ~TOutputStream();
  TOutputStream(const TOutputStream&) = delete;
  TOutputStream& operator=(const TOutputStream&) = delete;

  // Writes text (its CR LF pairs as the platform's line break).
  void Write(std::string_view text);
  // Writes text, then a line break.
  void WriteLn(std::string_view text = {});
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

 private:
  void AppendText(std::string& dest, std::string_view text);
  void ResolvePendingCr();
  void WriteOut();

  std::string buffer_;
  std::string* sink_ = nullptr;
  std::size_t controlStart_;    // where trailing control sequences begin, npos when none
  std::uint32_t codePage_ = 65001;
  bool convertCrLf_;             // the platform line break is LF
  bool pendingCr_ = false;       // a CR ended the last text; an LF may follow
  bool unbuffered_ = false;
};

// The program's one output stream. It is never destroyed; a static object
// flushes it when the program ends.
TOutputStream& Output();

// Captures everything written through Output() while it lives (a test seam
// for every room). The captured bytes are exactly what standard output would
// get: platform line breaks, and colour sequences only when a console is
// simulated (see SimulateConsoleForTesting in console/console.h).
class TOutputCapture {
 public:
  TOutputCapture();
  ~TOutputCapture();
  TOutputCapture(const TOutputCapture&) = delete;
  TOutputCapture& operator=(const TOutputCapture&) = delete;
  // The bytes captured so far (flushes first).
  std::string Text();
  // Forgets the bytes captured so far.
  void Clear();

 private:
  std::string captured_;
  std::string* previous_;
};
