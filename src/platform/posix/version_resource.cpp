// Version resources on Linux: our own PE reader answers the queries the
// Windows build puts to the system's version API; language names from ICU.
#include "platform/version_resource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unicode/uloc.h>
#include <unicode/ustring.h>

#include <cerrno>
#include <cstring>

#include "platform/pe_version_reader.h"

namespace platform {

namespace {

// Reads a regular file by offset; the descriptor closes with the object.
class FileByteSource : public ByteSource {
 public:
  explicit FileByteSource(const std::string& fileName) {
    // Non-blocking so that a FIFO given a PE extension cannot stall the open.
    fd_ = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    struct stat st;
    if (fd_ >= 0 && ::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode)) {
      size_ = static_cast<std::uint64_t>(st.st_size);
      regular_ = true;
    }
  }
  ~FileByteSource() override {
    if (fd_ >= 0) ::close(fd_);
  }
  FileByteSource(const FileByteSource&) = delete;
  FileByteSource& operator=(const FileByteSource&) = delete;

  bool IsRegularFile() const { return regular_; }
  std::uint64_t Size() const override { return size_; }

  bool ReadAt(std::uint64_t offset, void* buffer, std::size_t count) override {
    if (!regular_ || offset > size_ || count > size_ - offset) return false;
    auto* out = static_cast<char*>(buffer);
    while (count > 0) {
      const ssize_t n = ::pread(fd_, out, count, static_cast<off_t>(offset));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;  // an error, or the file shrank
      out += n;
      offset += static_cast<std::uint64_t>(n);
      count -= static_cast<std::size_t>(n);
    }
    return true;
  }

 private:
  int fd_ = -1;
  std::uint64_t size_ = 0;
  bool regular_ = false;
};

}  // namespace

VersionLoadResult VersionResource::Load(const std::string& fileName) {
  data_.clear();
  struct stat st;
  if (::stat(fileName.c_str(), &st) != 0) return VersionLoadResult::kFileMissing;
  FileByteSource file(fileName);
  if (!file.IsRegularFile()) return VersionLoadResult::kNoResource;
  switch (ReadPeVersionResource(file, data_)) {
    case PeVersionStatus::kFound: return VersionLoadResult::kLoaded;
    case PeVersionStatus::kBadResource: return VersionLoadResult::kReadFailed;
    case PeVersionStatus::kNotPe:
    case PeVersionStatus::kNoResource: break;
  }
  return VersionLoadResult::kNoResource;
}

bool VersionResource::QueryFixedInfo(FixedFileInfo& info) const {
  VersionValue value;
  if (!FindVersionValue(data_, "\\", value)) return false;
  if (value.Length < sizeof info || value.Available < sizeof info) return false;
  std::uint32_t words[sizeof info / 4];
  for (std::size_t i = 0; i < std::size(words); ++i) {
    const std::uint8_t* p = data_.data() + value.Offset + 4 * i;
    words[i] = static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
               (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
  }
  std::memcpy(&info, words, sizeof info);
  return true;
}

bool VersionResource::QueryBinary(const std::string& subBlock, std::string& bytes) const {
  VersionValue value;
  if (!FindVersionValue(data_, subBlock, value) || value.Length > value.Available) return false;
  bytes.assign(reinterpret_cast<const char*>(data_.data() + value.Offset), value.Length);
  return true;
}

bool VersionResource::QueryText(const std::string& subBlock, std::string& text) const {
  VersionValue value;
  if (!FindVersionValue(data_, subBlock, value)) return false;
  text = VersionValueText(data_, value);
  return true;
}

std::string LanguageName(std::uint16_t languageId) {
  char locale[ULOC_FULLNAME_CAPACITY] = {};
  UErrorCode status = U_ZERO_ERROR;
  const int32_t localeLength = uloc_getLocaleForLCID(languageId, locale, sizeof locale, &status);
  if (U_FAILURE(status) || localeLength <= 0 || localeLength >= static_cast<int32_t>(sizeof locale)) {
    return {};
  }
  UChar name[256] = {};
  status = U_ZERO_ERROR;
  int32_t length = uloc_getDisplayName(locale, "en", name, 255, &status);
  if (status == U_BUFFER_OVERFLOW_ERROR) {
    length = 255;  // as much as a 256-character buffer holds
  } else if (U_FAILURE(status)) {
    return {};
  }
  length = length < 0 ? 0 : (length > 255 ? 255 : length);
  char utf8[256 * 3 + 1];
  int32_t utf8Length = 0;
  status = U_ZERO_ERROR;
  u_strToUTF8WithSub(utf8, sizeof utf8, &utf8Length, name, length, 0xFFFD, nullptr, &status);
  if (U_FAILURE(status)) return {};
  return std::string(utf8, static_cast<std::size_t>(utf8Length));
}

}  // namespace platform
