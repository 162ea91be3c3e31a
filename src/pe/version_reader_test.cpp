/*
 * Checks the PE version reader against images and VS_VERSIONINFO blocks that the fixture builds in
 * memory, so apart from the FileByteSource test no real file is needed. Read runs the resource
 * search over such an image and hands back its status and block; Text then looks a path up in a
 * block and returns its text. Some tests go through the whole image, others skip the PE layers and
 * query a block directly. The failure tests copy a good input, change bytes or cut it short, and
 * expect a status or a missing value.
 */
#include "pe/version_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "pe/test_fixture.h"
#include "platform/file_io.h"

namespace {

using pe_fixture::Bytes;
using pe::VersionStatus;

// The source only holds a span over the file's bytes; it is local to the call, so it cannot
// outlive them.
VersionStatus Read(const Bytes& file, Bytes& block) {
  pe::MemoryByteSource source(file);
  return pe::ReadVersionResource(source, block);
}

// The marker "<missing>" keeps a failed lookup apart from a value that exists but is empty, which
// comes back as "".
std::string Text(const Bytes& block, const std::string& path) {
  pe::VersionValue value;
  if (!pe::FindVersionValue(block, path, value)) return "<missing>";
  return pe::VersionValueText(block, value);
}

// The parameter is handed to BuildPe: true builds a PE32+ image, false a PE32 one, as the names
// given at the instantiation show.
class PeFormats : public testing::TestWithParam<bool> {};

TEST_P(PeFormats, FindsTheVersionResourceAndAnswersQueries) {
  const Bytes resource = pe_fixture::VersionResource(pe_fixture::TwoTranslations());
  const pe_fixture::PeImage image = pe_fixture::BuildPe(resource, GetParam());
  Bytes block;
  ASSERT_EQ(Read(image.Data, block), VersionStatus::kFound);
  EXPECT_EQ(block, resource);

  pe::VersionValue root;
  ASSERT_TRUE(pe::FindVersionValue(block, "\\", root));
  EXPECT_EQ(root.Length, 52);
  // Stored little-endian, the signature's lowest byte comes first.
  EXPECT_EQ(block[root.Offset], 0xBD);  // the fixed part's signature, FEEF04BD

  pe::VersionValue translation;
  ASSERT_TRUE(pe::FindVersionValue(block, "\\VarFileInfo\\Translation", translation));
  EXPECT_EQ(translation.Length, 8);
  // Two pairs of 16-bit little-endian words, language then code page: 09 04 B0 04 is 0x0409 with
  // 0x04B0, and 15 04 E2 04 is 0x0415 with 0x04E2. They name the string tables 040904b0 and
  // 041504e2 queried below.
  EXPECT_EQ(Bytes(block.begin() + static_cast<long>(translation.Offset),
                  block.begin() + static_cast<long>(translation.Offset) + 8),
            (Bytes{0x09, 0x04, 0xB0, 0x04, 0x15, 0x04, 0xE2, 0x04}));

  EXPECT_EQ(Text(block, "\\StringFileInfo\\040904b0\\ProductName"), "Example\u00AE");
  EXPECT_EQ(Text(block, "\\StringFileInfo\\041504e2\\CompanyName"),
            "Przyk\u0142adowa Sp\u00F3\u0142ka");
}

INSTANTIATE_TEST_SUITE_P(Pe32AndPe32Plus, PeFormats, testing::Bool(),
                         [](const auto& info) { return info.param ? "Pe32Plus" : "Pe32"; });

TEST(VersionQuery, MatchesKeysWithoutRegardToCaseAndSkipsEmptyComponents) {
  const Bytes block = pe_fixture::VersionResource(pe_fixture::TwoTranslations());
  // The last two rows guard against prefix matches in either direction: neither a key cut by one
  // letter nor one with a letter added may find FileVersion. The rows before them miss in other
  // ways: an entry absent from its table, an entry present only in the other table, and a table
  // that does not exist.
  const struct {
    const char* path;
    const char* expected;
  } cases[] = {
      {"\\StringFileInfo\\040904b0\\OriginalFileName", "example.dll"},  // stored "OriginalFilename"
      {"\\STRINGFILEINFO\\040904B0\\originalfilename", "example.dll"},
      {"\\\\StringFileInfo\\\\040904b0\\FileVersion\\", "1.2.3.4"},
      {"StringFileInfo\\040904b0\\FileVersion", "1.2.3.4"},
      {"\\StringFileInfo\\040904b0\\Comments", "<missing>"},
      {"\\StringFileInfo\\041504e2\\FileVersion", "<missing>"},
      {"\\StringFileInfo\\04090000\\FileVersion", "<missing>"},
      {"\\StringFileInfo\\040904b0\\FileVersio", "<missing>"},
      {"\\StringFileInfo\\040904b0\\FileVersionX", "<missing>"},
  };
  for (const auto& c : cases) EXPECT_EQ(Text(block, c.path), c.expected) << c.path;
}

TEST(VersionQuery, TextsOfOneTableAnswerAsSingleQueries) {
  const Bytes block = pe_fixture::VersionResource(pe_fixture::TwoTranslations());
  const std::string_view names[] = {"ProductName", "originalfilename", "Comments", "FileVersion"};
  // Besides two real tables, one path leads nowhere and one leads to a node that exists but holds
  // none of these names; both must leave the outputs alone.
  for (const char* table : {"\\StringFileInfo\\040904b0", "\\StringFileInfo\\041504E2",
                            "\\StringFileInfo\\00000000", "\\VarFileInfo"}) {
    // The "-" shows whether an output was touched: a missing name must leave it, whereas an empty
    // text would replace it. The single query starts from "-" too, so both ways must also agree on
    // leaving a failed result unchanged.
    std::string texts[4] = {"-", "-", "-", "-"};
    std::string* const out[4] = {&texts[0], &texts[1], &texts[2], &texts[3]};
    pe::QueryTexts(block, table, names, out);
    for (int i = 0; i < 4; ++i) {
      std::string one = "-";
      pe::QueryText(block, std::string(table) + "\\" + std::string(names[i]), one);
      EXPECT_EQ(texts[i], one) << table << " " << names[i];
    }
  }
}

TEST(VersionQuery, ATableListsEveryEntryInStoredOrder) {
  const Bytes block = pe_fixture::VersionResource(pe_fixture::TwoTranslations());
  using Entries = std::vector<std::pair<std::string, std::string>>;
  Entries polish;
  // The path is spelled in another letter case than the stored keys; the entry names below must
  // still come back as stored.
  pe::QueryTable(block, "\\stringfileinfo\\041504E2", polish);
  // The literals are split after \x82 because a hex escape takes in every hex digit that follows,
  // so the "ad" of "adowa" would become part of it.
  EXPECT_EQ(polish, (Entries{{"CompanyName", "Przyk\xC5\x82" "adowa Sp\xC3\xB3\xC5\x82ka"},
                             {"FileDescription", "Biblioteka przyk\xC5\x82" "adowa"},
                             {"ProductName", "Przyk\xC5\x82" "ad"}}));
  Entries english;
  pe::QueryTable(block, "\\StringFileInfo\\040904b0", english);
  // A fatal check, since the next line indexes the sixth entry.
  ASSERT_EQ(english.size(), 8u);
  EXPECT_EQ(english[5], (std::pair<std::string, std::string>{"OriginalFilename", "example.dll"}));
  // Each entry answers as its single query does.
  for (const auto& [name, text] : english)
    EXPECT_EQ(Text(block, "\\StringFileInfo\\040904b0\\" + name), text) << name;
  // QueryTable appends, so one vector can collect both calls and a single emptiness check covers
  // them.
  Entries none;
  pe::QueryTable(block, "\\StringFileInfo\\00000000", none);
  pe::QueryTable(block, "\\VarFileInfo\\Translation", none);  // no children
  EXPECT_TRUE(none.empty());
}

// The stored length of a text counts UTF-16 characters and is only an upper limit. Each entry sets
// that limit, the first zero or the end of the node against the others, and the earliest of them
// must end the text.
TEST(VersionQuery, TextStopsAtItsLengthOrItsZero) {
  pe_fixture::Node root{u"VS_VERSION_INFO", 0, {}, -1, {}};
  pe_fixture::Node table{u"040904b0", 1, {}, -1, {}};
  pe_fixture::Node shortLength = pe_fixture::Text(u"Short", u"abcdef");
  shortLength.ValueLength = 3;
  pe_fixture::Node zeroLength = pe_fixture::Text(u"Zero", u"abc");
  zeroLength.ValueLength = 0;
  // The explicit count of 5 keeps the embedded zero and "cd" in the string; without it the
  // constructor would stop after "ab" and the case would test nothing.
  pe_fixture::Node inner{u"Inner", 1, pe_fixture::Utf16(std::u16string(u"ab\0cd", 5)), -1, {}};
  pe_fixture::Node tooLong = pe_fixture::Text(u"TooLong", u"xyz");
  tooLong.ValueLength = 0x7FFF;  // more than the node holds
  // The list copies the nodes, so their lengths have to be altered before this point.
  table.Children = {shortLength, zeroLength, inner, tooLong};
  root.Children.push_back(pe_fixture::Node{u"StringFileInfo", 1, {}, -1, {table}});
  const Bytes block = pe_fixture::Serialize(root);
  EXPECT_EQ(Text(block, "\\StringFileInfo\\040904b0\\Short"), "abc");
  // The entry is found and empty; a lookup that failed would give "<missing>".
  EXPECT_EQ(Text(block, "\\StringFileInfo\\040904b0\\Zero"), "");
  EXPECT_EQ(Text(block, "\\StringFileInfo\\040904b0\\Inner"), "ab");
  EXPECT_EQ(Text(block, "\\StringFileInfo\\040904b0\\TooLong"), "xyz");
}

TEST(VersionQuery, MalformedTreesEndTheSearch) {
  Bytes block = pe_fixture::VersionResource(pe_fixture::TwoTranslations());
  pe::VersionValue value;
  // The first child (StringFileInfo) starts right after the 52-byte fixed part.
  const std::size_t child = 40 + 52;
  // The root takes a 6-byte header and a 16-unit key with its zero, 38 bytes padded to 40, then
  // the 52-byte value, which puts the first child at 92. Every node begins with its 16-bit length,
  // so writing at 92 or at 0 changes just that. A length of 10 leaves the 6-byte header and two
  // key characters, hence no terminator; a root of 4 cannot even hold its header.
  const struct {
    const char* name;
    std::function<void(Bytes&)> breakIt;
  } cases[] = {
      {"child of length zero", [&](Bytes& b) { pe_fixture::Put16(b, child, 0); }},
      {"key without its zero inside the node", [&](Bytes& b) { pe_fixture::Put16(b, child, 10); }},
      {"root longer than the block", [&](Bytes& b) { pe_fixture::Put16(b, 0, static_cast<std::uint16_t>(b.size() + 2)); }},
      {"root shorter than a header", [&](Bytes& b) { pe_fixture::Put16(b, 0, 4); }},
  };
  for (const auto& c : cases) {
    Bytes broken = block;
    c.breakIt(broken);
    EXPECT_FALSE(pe::FindVersionValue(broken, "\\StringFileInfo\\040904b0\\ProductName", value))
        << c.name;
  }
  // A child that claims more than its parent ends with the parent, as the
  // system reads it: what lies inside is still found.
  Bytes longChild = block;
  // 0xFFF0 is 65520 bytes, far beyond the root's end, so the reader has to clip the child instead
  // of rejecting it.
  pe_fixture::Put16(longChild, child, 0xFFF0);
  EXPECT_EQ(Text(longChild, "\\StringFileInfo\\040904b0\\ProductName"), "Example\u00AE");
  EXPECT_EQ(Text(longChild, "\\VarFileInfo\\Translation"), "<missing>");  // now inside the child
  EXPECT_FALSE(pe::FindVersionValue(Bytes{}, "\\", value));
  // The block claims 6 bytes and has 5, one short of a bare node header.
  EXPECT_FALSE(pe::IsVersionBlock(Bytes{6, 0, 0, 0, 0}));
}

TEST(Utf16LeToUtf8, ConvertsPairsAndReplacesUnpairedSurrogates) {
  // U+1F600 is stored as D83D DE00: 0x10000 + (0x3D << 10) + 0x200. In the last two rows the x
  // must survive, so a lone surrogate may use up only its own unit and not the one after it.
  const struct {
    std::u16string in;
    std::string out;
  } cases[] = {
      {u"A\u00AE\u00A9", "A\xC2\xAE\xC2\xA9"},
      {u"\u20AC\u0142", "\xE2\x82\xAC\xC5\x82"},
      {u"\U0001F600", "\xF0\x9F\x98\x80"},
      {std::u16string(1, char16_t(0xD83D)), "\xEF\xBF\xBD"},
      {std::u16string{char16_t(0xDE00), u'x'}, "\xEF\xBF\xBDx"},
      {std::u16string{char16_t(0xD83D), u'x'}, "\xEF\xBF\xBDx"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(pe::Utf16LeToUtf8(pe_fixture::Utf16(c.in, false)), c.out);
  }
}

// Each case breaks one field of a good PE32+ file.
TEST(ReadVersionResource, BrokenFilesGiveAFailureStatus) {
  const Bytes resource = pe_fixture::VersionResource(pe_fixture::TwoTranslations());
  const pe_fixture::PeImage img = pe_fixture::BuildPe(resource, true);
  using pe_fixture::Put16;
  using pe_fixture::Put32;
  // The COFF header follows the 4-byte PE signature. Its section count is at +2 and the size of
  // the optional header at +16.
  const std::size_t coff = img.PeOffset + 4;
  const std::size_t section = img.SectionTable;
  // In PE32+ the directory count sits 20 bytes before the resource entry, whose index is 2, so a
  // count of 2 just excludes it. A resource directory has its entry counts at +12 and +14 and its
  // first entry at +16 (id) and +20 (offset, top bit set for a subdirectory). An offset of
  // 0x80000000 thus means the root: read as the name directory it offers id 16, not 1, hence
  // kNoResource; read as the language directory its entry is a directory where data is due, hence
  // kBadResource.
  const struct {
    const char* name;
    std::function<void(Bytes&)> breakIt;
    VersionStatus expected;
  } cases[] = {
      {"empty file", [](Bytes& b) { b.clear(); }, VersionStatus::kNotExecutable},
      {"text file", [](Bytes& b) { b.assign(100, 'x'); }, VersionStatus::kNotExecutable},
      {"MZ alone", [](Bytes& b) { b.resize(2); }, VersionStatus::kNotPe},
      {"PE offset past the end", [](Bytes& b) { Put32(b, 0x3C, 0xFFFFFFF0u); }, VersionStatus::kNotPe},
      {"no PE signature", [&](Bytes& b) { b[img.PeOffset + 1] = 'X'; }, VersionStatus::kNotPe},
      {"unknown optional header", [&](Bytes& b) { Put16(b, img.OptionalOffset, 0x107); }, VersionStatus::kBadPe},
      {"optional header too short for directories", [&](Bytes& b) { Put16(b, coff + 16, 100); }, VersionStatus::kNoResource},
      {"only two data directories", [&](Bytes& b) { Put32(b, img.ResourceDirectoryEntry - 20, 2); }, VersionStatus::kNoResource},
      {"no resource directory", [&](Bytes& b) { Put32(b, img.ResourceDirectoryEntry, 0); }, VersionStatus::kNoResource},
      {"section table past the end", [&](Bytes& b) { Put16(b, coff + 2, 0xFFFF); }, VersionStatus::kBadPe},
      {"resources outside every section", [&](Bytes& b) { Put32(b, img.ResourceDirectoryEntry, 0x90000); }, VersionStatus::kBadResource},
      {"section data past the end", [&](Bytes& b) { Put32(b, section + 20, 0x7FFFFFF0u); }, VersionStatus::kBadResource},
      {"no RT_VERSION", [&](Bytes& b) { Put32(b, img.ResourceStart + 16, 3); }, VersionStatus::kNoResource},
      {"huge entry counts", [&](Bytes& b) { Put16(b, img.ResourceStart + 12, 0xFFFF); Put16(b, img.ResourceStart + 14, 0xFFFF); }, VersionStatus::kBadResource},
      {"type entry is data", [&](Bytes& b) { Put32(b, img.ResourceStart + 20, 72); }, VersionStatus::kBadResource},
      {"name directory points at the root", [&](Bytes& b) { Put32(b, img.NameDirectory + 20, 0x80000000u); }, VersionStatus::kBadResource},
      {"root points at itself", [&](Bytes& b) { Put32(b, img.ResourceStart + 20, 0x80000000u); }, VersionStatus::kNoResource},
      {"directory offset past the section", [&](Bytes& b) { Put32(b, img.ResourceStart + 20, 0xFFFFFFF0u); }, VersionStatus::kBadResource},
      {"version resource not named 1", [&](Bytes& b) { Put32(b, img.NameDirectory + 16, 2); }, VersionStatus::kNoResource},
      {"empty name directory", [&](Bytes& b) { Put16(b, img.NameDirectory + 14, 0); }, VersionStatus::kNoResource},
      {"language entry is a directory", [&](Bytes& b) { Put32(b, img.LanguageDirectory + 20, 0x80000000u | 48); }, VersionStatus::kBadResource},
      {"data entry past the section", [&](Bytes& b) { Put32(b, img.LanguageDirectory + 20, 0x7FFFFFF0u); }, VersionStatus::kBadResource},
      {"data outside every section", [&](Bytes& b) { Put32(b, img.DataEntry, 0x50000); }, VersionStatus::kBadResource},
      {"data size beyond the file", [&](Bytes& b) { Put32(b, img.DataEntry + 4, 0xFFFFFFFFu); }, VersionStatus::kBadResource},
      {"data size zero", [&](Bytes& b) { Put32(b, img.DataEntry + 4, 0); }, VersionStatus::kNoResource},
      {"data shorter than its root says", [&](Bytes& b) { Put32(b, img.DataEntry + 4, 40); }, VersionStatus::kBadResource},
      {"root of length zero", [&](Bytes& b) { Put16(b, img.VersionData, 0); }, VersionStatus::kBadResource},
  };
  for (const auto& c : cases) {
    // A fresh copy for each case, so that the damage does not add up.
    Bytes broken = img.Data;
    c.breakIt(broken);
    // Starts non-empty to prove that the reader clears the block on failure and leaves no old
    // bytes to be taken for a result.
    Bytes block{1, 2, 3};
    EXPECT_EQ(Read(broken, block), c.expected) << c.name;
    EXPECT_TRUE(block.empty()) << c.name;
  }
}

// A cut that leaves the resource whole (only section padding is missing)
// still reads; every shorter one fails cleanly.
TEST(ReadVersionResource, EveryTruncationFailsCleanly) {
  const Bytes resource = pe_fixture::VersionResource(pe_fixture::TwoTranslations());
  const pe_fixture::PeImage img = pe_fixture::BuildPe(resource, false);
  // The file offset just past the last resource byte; a file of exactly this length already holds
  // everything the reader needs.
  const std::size_t dataEnd = img.VersionData + resource.size();
  // The upper bound is included, so the last round reads the uncut file.
  for (std::size_t length = 0; length <= img.Data.size(); ++length) {
    const Bytes cut(img.Data.begin(), img.Data.begin() + static_cast<long>(length));
    Bytes block;
    const VersionStatus status = Read(cut, block);
    if (length < dataEnd) {
      // Which failure it is depends on where the cut falls: no bytes at all give kNotExecutable,
      // "MZ" alone gives kNotPe. Only success is ruled out here.
      EXPECT_NE(status, VersionStatus::kFound) << length;
      EXPECT_TRUE(block.empty()) << length;
    } else {
      EXPECT_EQ(status, VersionStatus::kFound) << length;
      EXPECT_EQ(block, resource) << length;
    }
  }
}

// A file that never had resources is well formed, so it must report their absence and not kBadPe
// or kBadResource.
TEST(ReadVersionResource, FileWithoutResourcesIsNoResource) {
  const pe_fixture::PeImage img = pe_fixture::BarePe(false);
  Bytes block;
  EXPECT_EQ(Read(img.Data, block), VersionStatus::kNoResource);
}

// Several languages of one resource: the one the system's loader would pick
// for a US English user, which is what the Windows build shows.
TEST(ReadVersionResource, ChoosesTheLanguageTheSystemWould) {
  // Builds a version resource whose table key and ProductName both spell the language, so that
  // blocks of different languages differ and comparing bytes reveals which one was chosen.
  const auto version = [](std::uint16_t language) {
    pe_fixture::VersionSpec spec;
    spec.Translations = {{language, 1200}};
    char16_t key[9];
    const char* digits = "0123456789abcdef";
    // Takes the hex digits from the top down: 0x0415 shifted by 12, 8, 4 and 0 gives "0", "4",
    // "1", "5". The next loop appends 04b0, which is the code page 1200 set above.
    for (int i = 0; i < 4; ++i) key[i] = static_cast<char16_t>(digits[(language >> (12 - 4 * i)) & 0xF]);
    for (int i = 0; i < 4; ++i) key[4 + i] = u"04b0"[i];
    // The string built from the key below is read up to this zero.
    key[8] = 0;
    spec.Tables = {{key, {{u"ProductName", std::u16string(key)}}}};
    return pe_fixture::LanguageVersion{language, pe_fixture::VersionResource(spec)};
  };
  // One row for each step of the preference. Neutral (0x0000) beats even US English (0x0409), and
  // 0x0400 beats 0x0800. The primary language is the low 10 bits, so 0x0809 and 0x0C09 are both
  // English (9) and the first of them wins. With no preferred language at all, 0x0407 wins by
  // being first.
  const struct {
    std::vector<std::uint16_t> stored;
    std::uint16_t chosen;
  } cases[] = {
      {{0x0415}, 0x0415},
      {{0x0401, 0x0407, 0x0409, 0x0415}, 0x0409},
      {{0x0409, 0x0000}, 0x0000},
      {{0x0401, 0x0809, 0x0C09}, 0x0809},
      {{0x0407, 0x0800, 0x0400}, 0x0400},
      {{0x0407, 0x0415}, 0x0407},
  };
  for (const auto& c : cases) {
    std::vector<pe_fixture::LanguageVersion> versions;
    for (std::uint16_t language : c.stored) versions.push_back(version(language));
    const pe_fixture::PeImage img = pe_fixture::BuildPe(versions, true);
    Bytes block;
    ASSERT_EQ(Read(img.Data, block), VersionStatus::kFound);
    EXPECT_EQ(block, version(c.chosen).Version) << c.chosen;
  }
}

// Reads by position: each piece is exactly the file's bytes at its offset,
// whatever was read before, and nothing past the end is handed out.
TEST(FileByteSource, ReadsExactlyTheBytesAtEachOffset) {
  Bytes data(10000);
  // Without the i / 256 term the pattern would repeat every 256 bytes, and a read off by such a
  // distance would pass. With it, byte 0 is 0 and byte 256 is 1.
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
  const pe_fixture::TempFile file("data.bin", data);
  const platform::FileHandle handle = platform::FileOpen(file.Path(), platform::kAccessRead,
                                                         platform::kShareRead);
  ASSERT_NE(handle, platform::kInvalidFileHandle);
  // From here the source owns the handle and closes it, so the test must not.
  pe::FileByteSource source(handle, data.size());
  ASSERT_TRUE(source.IsOpen());
  ASSERT_EQ(source.Size(), data.size());
  // The offsets jump back and forth, so a read that relied on the position left by the one before
  // would fail. {10000, 0} asks for nothing exactly at the end, which is allowed, and the buffer
  // pointer may then be null.
  const struct {
    std::uint64_t offset;
    std::size_t count;
  } pieces[] = {{9000, 1000}, {0, 2}, {4095, 4097}, {17, 64}, {9999, 1}, {10000, 0}, {0, 10000}};
  for (const auto& p : pieces) {
    // The 0xEE filling lets bytes that were never written show up as a mismatch.
    Bytes got(p.count, 0xEE);
    ASSERT_TRUE(source.ReadAt(p.offset, got.data(), got.size())) << p.offset;
    EXPECT_TRUE(std::equal(got.begin(), got.end(), data.begin() + static_cast<std::ptrdiff_t>(p.offset)))
        << p.offset;
  }
  std::uint8_t byte = 0;
  // One of the two bytes exists, yet the read must fail as a whole. An offset beyond the end fails
  // even for zero bytes.
  EXPECT_FALSE(source.ReadAt(9999, &byte, 2));
  EXPECT_FALSE(source.ReadAt(10001, &byte, 0));

  // Offset 0 lies within the given size, so only the invalid handle can make this read fail.
  pe::FileByteSource none(platform::kInvalidFileHandle, data.size());
  EXPECT_FALSE(none.IsOpen());
  EXPECT_FALSE(none.ReadAt(0, &byte, 1));
}

}  // namespace
