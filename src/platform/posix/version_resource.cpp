// Version resources on Linux: our own PE reader answers the queries the
// Windows build puts to the system's version API; language names from ICU.
#include "platform/version_resource.h"

#include <unicode/uloc.h>
#include <unicode/ustring.h>

#include "platform/pe_version_reader.h"

namespace platform {

VersionLoadResult VersionResource::Load(const std::string& fileName) {
  data_.clear();
  FileByteSource file(fileName);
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
