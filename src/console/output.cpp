#include "console/output.h"

#include <cstdlib>
#include <string>
#include <utility>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/stdout_reader.h"

namespace {

// One system call per this many bytes of output.
constexpr std::size_t kBufferSize = 64 * 1024;
constexpr std::uint32_t kUtf8 = 65001;

// Lost output must not look like success: the run ends here, without the
// usual end (which would only write more).
[[noreturn]] void EndWithWriteError(const std::string& reason) {
  // Messages already sent to standard error come first.
  if (Output().Target() == TOutputTarget::StdErr) Output().Flush();
  Messages().Flush();
  platform::WriteStdErr("dirscry: write error: " + reason + std::string(platform::StdOutLineBreak()));
  std::_Exit(1);
}

// A person reading a terminal sees no delay of 10 ms, and a long listing
// through a terminal then costs a write per few hundred lines, not one per
// line.
constexpr std::int64_t kTerminalMaxAgeMs = 10;

// The stream that took bytes last (see Claim); only the writing thread
// writes.
TOutputStream* lastWriter = nullptr;

// Whether standard output and standard error lead to one place, asked once.
bool StdStreamsJoined() {
  static const bool joined = platform::StdOutSharesStdErr();
  return joined;
}

}  // namespace

TFlushPolicy TFlushPolicy::For(bool terminal) {
  TFlushPolicy policy;
  if (terminal) policy.MaxAgeMs = kTerminalMaxAgeMs;
  return policy;
}

TOutputStream::TOutputStream(TMsClock clock)
    : clock_(clock ? std::move(clock) : TMsClock(&platform::CoarseMonotonicMs)),
      controlStart_(std::string::npos),
      convertCrLf_(platform::StdOutLineBreak() == "\n") {
  buffer_.reserve(kBufferSize);
}

TOutputStream::~TOutputStream() {
  Flush();
  if (lastWriter == this) lastWriter = nullptr;
}

void TOutputStream::Claim() {
  if (lastWriter == this) return;
  TOutputStream* const previous = std::exchange(lastWriter, this);
  // A CR the previous stream holds stays held: its LF may still come.
  if (previous != nullptr && SharesDestinationWith(*previous)) previous->WriteOut();
}

bool TOutputStream::SharesDestinationWith(const TOutputStream& other) const {
  if (sink_ != nullptr || other.sink_ != nullptr) return sink_ == other.sink_;
  if (target_ == TOutputTarget::Discard || other.target_ == TOutputTarget::Discard) return false;
  return target_ == other.target_ || StdStreamsJoined();
}

void TOutputStream::Write(std::string_view text) {
  if (text.empty()) return;
  Claim();
  controlStart_ = std::string::npos;
  if (codePage_ == kUtf8 || codePage_ == 0) {
    AppendText(buffer_, text);
  } else {
    // Line breaks are found in the UTF-8 text, before it is re-encoded.
    std::string lines;
    AppendText(lines, text);
    buffer_ += platform::Utf8ToCodePage(lines, codePage_);
  }
  if (unbuffered_ || buffer_.size() >= kBufferSize) WriteOut();  // a held CR stays held
}

void TOutputStream::WriteBytes(std::string_view bytes) {
  if (bytes.empty()) return;
  Claim();
  ResolvePendingCr();
  controlStart_ = std::string::npos;
  buffer_ += bytes;
  if (unbuffered_ || buffer_.size() >= kBufferSize) WriteOut();
}

void TOutputStream::WriteLn(std::string_view text) {
  Write(text);
  Write("\r\n");
  if (FlushPolicy().EachLine) WriteOut();
}

void TOutputStream::AppendText(std::string& dest, std::string_view text) {
  if (!convertCrLf_) {
    dest += text;
    return;
  }
  std::size_t from = 0;
  if (pendingCr_) {
    pendingCr_ = false;
    if (text.front() != '\n') dest += '\r';
  }
  for (;;) {
    const std::size_t cr = text.find('\r', from);
    if (cr == std::string_view::npos) {
      dest.append(text.substr(from));
      return;
    }
    dest.append(text.substr(from, cr - from));
    if (cr + 1 == text.size()) {
      // The LF of this pair may come with the next text.
      pendingCr_ = true;
      return;
    }
    if (text[cr + 1] != '\n') dest += '\r';
    from = cr + 1;
  }
}

void TOutputStream::ResolvePendingCr() {
  if (pendingCr_) {
    pendingCr_ = false;
    buffer_ += codePage_ == kUtf8 || codePage_ == 0 ? std::string("\r")
                                                    : platform::Utf8ToCodePage("\r", codePage_);
  }
}

void TOutputStream::WriteControl(std::string_view sequence) {
  Claim();
  if (controlStart_ == std::string::npos)
    controlStart_ = buffer_.size();
  else
    buffer_.resize(controlStart_);  // the new state replaces the unseen one
  buffer_ += sequence;
  if (unbuffered_) Flush();
}

bool TOutputStream::EndsWithControl() const { return controlStart_ != std::string::npos; }

void TOutputStream::DropTrailingControls() {
  if (controlStart_ == std::string::npos) return;
  buffer_.resize(controlStart_);
  controlStart_ = std::string::npos;
}

