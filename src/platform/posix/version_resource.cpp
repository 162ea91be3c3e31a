// Version resources on Linux: our own PE reader answers the queries the
// Windows build puts to the system's version API; language names from ICU.
#include "platform/version_resource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unicode/uloc.h>
#include <unicode/ustring.h>

#include <cerrno>
#include <unordered_map>

#include "platform/pe_version_reader.h"

namespace platform {

namespace {

// An ordinary file read by position: one pread per piece. Listing with -vi
// opens every executable found, so the few calls per file matter: open,
// fstat, two reads, close; the shared file service (a status call before
// opening and three after, a seek before every read) costs twice as many.
class PositionalFile : public ByteSource {
 public:
  explicit PositionalFile(const std::string& fileName) {
    if (fileName.find('\0') != std::string::npos) return;
    // Non-blocking, so that a FIFO named *.dll cannot stall the open; only
    // an ordinary file is then read.
    do {
      fd_ = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    } while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0) return;
    opened_ = true;
    struct stat st;
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
      ::close(fd_);
      fd_ = -1;
      return;
    }
    size_ = static_cast<std::uint64_t>(st.st_size);
  }
  ~PositionalFile() override {
    if (fd_ >= 0) ::close(fd_);
  }
  PositionalFile(const PositionalFile&) = delete;
  PositionalFile& operator=(const PositionalFile&) = delete;

  bool Opened() const { return opened_; }  // even if it then proved no ordinary file
  bool IsOpen() const { return fd_ >= 0; }
  std::uint64_t Size() const override { return size_; }

  bool ReadAt(std::uint64_t offset, void* buffer, std::size_t count) override {
    if (fd_ < 0 || offset > size_ || count > size_ - offset) return false;
    auto* out = static_cast<char*>(buffer);
    while (count > 0) {
      const ssize_t n = ::pread(fd_, out, count, static_cast<off_t>(offset));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;  // an error, or the file shrank meanwhile
      out += n;
      offset += static_cast<std::uint64_t>(n);
      count -= static_cast<std::size_t>(n);
    }
    return true;
  }

 private:
  int fd_ = -1;
  bool opened_ = false;
  std::uint64_t size_ = 0;
};

}  // namespace

VersionLoadResult VersionResource::Load(const std::string& fileName) {
  data_.clear();
  PositionalFile file(fileName);
  if (!file.Opened()) return VersionLoadResult::kCannotOpen;
  if (!file.IsOpen()) return VersionLoadResult::kNoResource;
  switch (ReadPeVersionResource(file, data_)) {
    case PeVersionStatus::kFound: return VersionLoadResult::kLoaded;
    case PeVersionStatus::kBadResource: return VersionLoadResult::kReadFailed;
    case PeVersionStatus::kNotExecutable:
    case PeVersionStatus::kNotPe:
    case PeVersionStatus::kBadPe:
    case PeVersionStatus::kNoResource: break;
  }
  return VersionLoadResult::kNoResource;
}

bool VersionResource::QueryFixedInfo(FixedFileInfo& info) const {
  return BlockQueryFixedInfo(data_, info);
}

bool VersionResource::QueryBinary(const std::string& subBlock, std::string& bytes) const {
  return BlockQueryBinary(data_, subBlock, bytes);
}

bool VersionResource::QueryText(const std::string& subBlock, std::string& text) const {
  return BlockQueryText(data_, subBlock, text);
}

void VersionResource::QueryTexts(const std::string& table, std::span<const std::string_view> names,
                                 std::span<std::string* const> texts) const {
  BlockQueryTexts(data_, table, names, texts);
}

namespace {

std::string LanguageNameFromIcu(std::uint16_t languageId) {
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

}  // namespace

std::string LanguageName(std::uint16_t languageId) {
  // ICU looks the name up in its locale data each time; a listing asks for
  // the same few languages again and again. The program is single-threaded.
  static std::unordered_map<std::uint16_t, std::string> known;
  const auto found = known.find(languageId);
  if (found != known.end()) return found->second;
  return known.emplace(languageId, LanguageNameFromIcu(languageId)).first->second;
}

}  // namespace platform
