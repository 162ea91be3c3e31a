/*
 * Checks the lookup on sample rows, then walks the whole table for its order, its empty names and
 * its two end rows, and last asks the system for a few language names. The walk guards the lookup
 * as well as the data, because a binary search finds rows reliably only while the numbers ascend.
 * Language names are matched loosely, since their exact wording belongs to the system.
 */
#include "versioninfo/code_page_names.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "versioninfo/code_page_table.h"

namespace {

TEST(CodePageToRec, ShownRowsOfTheTable) {
  const struct {
    std::uint16_t codePage;
    const char* identifier;
    const char* displayName;
  } rows[] = {
      {37, "IBM037", "IBM EBCDIC US-Canada"},
      {437, "IBM437", "OEM United States"},
      {709, "", "Arabic (ASMO-449+, BCON V4)"},
      {850, "ibm850", "OEM Multilingual Latin 1; Western European (DOS)"},
      {1200, "utf-16", "Unicode UTF-16, little endian byte order (BMP of ISO 10646)"},
      {1201, "unicodeFFFE", "Unicode UTF-16, big endian byte order"},
      {1250, "windows-1250", "ANSI Central European; Central European (Windows)"},
      {1251, "windows-1251", "ANSI Cyrillic; Cyrillic (Windows)"},
      {1252, "windows-1252", "ANSI Latin 1; Western European (Windows)"},
      {12000, "utf-32", "Unicode UTF-32, little endian byte order"},
      {20127, "us-ascii", "US-ASCII (7-bit)"},
      {21027, "", "(deprecated)"},
      {28591, "iso-8859-1", "ISO 8859-1 Latin 1; Western European (ISO)"},
      {54936, "GB18030", ""},
      {65000, "utf-7", "Unicode (UTF-7)"},
      {65001, "utf-8", "Unicode (UTF-8)"},
      {0, "", ""},
      {1234, "", ""},
      {65535, "", ""},
  };
  // The last three rows are misses of different kinds: 0 lies before the first row, 1234 falls
  // between two rows, and 65535 runs past the last one.
  for (const auto& r : rows) {
    const TVXCodePageNameRec rec = CodePageToRec(r.codePage);
    EXPECT_EQ(rec.Identifier, r.identifier) << r.codePage;
    EXPECT_EQ(rec.DisplayName, r.displayName) << r.codePage;
    EXPECT_EQ(CodePageName(r.codePage), r.displayName) << r.codePage;
  }
}

TEST(CodePageTable, HasTheListedShape) {
  std::set<std::uint16_t> emptyIdentifiers, emptyNames;
  for (std::size_t i = 0; i < CodePageRowCount; ++i) {
    if (i > 0) {
      // Strictly less, so a duplicated number fails just like a misplaced one.
      EXPECT_LT(CodePageRows[i - 1].CodePage, CodePageRows[i].CodePage);
    }
    if (std::string(CodePageRows[i].Identifier).empty()) emptyIdentifiers.insert(CodePageRows[i].CodePage);
    if (std::string(CodePageRows[i].DisplayName).empty()) emptyNames.insert(CodePageRows[i].CodePage);
    // Every row is found by its own number.
    EXPECT_EQ(CodePageName(CodePageRows[i].CodePage), CodePageRows[i].DisplayName);
  }
  // Whole sets are compared, so a name that newly appears fails the test just as a name that is
  // lost does.
  EXPECT_EQ(emptyIdentifiers, (std::set<std::uint16_t>{709, 710, 21027, 50229, 50930, 50931, 50933,
                                                       50935, 50936, 50937, 50939, 51950}));
  EXPECT_EQ(emptyNames, (std::set<std::uint16_t>{54936}));
  // Two code pages may share an identifier, so it cannot serve as a unique key.
  EXPECT_EQ(CodePageToRec(50220).Identifier, CodePageToRec(50222).Identifier);
  EXPECT_EQ(CodePageRows[0].CodePage, 37);
  EXPECT_EQ(CodePageRows[CodePageRowCount - 1].CodePage, 65001);
}

TEST(LanguageNameOf, GivesTheSystemsNames) {
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test.
  EXPECT_EQ(LanguageNameOf(0x0409).rfind("English", 0), 0u);
  EXPECT_NE(LanguageNameOf(0x0415).find("Polish"), std::string::npos);
  EXPECT_LE(LanguageNameOf(0x7C04).size(), 255u);  // whatever the system says, bounded
}

}  // namespace