void TOutputStream::WriteOut() {
  if (buffer_.empty()) return;
  std::string bytes;
  bytes.swap(buffer_);
  controlStart_ = std::string::npos;
  pendingSince_ = -1;
  if (sink_ != nullptr) {
    sink_->append(bytes);
  } else {
    std::string reason;
    switch (target_) {
      case TOutputTarget::StdOut:
        if (!platform::WriteStdOut(bytes, &reason)) EndWithWriteError(reason);
        break;
      case TOutputTarget::StdErr: platform::WriteStdErr(bytes); break;
      case TOutputTarget::Discard: break;
    }
  }
  // The buffer keeps its memory: a stream that flushes every line would
  // otherwise grow a new one for each.
  if (buffer_.empty()) {
    bytes.clear();
    buffer_.swap(bytes);
  }
}

void TOutputStream::WriteOutSettled() {
  if (controlStart_ == std::string::npos) {
    WriteOut();
    return;
  }
  if (controlStart_ == 0) return;
  const std::string controls = buffer_.substr(controlStart_);
  buffer_.resize(controlStart_);
  WriteOut();
  buffer_ = controls;
  controlStart_ = 0;
}

void TOutputStream::FlushIfDue() {
  if (buffer_.empty() || controlStart_ == 0) return;
  const std::int64_t maxAge = FlushPolicy().MaxAgeMs;
  if (maxAge > 0) {
    // The clock is read only while output is pending: once per line at most.
    const std::int64_t now = clock_();
    if (pendingSince_ < 0) pendingSince_ = now;
    if (now - pendingSince_ < maxAge) return;
  }
  WriteOutSettled();
}

void TOutputStream::FlushForWait() { WriteOutSettled(); }

void TOutputStream::EndIfReaderGone() {
  if (target_ != TOutputTarget::StdOut || sink_ != nullptr) return;
  const std::int64_t now = clock_();
  if (readerCheckedAt_ >= 0 && now - readerCheckedAt_ < FlushPolicy().ReaderCheckMs) return;
  readerCheckedAt_ = now;
  std::string reason;
  if (platform::ProbeStdOutReader(&reason) != platform::StdOutReader::kGone) return;
  platform::RaiseBrokenPipe();
  EndWithWriteError(reason);
}

const TFlushPolicy& TOutputStream::FlushPolicy() {
  if (chosenPolicy_) return *chosenPolicy_;
  if (!targetPolicy_) {
    const bool terminal = target_ == TOutputTarget::StdOut   ? platform::QueryStdOutConsole().IsConsole
                          : target_ == TOutputTarget::StdErr ? platform::StdErrIsTerminal()
                                                             : false;
    targetPolicy_ = TFlushPolicy::For(terminal);
  }
  return *targetPolicy_;
}

void TOutputStream::SetTarget(TOutputTarget target) {
  Flush();
  if (target != target_) targetPolicy_.reset();
  target_ = target;
}

void TOutputStream::Flush() {
  ResolvePendingCr();
  WriteOut();
}

void TOutputStream::SetTextCodePage(std::uint32_t codePage) { codePage_ = codePage; }

std::string* TOutputStream::RedirectTo(std::string* sink) {
  Flush();
  std::string* previous = sink_;
  sink_ = sink;
  return previous;
}

void TOutputStream::FinalFlush() {
  Flush();
  unbuffered_ = true;
}

TOutputStream& Output() {
  // Never destroyed, so that objects destroyed after the final flush can
  // still write (unbuffered by then).
  static TOutputStream* const stream = new TOutputStream;
  return *stream;
}

TOutputStream& Messages() {
  static TOutputStream* const stream = [] {
    auto* messages = new TOutputStream;
    messages->SetTarget(TOutputTarget::StdErr);
    TFlushPolicy policy;
    policy.EachLine = true;
    messages->SetFlushPolicy(policy);
    return messages;
  }();
  return *stream;
}

namespace {

TStdOutContent content = TStdOutContent::Everything;

TOutputStream& DataStream() {
  static TOutputStream* const stream = new TOutputStream;
  return *stream;
}

// Flushes the streams when the program ends, however it ends normally
// (return from main or exit()): the data first, then the texts.
struct TFinalFlusher {
  TFinalFlusher() {
    Output();
    DataStream();
    Messages();
  }
  ~TFinalFlusher() {
    DataStream().FinalFlush();
    Output().FinalFlush();
    Messages().FinalFlush();
  }
};
const TFinalFlusher finalFlusher;

}  // namespace

void SetStdOutContent(TStdOutContent newContent) {
  content = newContent;
  Output().SetTarget(newContent == TStdOutContent::Everything ? TOutputTarget::StdOut
                                                               : TOutputTarget::StdErr);
  DataStream().SetTarget(newContent == TStdOutContent::DataOnly ? TOutputTarget::StdOut
                                                                 : TOutputTarget::Discard);
}

TStdOutContent StdOutContent() { return content; }

TOutputStream& DataOutput() {
  return content == TStdOutContent::Everything ? Output() : DataStream();
}

void FlushOutputIfDue() {
  if (&DataOutput() != &Output()) DataOutput().FlushIfDue();
  Output().FlushIfDue();
}

void FlushOutputForWait() {
  if (&DataOutput() != &Output()) DataOutput().FlushForWait();
  Output().FlushForWait();
}

void EndOutputIfReaderGone() {
  if (&DataOutput() != &Output()) DataOutput().EndIfReaderGone();
  Output().EndIfReaderGone();
}

TOutputCapture::TOutputCapture(TOutputStream& stream)
    : stream_(stream), previous_(stream.RedirectTo(&captured_)) {}

TOutputCapture::~TOutputCapture() { stream_.RedirectTo(previous_); }

std::string TOutputCapture::Text() {
  stream_.Flush();
  return captured_;
}

void TOutputCapture::Clear() {
  stream_.Flush();
  captured_.clear();
}
