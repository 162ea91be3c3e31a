#pragma once
// The bytes of a checksum file. A regular file is read on several threads at
// once, each part at its offset, so that the copying and the first touch of
// the memory are shared out (a checksum file of 100,000 lines is 11 MB that
// nothing can be verified before); standard input and a pipe are read to
// their end.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace checksums {

class ChecksumText {
 public:
  ChecksumText() = default;
  explicit ChecksumText(std::string text) : text_(std::move(text)) {}

  std::string_view Bytes() const {
    return buffer_ ? std::string_view(buffer_.get(), size_) : std::string_view(text_);
  }

  // Reads the checksum file source ("-": standard input) on up to threads
  // threads; false, with the system's words in reason, when it cannot be
  // read.
  bool Read(const std::string& source, unsigned threads, std::string& reason);

 private:
  bool ReadInParts(const std::string& name, unsigned threads, std::string& reason);

  std::unique_ptr<char[]> buffer_;  // a regular file's bytes, size_ of them
  std::size_t size_ = 0;
  std::string text_;  // what was read to its end
};

}  // namespace checksums
