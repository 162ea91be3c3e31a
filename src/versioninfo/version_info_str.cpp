/*
 * Decides whether a file gets a version block, picks the translation to show and turns it into
 * text. The extension is tested before the file is opened, so other files cost no read; the chosen
 * entry is then copied out and formatted without its language lines. Mending stray sign bytes is a
 * separate step on finished text, which the caller has to ask for.
 */
#include "versioninfo/version_info_str.h"

#include <cstdint>

#include "support/strings.h"
#include "text/utf8.h"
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

}  // namespace

std::optional<TVersionBlock> GetVersionBlock(const std::string& fileName,
                                             bool withLanguageName) {
  if (!HasVersionInfoExt(fileName)) return std::nullopt;
  const TVXVersionInfo info(fileName, withLanguageName);
  if (!info.Valid || info.Count() == 0) return std::nullopt;
  const std::int32_t index = info.EnglishItemIndex >= 0 ? info.EnglishItemIndex : 0;
  TVersionBlock block;
  block.FixedInfoPresent = info.FixedInfoPresent;
  block.FixedFileInfo = info.FixedFileInfo;
  // Copied, because the reader and its Items end with this function.
  block.Item = info.Items[static_cast<std::size_t>(index)];
  return block;
}

std::string VersionBlockText(const TVersionBlock& block) {
  return VersionInfoItemText(block.Item, false, false, "       ");
}

std::string GetVersionInfoStr(const std::string& fileName) {
  const std::optional<TVersionBlock> block = GetVersionBlock(fileName, false);
  return block ? VersionBlockText(*block) : std::string();
}

std::string RepairSignBytes(const std::string& block) {
  // Only these two bytes are ever changed, so a text without them can skip the scan.
  if (block.find('\xAE') == std::string::npos && block.find('\xA9') == std::string::npos) {
    return block;
  }
  std::string out;
  out.reserve(block.size());
  for (std::size_t at = 0; at < block.size();) {
    // A length of 0 means that no well-formed sequence starts here. One byte is then copied, so
    // the loop still advances: C0 AE becomes C0 C2 AE.
    const std::size_t length = Utf8WellFormedLength(block, at);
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
