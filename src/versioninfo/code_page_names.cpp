/*
 * Finds the names of a code page by binary search in the sorted built-in table, and leaves
 * language names to the platform layer.
 */
#include "versioninfo/code_page_names.h"

#include <algorithm>
#include <iterator>

#include "platform/version_resource.h"
#include "versioninfo/code_page_table.h"

TVXCodePageNameRec CodePageToRec(std::uint16_t codePage) {
  const auto row = std::lower_bound(
      std::begin(CodePageRows), std::end(CodePageRows), codePage,
      [](const TCodePageRow& r, std::uint16_t number) { return r.CodePage < number; });
  // The search stops at the first number not below the wanted one, so 1234 lands on a later row
  // and needs this equality test.
  if (row == std::end(CodePageRows) || row->CodePage != codePage) return {};
  return {row->Identifier, row->DisplayName};
}

std::string CodePageName(std::uint16_t codePage) { return CodePageToRec(codePage).DisplayName; }

std::string LanguageNameOf(std::uint16_t language) { return platform::LanguageName(language); }
