#include "versioninfo/version_info_str.h"

#include <cstdint>

#include "search/utf8.h"
#include "support/strings.h"
#include "versioninfo/version_info.h"

const char* const VersionInfoExts[14] = {"EXE", "DLL", "BPL", "OCX", "TLB", "SYS", "CPL",
                                         "SCR", "RS",  "RLL", "MUI", "DRV", "AX",  "ACM"};

namespace {

bool HasVersionInfoExt(const std::string& fileName) {
  const std::string ext = Utf8ToUpper(GetFileExt(fileName, true));
  for (const char* known : VersionInfoExts) {
    if (ext == known) return true;
  }
  return false;
}

// The length of the well-formed UTF-8 sequence at Text[At], or 0.
std::size_t Utf8SequenceLength(const std::string& text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  const std::uint8_t lead = byte(at);
  if (lead < 0x80) return 1;
  std::size_t length;
  std::uint8_t low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    return 0;
  }
  if (text.size() - at < length) return 0;
  if (byte(at + 1) < low || byte(at + 1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return 0;
  }
  return length;
}

}  // namespace

std::string GetVersionInfoStr(const std::string& fileName) {
  if (!HasVersionInfoExt(fileName)) return {};
  const TVXVersionInfo info(fileName);
  if (!info.Valid || info.Count() == 0) return {};
  const std::int32_t index = info.EnglishItemIndex >= 0 ? info.EnglishItemIndex : 0;
  return info.InfoText(info.Items[static_cast<std::size_t>(index)], false, false, "       ");
}

std::string RepairSignBytes(const std::string& block) {
  if (block.find('\xAE') == std::string::npos && block.find('\xA9') == std::string::npos) {
    return block;
  }
  std::string out;
  out.reserve(block.size());
  for (std::size_t at = 0; at < block.size();) {
    const std::size_t length = Utf8SequenceLength(block, at);
    if (length > 0) {
      out.append(block, at, length);
      at += length;
      continue;
    }
    const auto byte = static_cast<std::uint8_t>(block[at]);
    if (byte == 0xAE || byte == 0xA9) out += '\xC2';
    out += block[at];
    ++at;
  }
  return out;
}
