#pragma once
// Names of the code pages and languages a version resource's translations use.
#include <cstdint>
#include <string>

struct TVXCodePageNameRec {
  std::string Identifier;   // short name, such as "windows-1252"; may be empty
  std::string DisplayName;  // descriptive name; may be empty
};

// The table row of CodePage; both fields empty for a number not in the table.
TVXCodePageNameRec CodePageToRec(std::uint16_t codePage);
// The DisplayName of CodePage's row, empty when there is none.
std::string CodePageName(std::uint16_t codePage);
// The system's name of a language identifier, empty when it has none.
std::string LanguageNameOf(std::uint16_t language);
