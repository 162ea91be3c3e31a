// Version resources on Linux: no version API, so only the opening of a file
// for the program's own reader, and language names from ICU.
#include "platform/version_resource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <unordered_map>

#include "platform/posix/icu_library.h"
#include "platform/posix/path_at.h"
#include "platform/usable_name.h"

namespace platform {

VersionLoadResult OpenVersionFile(const std::string& fileName, FileHandle& handle,
                                  std::uint64_t& size) {
  // One open and one fstat: the shared file service (a status call before
  // opening and three after) costs twice as many calls per file. Non-blocking,
  // so that a FIFO named *.dll cannot stall the open.
  handle = kInvalidFileHandle;
  if (!UsableName(fileName)) return VersionLoadResult::kCannotOpen;
  int fd;
  do {
    fd = posix::OpenAt(fileName, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return VersionLoadResult::kCannotOpen;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return VersionLoadResult::kNoResource;
  }
  handle = fd;
  size = static_cast<std::uint64_t>(st.st_size);
  return VersionLoadResult::kLoaded;
}

// Linux has no version API: the program's own reader is the only one.
bool HasSystemVersionApi() { return false; }

VersionLoadResult SystemLoadVersionBlock(const std::string&, std::vector<std::uint8_t>& block) {
  block.clear();
  return VersionLoadResult::kNoResource;
}

bool SystemQueryVersionValue(std::span<const std::uint8_t>, const std::string&,
                             std::span<const std::uint8_t>&, std::uint32_t&) {
  return false;
}

bool SystemQueryVersionText(std::span<const std::uint8_t>, const std::string&, std::string&) {
  return false;
}

namespace {

std::string LanguageNameFromIcu(std::uint16_t languageId) {
  const posix::IcuFunctions& icu = posix::RequireIcu();
  char locale[ULOC_FULLNAME_CAPACITY] = {};
  UErrorCode status = U_ZERO_ERROR;
  const int32_t localeLength = icu.LocGetLocaleForLcid(languageId, locale, sizeof locale, &status);
  if (U_FAILURE(status) || localeLength <= 0 || localeLength >= static_cast<int32_t>(sizeof locale)) {
    return {};
  }
  UChar name[256] = {};
  status = U_ZERO_ERROR;
  int32_t length = icu.LocGetDisplayName(locale, "en", name, 255, &status);
  if (status == U_BUFFER_OVERFLOW_ERROR) {
    length = 255;  // as much as a 256-character buffer holds
  } else if (U_FAILURE(status)) {
    return {};
  }
  length = length < 0 ? 0 : (length > 255 ? 255 : length);
  char utf8[256 * 3 + 1];
  int32_t utf8Length = 0;
  status = U_ZERO_ERROR;
  icu.StrToUtf8WithSub(utf8, sizeof utf8, &utf8Length, name, length, 0xFFFD, nullptr, &status);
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
