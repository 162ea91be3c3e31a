// Version resources on Windows: the system's version API, wide forms, so
// that text arrives as UTF-16 and is converted to UTF-8 exactly.
#include "platform/version_resource.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/windows/long_path.h"
#include "platform/windows/wide_string.h"

namespace platform {

VersionLoadResult OpenVersionFile(const std::string& fileName, FileHandle& handle,
                                  std::uint64_t& size) {
  // Asked by name first, so that a device (NUL, CON) or a pipe is not opened
  // for its data; the handle is checked again once open.
  handle = kInvalidFileHandle;
  if (!NameIsRegularFile(fileName)) return VersionLoadResult::kCannotOpen;
  const FileHandle opened = FileOpen(fileName, kAccessRead, kShareRead | kShareWrite);
  if (opened == kInvalidFileHandle) return VersionLoadResult::kCannotOpen;
  const std::int64_t bytes = FileGetSize(opened);
  if (!FileIsRegular(opened) || bytes < 0) {
    FileClose(opened);
    return VersionLoadResult::kCannotOpen;
  }
  handle = opened;
  size = static_cast<std::uint64_t>(bytes);
  return VersionLoadResult::kLoaded;
}

bool HasSystemVersionApi() { return true; }

VersionLoadResult SystemLoadVersionBlock(const std::string& fileName,
                                         std::vector<std::uint8_t>& block) {
  block.clear();
  // A name too long for the plain form goes in the long form; shorter ones as
  // given, which the version API has always taken.
  const std::wstring name =
      fileName.size() < MAX_PATH ? win::ToWide(fileName) : win::LongPathForm(fileName);
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSizeW(name.c_str(), &handle);
  if (size == 0) return VersionLoadResult::kNoResource;
  block.assign(size, 0);
  if (!GetFileVersionInfoW(name.c_str(), 0, size, block.data())) {
    block.clear();
    return VersionLoadResult::kReadFailed;
  }
  return VersionLoadResult::kLoaded;
}

bool SystemQueryVersionValue(std::span<const std::uint8_t> block, const std::string& subBlock,
                             std::span<const std::uint8_t>& value, std::uint32_t& length) {
  // VerQueryValueW's answer, checked to lie inside the block it was given.
  if (block.empty()) return false;
  void* pointer = nullptr;
  UINT units = 0;
  const std::wstring path = win::ToWide(subBlock);
  if (!VerQueryValueW(block.data(), path.c_str(), &pointer, &units) || pointer == nullptr) {
    return false;
  }
  const auto begin = reinterpret_cast<std::uintptr_t>(block.data());
  const auto at = reinterpret_cast<std::uintptr_t>(pointer);
  if (at < begin || at > begin + block.size()) return false;
  value = block.subspan(at - begin);
  length = units;
  return true;
}

bool SystemQueryVersionText(std::span<const std::uint8_t> block, const std::string& subBlock,
                            std::string& text) {
  std::span<const std::uint8_t> value;
  std::uint32_t length = 0;
  if (!SystemQueryVersionValue(block, subBlock, value, length)) return false;
  // At most LENGTH characters, up to the first zero, never past the block.
  const std::size_t units = std::min<std::size_t>(length, value.size() / sizeof(wchar_t));
  std::wstring wide(units, L'\0');
  if (units > 0) std::memcpy(wide.data(), value.data(), units * sizeof(wchar_t));
  const std::size_t zero = wide.find(L'\0');
  if (zero != std::wstring::npos) wide.resize(zero);
  text = win::FromWide(wide);
  return true;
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
