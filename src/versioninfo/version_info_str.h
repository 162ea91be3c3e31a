#pragma once
// The version-information block printed under an executable's line (-vi).
#include <string>

// The extensions, upper case and without dot, whose files may carry a
// version resource worth showing.
extern const char* const VersionInfoExts[14];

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
