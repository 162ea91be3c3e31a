/*
 * Builds small executables with chosen version resources, writes them to temporary files and
 * checks what the reader, the text layout and the extension filter make of them. The fixture with
 * two translations, US English and Polish, is the base for most cases, which change one property
 * of it at a time. Layout is tested on a hand-made record, so those expectations do not depend on
 * reading. The last test feeds byte strings straight to the sign repair.
 */
#include "versioninfo/version_info.h"

#include <gtest/gtest.h>

#include <string>

#include "pe/test_fixture.h"
#include "versioninfo/version_info_str.h"

namespace {

using pe_fixture::TempFile;

// Wraps the resource described by spec in a complete PE image; pe32Plus selects the 64-bit header
// layout instead of the 32-bit one.
pe_fixture::Bytes Pe(const pe_fixture::VersionSpec& spec, bool pe32Plus = false) {
  return pe_fixture::BuildPe(pe_fixture::VersionResource(spec), pe32Plus).Data;
}

TEST(TVXVersionInfo, ReadsOneEntryPerTranslationInTableOrder) {
  // The same expectations must hold for both header layouts, since only the way to the resource
  // differs.
  for (bool pe32Plus : {false, true}) {
    const TempFile file("two.dll", Pe(pe_fixture::TwoTranslations(), pe32Plus));
    const TVXVersionInfo info(file.Path());
    ASSERT_TRUE(info.Valid);
    EXPECT_EQ(info.ErrorCode, 0);
    EXPECT_EQ(info.FileName, file.Path());
    ASSERT_EQ(info.Count(), 2);
    EXPECT_EQ(info.EnglishItemIndex, 0);
    EXPECT_TRUE(info.FixedInfoPresent);
    // The signature that Windows defines for this structure, so a match shows that the fixed part
    // was read from the right offset.
    EXPECT_EQ(info.FixedFileInfo.dwSignature, 0xFEEF04BDu);
    // High word 5 and low word 6, which is product version 5.6.
    EXPECT_EQ(info.FixedFileInfo.dwProductVersionMS, 0x00050006u);
    EXPECT_EQ(info.FileVersionMajor, 1);
    EXPECT_EQ(info.FileVersionMinor, 2);
    EXPECT_EQ(info.FileVersionRelease, 3);
    EXPECT_EQ(info.FileVersionBuild, 4);

    const TVIStringInfoItem english = info.GetItem(0);
    EXPECT_EQ(english.Language, 0x0409);
    EXPECT_EQ(english.CodePage, 1200);
    EXPECT_EQ(english.CodePageText, "1200 - Unicode UTF-16, little endian byte order (BMP of ISO 10646)");
    EXPECT_EQ(english.LanguageName.rfind("English", 0), 0u);
    EXPECT_EQ(english.ProductName, "Example\xC2\xAE");
    EXPECT_EQ(english.OriginalFileName, "example.dll");  // stored as "OriginalFilename"
    EXPECT_EQ(english.Comments, "");

    const TVIStringInfoItem polish = info.GetItem(1);
    EXPECT_EQ(polish.Language, 0x0415);
    EXPECT_EQ(polish.CodePage, 1250);
    EXPECT_EQ(polish.CodePageText, "1250 - ANSI Central European; Central European (Windows)");
    // The literal is split after \x82 because a hex escape takes every hex digit that follows, and
    // the "a" would become part of it.
    EXPECT_EQ(polish.CompanyName, "Przyk\xC5\x82" "adowa Sp\xC3\xB3\xC5\x82ka");
    EXPECT_EQ(polish.FileVersion, "");  // the Polish table has none

    // Index 2 equals Count and is the first one past the end; -1 covers the separate check for
    // negative values.
    EXPECT_THROW(info.GetItem(2), EVersionInfoError);
    EXPECT_THROW(info.GetItem(-1), EVersionInfoError);
  }
}

TEST(TVXVersionInfo, EnglishIndexIsTheLastUsEnglishEntry) {
  const struct {
    std::vector<pe_fixture::Translation> table;
    int englishIndex;
  } cases[] = {
      {{{0x0415, 1250}, {0x0409, 1200}}, 1},
      {{{0x0409, 1252}, {0x0415, 1250}, {0x0409, 1200}}, 2},
      {{{0x0415, 1250}, {0x0407, 1252}}, -1},
  };
  // The cases put US English last, put it both first and last, and leave it out. The middle one
  // tells the last match from the first, and the final one keeps the initial -1.
  for (const auto& c : cases) {
    pe_fixture::VersionSpec spec = pe_fixture::TwoTranslations();
    spec.Translations = c.table;
    const TempFile file("order.dll", Pe(spec));
    const TVXVersionInfo info(file.Path());
    ASSERT_TRUE(info.Valid);
    EXPECT_EQ(info.Count(), static_cast<int>(c.table.size()));
    EXPECT_EQ(info.EnglishItemIndex, c.englishIndex);
  }
}

TEST(TVXVersionInfo, ErrorCodesNameTheStepThatFailed) {
  pe_fixture::VersionSpec noTable = pe_fixture::TwoTranslations();
  noTable.WithTranslation = false;
  // The three lengths reach two different checks: 0 bytes is an empty table, while 6 and 2 are not
  // multiples of four. The 6-byte table holds one whole entry and must still yield none.
  pe_fixture::VersionSpec emptyTable = pe_fixture::TwoTranslations();
  emptyTable.TranslationBytes = 0;
  pe_fixture::VersionSpec oddTable = pe_fixture::TwoTranslations();
  oddTable.TranslationBytes = 6;
  pe_fixture::VersionSpec shortTable = pe_fixture::TwoTranslations();
  shortTable.TranslationBytes = 2;
  const struct {
    const char* name;
    pe_fixture::Bytes data;
    int errorCode;
  } cases[] = {
      {"text.dll", pe_fixture::Bytes{'t', 'e', 'x', 't'}, 11},
      {"empty.dll", {}, 11},
      {"bare.dll", pe_fixture::BarePe(true).Data, 11},
      {"notable.dll", Pe(noTable), 13},
      {"emptytable.dll", Pe(emptyTable), 14},
      {"oddtable.dll", Pe(oddTable), 15},
      {"shorttable.dll", Pe(shortTable), 15},
  };
  for (const auto& c : cases) {
    const TempFile file(c.name, c.data);
    const TVXVersionInfo info(file.Path());
    EXPECT_FALSE(info.Valid) << c.name;
    EXPECT_EQ(info.ErrorCode, c.errorCode) << c.name;
    // A failed read leaves no partial entries behind, so callers may rely on Count as well as on
    // Valid.
    EXPECT_EQ(info.Count(), 0) << c.name;
    EXPECT_EQ(info.EnglishItemIndex, -1) << c.name;
  }
  // Created only for its directory, which gives a path that exists and one beside it that does
  // not.
  const TempFile any("x.dll", {});
  const TVXVersionInfo missing(any.Dir() + "/not-there.dll");
  EXPECT_FALSE(missing.Valid);
  EXPECT_EQ(missing.ErrorCode, 10);
  const TVXVersionInfo directory(any.Dir());  // exists, but holds no resource
  EXPECT_FALSE(directory.Valid);
  EXPECT_EQ(directory.ErrorCode, 11);
}

TEST(TVXVersionInfo, WithoutFixedPartStillYieldsEntries) {
  pe_fixture::VersionSpec spec = pe_fixture::TwoTranslations();
  // Only the fixed part is left out, so the zeros checked below are defaults while both
  // translations still arrive.
  spec.WithFixedInfo = false;
  const TempFile file("nofixed.dll", Pe(spec));
  const TVXVersionInfo info(file.Path());
  EXPECT_TRUE(info.Valid);
  EXPECT_FALSE(info.FixedInfoPresent);
  EXPECT_EQ(info.FixedFileInfo.dwSignature, 0u);
  EXPECT_EQ(info.FileVersionMajor, 0);
  EXPECT_EQ(info.Count(), 2);
}

// Fills three of the eight main strings and none of the optional ones, so the layout tests see
// both filled and empty values.
TVIStringInfoItem SampleItem() {
  TVIStringInfoItem item;
  item.Language = 0x0409;
  item.CodePage = 1200;
  item.LanguageName = "English (United States)";
  item.CodePageText = "1200 - Unicode UTF-16, little endian byte order (BMP of ISO 10646)";
  item.ProductName = "Example";
  item.FileVersion = "1.2";
  item.CompanyName = "Example Software";
  return item;
}

TEST(InfoText, BuildsTheLabelledBlock) {
  // An empty file is enough: the reader ends up invalid, but InfoText works from its arguments
  // alone.
  const TempFile none("none.dll", {});
  const TVXVersionInfo reader(none.Path());
  const TVIStringInfoItem item = SampleItem();
  // The main strings keep their lines even when empty, unlike the optional ones.
  const std::string eightLines =
      "  ProductName: Example\r\n"
      "  ProductVersion: \r\n"
      "  FileVersion: 1.2\r\n"
      "  FileDescription: \r\n"
      "  OriginalFileName: \r\n"
      "  InternalName: \r\n"
      "  CompanyName: Example Software\r\n"
      "  LegalCopyright:";  // the trailing blank goes with the trimming
  EXPECT_EQ(reader.InfoText(item, false, false, "  "), eightLines);
  // The numbers appear in decimal, so language 0x0409 is printed as 1033.
  EXPECT_EQ(reader.InfoText(item, true, true, "  "),
            "  Translation - Language: 1033\r\n"
            "  Translation - CodePage: 1200\r\n"
            "  Language name: English (United States)\r\n"
            "  Code page: 1200 - Unicode UTF-16, little endian byte order (BMP of ISO 10646)\r\n" +
                eightLines);

  TVIStringInfoItem extra = item;
  extra.LegalCopyright = "(c) me";
  extra.PrivateBuild = "private";
  // Everything after "note" is below 33 and must go, whatever the mix of blanks, tab and line
  // break.
  extra.Comments = "note \t \r\n ";
  EXPECT_EQ(reader.InfoText(extra, false, false, ""),
            "ProductName: Example\r\nProductVersion: \r\nFileVersion: 1.2\r\nFileDescription: \r\n"
            "OriginalFileName: \r\nInternalName: \r\nCompanyName: Example Software\r\n"
            "LegalCopyright: (c) me\r\nPrivateBuild: private\r\nComments: note");

  TVIStringInfoItem trademarkOnly = item;
  trademarkOnly.LegalTrademarks = "TM ";
  trademarkOnly.SpecialBuild = "special";
  const std::string text = reader.InfoText(trademarkOnly, false, false, "");
  // The blank after "TM" stays, because trimming works on the end of the whole block and not on
  // each line.
  EXPECT_NE(text.find("LegalCopyright: \r\nLegalTrademarks: TM \r\nSpecialBuild: special"),
            std::string::npos);
  // The seven letters of "special" must be the very end, which shows that the line break added
  // after SpecialBuild was removed.
  EXPECT_EQ(text.substr(text.size() - 7), "special");
}

TEST(GetVersionInfoStr, PrintsTheEnglishEntryOfExecutablesOnly) {
  const pe_fixture::Bytes data = Pe(pe_fixture::TwoTranslations(), true);
  const std::string englishBlock =
      "       ProductName: Example\xC2\xAE\r\n"
      "       ProductVersion: 5.6\r\n"
      "       FileVersion: 1.2.3.4\r\n"
      "       FileDescription: Example library\r\n"
      "       OriginalFileName: example.dll\r\n"
      "       InternalName: example\r\n"
      "       CompanyName: Example Software\r\n"
      "       LegalCopyright: Copyright \xC2\xA9 2024 Example";
  const struct {
    const char* name;
    bool shown;
  } cases[] = {
      {"lib.dll", true},  {"LIB.DLL", true},   {"prog.Exe", true}, {"codec.acm", true},
      {"filter.ax", true}, {"res.mui", true},  {"lib.txt", false}, {"lib.dll.bak", false},
      {"dll", false},     {"lib.dl", false},   {".dll", false},
  };
  // Every file holds the same bytes, so the name alone decides. Case does not matter, only the
  // last extension counts, and neither "dll" nor ".dll" is taken as having one.
  for (const auto& c : cases) {
    const TempFile file(c.name, data);
    EXPECT_EQ(GetVersionInfoStr(file.Path()), c.shown ? englishBlock : "") << c.name;
  }

  pe_fixture::VersionSpec polishOnly = pe_fixture::TwoTranslations();
  // With no US English entry the first translation is used, and its missing strings still print as
  // empty lines.
  polishOnly.Translations = {{0x0415, 1250}};
  const TempFile polish("pl.dll", Pe(polishOnly));
  EXPECT_EQ(GetVersionInfoStr(polish.Path()),
            "       ProductName: Przyk\xC5\x82" "ad\r\n"
            "       ProductVersion: \r\n"
            "       FileVersion: \r\n"
            "       FileDescription: Biblioteka przyk\xC5\x82" "adowa\r\n"
            "       OriginalFileName: \r\n"
            "       InternalName: \r\n"
            "       CompanyName: Przyk\xC5\x82" "adowa Sp\xC3\xB3\xC5\x82ka\r\n"
            "       LegalCopyright:");

  pe_fixture::VersionSpec noTable = pe_fixture::TwoTranslations();
  // The resource itself is readable here, but without a translation there is nothing to show.
  noTable.TranslationBytes = 0;
  const TempFile empty("empty.exe", Pe(noTable));
  EXPECT_EQ(GetVersionInfoStr(empty.Path()), "");
  // An accepted extension does not help when the image has no version resource; the text is empty,
  // with no sign of an error.
  const TempFile plain("plain.exe", pe_fixture::BarePe(false).Data);
  EXPECT_EQ(GetVersionInfoStr(plain.Path()), "");
  EXPECT_EQ(GetVersionInfoStr(plain.Dir() + "/missing.dll"), "");
}

TEST(VersionInfoExts, ListsTheFourteenExtensionsInOrder) {
  const std::string expected[14] = {"EXE", "DLL", "BPL", "OCX", "TLB", "SYS", "CPL",
                                    "SCR", "RS",  "RLL", "MUI", "DRV", "AX",  "ACM"};
  // The expected values are std::string, so this compares the characters and not the addresses of
  // two literals.
  for (int i = 0; i < 14; ++i) EXPECT_EQ(VersionInfoExts[i], expected[i]);
}

TEST(RepairSignBytes, MendsOnlyBytesOutsideWellFormedUtf8) {
  const struct {
    std::string in;
    std::string out;
  } cases[] = {
      {"Example\xC2\xAE \xC2\xA9 2024", "Example\xC2\xAE \xC2\xA9 2024"},  // already UTF-8
      {"Example\xAE (\xA9)", "Example\xC2\xAE (\xC2\xA9)"},                // lone 8-bit signs
      {"\xE2\x80\xA9\xE2\x84\xAE", "\xE2\x80\xA9\xE2\x84\xAE"},            // U+2029, U+212E
      {"\xF0\x9F\x84\xAE", "\xF0\x9F\x84\xAE"},                            // U+1F12E
      {"\xC0\xAE", "\xC0\xC2\xAE"},                                        // overlong form
      {"\xED\xA9\x80", "\xED\xC2\xA9\x80"},                                // a surrogate
      {"\xE2\xA9", "\xE2\xC2\xA9"},                                        // cut short
      {"\xC2\xC2\xAE", "\xC2\xC2\xAE"},
      {"\xAE\xAE", "\xC2\xAE\xC2\xAE"},
      {"", ""},
  };
  // In E2 80 A9 the last byte belongs to a valid sequence and stays. In E2 A9 the sequence is cut
  // short, so E2 is copied alone and A9 gets its C2. In C2 C2 AE the first C2 is stray, but the
  // next two bytes already form a valid sign, so nothing is added.
  for (const auto& c : cases) EXPECT_EQ(RepairSignBytes(c.in), c.out);
}

}  // namespace
