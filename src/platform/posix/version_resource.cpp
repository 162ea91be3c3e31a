// Version resources on Linux: our own PE reader answers the queries the
// Windows build puts to the system's version API; language names from ICU.
#include "platform/version_resource.h"

#include <unicode/uloc.h>
#include <unicode/ustring.h>

#include <cstring>

#include "platform/pe_version_reader.h"

namespace platform {

VersionLoadResult VersionResource::Load(const std::string& fileName) {
  data_.clear();
  FileByteSource file(fileName);
  if (!file.IsOpen()) return VersionLoadResult::kNoResource;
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
