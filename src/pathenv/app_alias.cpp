/*
 * Decodes an alias by checking the size and tag, limiting the data to its stored length and
 * splitting the rest at NULs. A missing or empty target gives no alias, while the package and
 * application may be empty.
 */
#include "pathenv/app_alias.h"

#include <cstring>
#include <span>
#include <vector>

#include "pe/version_reader.h"

namespace pathenv {

namespace {

constexpr std::size_t kHeaderSize = 8;  // tag, data length, reserved
constexpr std::size_t kStringsStart = kHeaderSize + 4;  // then the version

// The NUL-ended UTF-16LE strings from start to the end of the data.
std::vector<std::string> Utf16Strings(std::string_view data, std::size_t start) {
  std::vector<std::string> strings;
  std::size_t begin = start;
  for (std::size_t i = start; i + 1 < data.size(); i += 2) {
    // Bytes are tested in pairs from an even start, so the zero high byte of a plain letter ends
    // nothing. Text after the last NUL is dropped.
    if (data[i] != '\0' || data[i + 1] != '\0') continue;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(data.data() + begin);
    strings.push_back(pe::Utf16LeToUtf8(std::span(bytes, i - begin)));
    begin = i + 2;
  }
  return strings;
}

}  // namespace

std::optional<AppAlias> ParseAppExecLink(std::string_view reparseData) {
  if (reparseData.size() < kStringsStart) return std::nullopt;
  std::uint32_t tag = 0;
  std::memcpy(&tag, reparseData.data(), sizeof tag);
  if (tag != kAppExecLinkTag) return std::nullopt;
  std::uint16_t length = 0;
  std::memcpy(&length, reparseData.data() + 4, sizeof length);
  // The length counts from after the header, so it includes the version; substr stops at the real
  // end when the length claims more.
  const std::string_view data = reparseData.substr(0, kHeaderSize + length);
  const std::vector<std::string> strings = Utf16Strings(data, kStringsStart);
  if (strings.size() < 3 || strings[2].empty()) return std::nullopt;
  return AppAlias{strings[0], strings[1], strings[2]};
}

}  // namespace pathenv
