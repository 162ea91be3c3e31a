#pragma once
// The version-information block printed under an executable's line (-vi),
// both as data (for machine-readable output) and as the labelled text.
#include <optional>
#include <string>

#include "pe/version_reader.h"
#include "versioninfo/version_info.h"

// The extensions, upper case and without dot, whose files may carry a
// version resource worth showing.
extern const char* const VersionInfoExts[14];

// The data behind the block: the fixed part when the resource has one, and
// the preferred translation (US English when present, else the first).
struct TVersionBlock {
  bool FixedInfoPresent = false;
  pe::FixedFileInfo FixedFileInfo{};
  TVIStringInfoItem Item;
};

// The block of FileName, or none when the extension is not one of
// VersionInfoExts, the file has no readable version resource or it declares
// no translation. Reads the file; touches no shared state, so it may run on
// any thread. Without withLanguageName the item's LanguageName stays empty
// (for a block shown as text, which never names the language).
std::optional<TVersionBlock> GetVersionBlock(const std::string& fileName,
                                             bool withLanguageName = true);

// The labelled lines of Block's translation, indented by seven blanks and
// without a trailing line break.
std::string VersionBlockText(const TVersionBlock& block);

// The block for FileName: the labelled lines of the preferred translation
// (US English when present, else the first), indented by seven blanks and
// without a trailing line break. Empty when the extension is not one of
// VersionInfoExts, the file has no readable version resource or it declares
// no translation.
std::string GetVersionInfoStr(const std::string& fileName);

// Gives the bytes 0xAE and 0xA9 that are not part of a well-formed UTF-8
// sequence their two-byte UTF-8 forms (U+00AE, U+00A9); every well-formed
// sequence, "®" and "©" included, is left as it is.
std::string RepairSignBytes(const std::string& block);
