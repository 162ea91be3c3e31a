#include "checksums/checksum_text.h"

#include <algorithm>
#include <atomic>

#include "platform/file_io.h"
#include "platform/whole_file.h"
#include "support/parallel_work.h"

namespace checksums {

namespace {

// The part one thread reads: large enough that a read is one system call's
// worth, small enough that every thread has some.
constexpr std::size_t kPartBytes = 1024 * 1024;

// Closes the handle however the reading ends.
struct Handle {
  platform::FileHandle Value;
  ~Handle() { platform::FileClose(Value); }
};

}  // namespace

bool ChecksumText::Read(const std::string& source, unsigned threads, std::string& reason) {
  if (source == "-") return platform::ReadStdIn(text_, reason);
  // A pipe or a device, whose size says nothing, and a file that changed
  // while it was read, are read to their end.
  if (platform::NameIsRegularFile(source) && ReadInParts(source, threads, reason)) return true;
  buffer_.reset();
  text_.clear();
  return platform::ReadWholeFile(source, text_, reason);
}

bool ChecksumText::ReadInParts(const std::string& name, unsigned threads, std::string& reason) {
  const Handle file{platform::FileOpen(name, platform::kAccessRead,
                                       platform::kShareRead | platform::kShareWrite)};
  if (file.Value == platform::kInvalidFileHandle || !platform::FileIsRegular(file.Value))
    return false;
  const std::int64_t size = platform::FileGetSize(file.Value);
  if (size <= 0) return false;
  size_ = static_cast<std::size_t>(size);
  buffer_.reset(new char[size_]);  // not zeroed: the threads touch it first
  std::atomic<bool> whole{true};
  ForEachChunk((size_ + kPartBytes - 1) / kPartBytes, threads, 1,
               [&](std::size_t part, std::size_t) {
                 std::size_t done = part * kPartBytes;
                 const std::size_t end = std::min(size_, done + kPartBytes);
                 while (done < end) {
                   const std::int64_t got =
                       platform::FileReadAt(file.Value, done, buffer_.get() + done, end - done);
                   if (got <= 0) {
                     whole = false;
                     return;
                   }
                   done += static_cast<std::size_t>(got);
                 }
               });
  reason.clear();
  return whole;
}

}  // namespace checksums
