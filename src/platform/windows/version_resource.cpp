// Version resources on Windows: the system's version API, wide forms, so
// that text arrives as UTF-16 and is converted to UTF-8 exactly.
#include "platform/version_resource.h"

#include <windows.h>

#include <cstdint>
#include <cstring>

#include "platform/pe_version_reader.h"
#include "platform/windows/wide_string.h"

namespace platform {

namespace {

// VerQueryValueW's answer, checked to lie inside the block it was given.
bool Query(const std::vector<std::uint8_t>& data, const std::string& subBlock,
           const std::uint8_t*& value, std::size_t& available, UINT& length) {
  if (data.empty()) return false;
  void* pointer = nullptr;
  length = 0;
  const std::wstring path = win::ToWide(subBlock);
  if (!VerQueryValueW(data.data(), path.c_str(), &pointer, &length) || pointer == nullptr) {
    return false;
  }
  const auto begin = reinterpret_cast<std::uintptr_t>(data.data());
  const auto at = reinterpret_cast<std::uintptr_t>(pointer);
  if (at < begin || at > begin + data.size()) return false;
  value = static_cast<const std::uint8_t*>(pointer);
  available = begin + data.size() - at;
  return true;
}

}  // namespace

VersionLoadResult VersionResource::Load(const std::string& fileName) {
  data_.clear();
  // The system's version API follows a file's headers and resource tree
  // without checking them against the file (Wine reads wherever a damaged
  // entry or section points, and dies of it), so our own reader looks first:
  // only a file whose version resource it found sound goes to the system.
  // Other executable formats (NE, LE) get no block, as on Linux.
  {
    FileByteSource file(fileName);
    if (!file.IsOpen()) return VersionLoadResult::kCannotOpen;
    std::vector<std::uint8_t> block;
    switch (ReadPeVersionResource(file, block)) {
      case PeVersionStatus::kFound: break;
      case PeVersionStatus::kBadResource: return VersionLoadResult::kReadFailed;
      case PeVersionStatus::kNotExecutable:
      case PeVersionStatus::kNotPe:
      case PeVersionStatus::kBadPe:
      case PeVersionStatus::kNoResource: return VersionLoadResult::kNoResource;
    }
  }
  const std::wstring name = win::ToWide(fileName);
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSizeW(name.c_str(), &handle);
  if (size == 0) return VersionLoadResult::kNoResource;
  data_.assign(size, 0);
  if (!GetFileVersionInfoW(name.c_str(), 0, size, data_.data())) {
    data_.clear();
    return VersionLoadResult::kReadFailed;
  }
  return VersionLoadResult::kLoaded;
}

bool VersionResource::QueryFixedInfo(FixedFileInfo& info) const {
  const std::uint8_t* value = nullptr;
  std::size_t available = 0;
  UINT length = 0;
  if (!Query(data_, "\\", value, available, length)) return false;
  if (length < sizeof info || available < sizeof info) return false;
  std::memcpy(&info, value, sizeof info);
  return true;
}

bool VersionResource::QueryBinary(const std::string& subBlock, std::string& bytes) const {
  const std::uint8_t* value = nullptr;
  std::size_t available = 0;
  UINT length = 0;
  if (!Query(data_, subBlock, value, available, length) || length > available) return false;
  bytes.assign(reinterpret_cast<const char*>(value), length);
  return true;
}

bool VersionResource::QueryText(const std::string& subBlock, std::string& text) const {
  const std::uint8_t* value = nullptr;
  std::size_t available = 0;
  UINT length = 0;
  if (!Query(data_, subBlock, value, available, length)) return false;
  // At most LENGTH characters, up to the first zero, never past the block.
  std::size_t units = std::min<std::size_t>(length, available / sizeof(wchar_t));
  std::wstring wide(units, L'\0');
  if (units > 0) std::memcpy(wide.data(), value, units * sizeof(wchar_t));
  const std::size_t zero = wide.find(L'\0');
  if (zero != std::wstring::npos) wide.resize(zero);
  text = win::FromWide(wide);
  return true;
}

void VersionResource::QueryTexts(const std::string& table, std::span<const std::string_view> names,
                                 std::span<std::string* const> texts) const {
  std::string path;
  for (std::size_t i = 0; i < names.size() && i < texts.size(); ++i) {
    path.assign(table).append("\\").append(names[i]);
    QueryText(path, *texts[i]);
  }
}

std::vector<std::pair<std::string, std::string>> VersionResource::QueryTable(
    const std::string& table) const {
  // The version API cannot list a table; the block it returned starts with
  // the resource's own VS_VERSIONINFO tree, which our reader walks.
  std::vector<std::pair<std::string, std::string>> entries;
  BlockQueryTable(data_, table, entries);
  return entries;
}

std::string LanguageName(std::uint16_t languageId) {
  // The wide form, so that a localized name keeps its letters whatever the
  // process's 8-bit code page is.
  wchar_t name[256] = {};
  const DWORD length = VerLanguageNameW(languageId, name, 256);
  if (length == 0) return {};
  return win::FromWide(std::wstring_view(name, wcsnlen(name, 255)));
}

}  // namespace platform
