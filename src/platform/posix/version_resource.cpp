// Version resources on Linux: our own PE reader answers the queries the
// Windows build puts to the system's version API; language names from ICU.
#include "platform/version_resource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unicode/uloc.h>
#include <unicode/ustring.h>

#include <cerrno>
#include <mutex>
#include <unordered_map>

#include "platform/pe_version_reader.h"
#include "platform/usable_name.h"

namespace platform {

namespace {

// Opens an ordinary file for the reader with one open and one fstat. Listing
// with -vi opens every executable found, so the calls per file matter; the
// shared file service (a status call before opening and three after) costs
// twice as many. Non-blocking, so that a FIFO named *.dll cannot stall the
// open. Opened tells whether the open itself succeeded, even when the file
// then proved no ordinary file and kInvalidFileHandle comes back.
FileHandle OpenOrdinaryFile(const std::string& fileName, bool& opened, std::uint64_t& size) {
  opened = false;
  if (!UsableName(fileName)) return kInvalidFileHandle;
  int fd;
  do {
    fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return kInvalidFileHandle;
  opened = true;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return kInvalidFileHandle;
  }
  size = static_cast<std::uint64_t>(st.st_size);
  return fd;
}

}  // namespace

VersionLoadResult VersionResource::Load(const std::string& fileName) {
  data_.clear();
  bool opened = false;
  std::uint64_t size = 0;
  const FileHandle handle = OpenOrdinaryFile(fileName, opened, size);
  if (!opened) return VersionLoadResult::kCannotOpen;
  if (handle == kInvalidFileHandle) return VersionLoadResult::kNoResource;
  FileByteSource file(handle, size);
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

std::vector<std::pair<std::string, std::string>> VersionResource::QueryTable(
    const std::string& table) const {
  std::vector<std::pair<std::string, std::string>> entries;
  BlockQueryTable(data_, table, entries);
  return entries;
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
  // the same few languages again and again, from several threads.
  static std::mutex mutex;
  static std::unordered_map<std::uint16_t, std::string> known;
  std::lock_guard guard(mutex);
  const auto found = known.find(languageId);
  if (found != known.end()) return found->second;
  return known.emplace(languageId, LanguageNameFromIcu(languageId)).first->second;
}

}  // namespace platform
