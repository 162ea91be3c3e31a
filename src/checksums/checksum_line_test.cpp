/*
 * Checks the checksum lines in both directions from tables of cases. The write test compares each
 * line with its exact expected text, then parses it again to see that name and algorithm come
 * back. The read test gives lines in both formats, with the variations the parser accepts, beside
 * lines it must refuse.
 */
#include "checksums/checksum_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace checksums {
namespace {

// The lengths matter as much as the digits: 32, 40 and 64 characters are what lets a GNU line be
// matched to its algorithm.
const std::string kMd5 = "d41d8cd98f00b204e9800998ecf8427e";
const std::string kSha1 = "da39a3ee5e6b4b0d3255bfef95601890afd80709";
const std::string kSha256 = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";

// One name with the full text expected in each format, line break included.
struct WriteCase {
  std::string name;
  std::string gnu;  // GnuLine(kMd5, name)
  std::string bsd;  // BsdLine(kSha1, name)
};

TEST(ChecksumLines, EscapeOnlyNamesWithABackslashOrALineBreak) {
  // The cases cover a name that holds the BSD separator, names with a backslash, a line break or
  // both kinds of ordinary blanks, and a name with a leading blank, which must survive after the
  // two separating characters.
  const std::vector<WriteCase> cases = {
      {"/usr/bin/ls", kMd5 + "  /usr/bin/ls\n", "SHA1 (/usr/bin/ls) = " + kSha1 + "\n"},
      {"two words (x) = y", kMd5 + "  two words (x) = y\n",
       "SHA1 (two words (x) = y) = " + kSha1 + "\n"},
      {"a\\b", "\\" + kMd5 + "  a\\\\b\n", "\\SHA1 (a\\\\b) = " + kSha1 + "\n"},
      {"new\nline", "\\" + kMd5 + "  new\\nline\n", "\\SHA1 (new\\nline) = " + kSha1 + "\n"},
      {"Z:\\dir\\a.exe", "\\" + kMd5 + "  Z:\\\\dir\\\\a.exe\n",
       "\\SHA1 (Z:\\\\dir\\\\a.exe) = " + kSha1 + "\n"},
      {"tab\tcr\r", kMd5 + "  tab\tcr\r\n", "SHA1 (tab\tcr\r) = " + kSha1 + "\n"},
      {" lead", kMd5 + "   lead\n", "SHA1 ( lead) = " + kSha1 + "\n"},
  };
  for (const WriteCase& c : cases) {
    EXPECT_EQ(GnuLine(kMd5, c.name), c.gnu) << c.name;
    EXPECT_EQ(BsdLine(Algorithm::kSha1, kSha1, c.name), c.bsd) << c.name;
    const bool lineBreak = c.name.find('\n') != std::string::npos;
    // A name with a backslash but no line break is escaped in a checksum line, yet shown as it is
    // in a verdict.
    EXPECT_EQ(NameForVerdict(c.name), lineBreak ? "\\" + EscapeName(c.name) : c.name);
    // What is written is read back as it was, the CR at the end of a name aside.
    if (c.name.back() == '\r') continue;
    // The parser takes a line without its line break, so the last character is cut off first.
    const auto gnu = ParseChecksumLine(c.gnu.substr(0, c.gnu.size() - 1));
    ASSERT_TRUE(gnu) << c.gnu;
    EXPECT_EQ(gnu->Name, c.name);
    EXPECT_EQ(gnu->Algo, Algorithm::kMd5);
    const auto bsd = ParseChecksumLine(c.bsd.substr(0, c.bsd.size() - 1));
    ASSERT_TRUE(bsd) << c.bsd;
    EXPECT_EQ(bsd->Name, c.name);
    EXPECT_EQ(bsd->Algo, Algorithm::kSha1);
  }
}

// A refused line needs only its text and false; the other fields have defaults that are not looked
// at then.
struct ReadCase {
  std::string line;
  bool ok;
  Algorithm algo = Algorithm::kSha256;
  std::string hex = {};
  std::string name = {};
};

TEST(ParseChecksumLine, ReadsBothFormatsAndRefusesTheRest) {
  // The same digest as kSha256 in upper case, to show that the entry's hex comes back in lower
  // case.
  const std::string upper = "E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855";
  const std::vector<ReadCase> cases = {
      {kSha256 + "  file.txt", true, Algorithm::kSha256, kSha256, "file.txt"},
      {kSha256 + " *file.txt", true, Algorithm::kSha256, kSha256, "file.txt"},  // binary mode
      {upper + "  file.txt", true, Algorithm::kSha256, kSha256, "file.txt"},
      {kSha1 + "  a  b", true, Algorithm::kSha1, kSha1, "a  b"},
      {kMd5 + "  x\r", true, Algorithm::kMd5, kMd5, "x"},  // a file written on Windows
      {"cbf43926  crc.bin", true, Algorithm::kCrc32, "cbf43926", "crc.bin"},
      {"\\" + kMd5 + "  a\\\\b\\nc\\rd", true, Algorithm::kMd5, kMd5, "a\\b\nc\rd"},
      {kMd5 + "  C:\\tools\\x.exe", true, Algorithm::kMd5, kMd5, "C:\\tools\\x.exe"},  // unescaped
      {"SHA256 (a b) = " + kSha256, true, Algorithm::kSha256, kSha256, "a b"},
      {"MD5   (padded) = " + kMd5, true, Algorithm::kMd5, kMd5, "padded"},  // rhash --bsd
      {"SHA1 (f(1) = 2) = " + kSha1, true, Algorithm::kSha1, kSha1, "f(1) = 2"},
      {"CRC32 (c) = CBF43926", true, Algorithm::kCrc32, "cbf43926", "c"},
      {"\\SHA256 (a\\\\b) = " + kSha256, true, Algorithm::kSha256, kSha256, "a\\b"},
      {"SHA256 (a\\b) = " + kSha256, true, Algorithm::kSha256, kSha256, "a\\b"},
      {"", false},
      {"\\", false},
      {"# a comment", false},
      {kSha256 + " file.txt", false},           // one blank only
      {kSha256 + "  ", false},                  // no name
      {kSha256.substr(1) + "  odd", false},     // 63 digits
      {"abcdef  six digits", false},
      {"g" + kMd5.substr(1) + "  not hex", false},
      {"\\" + kMd5 + "  bad\\escape", false},
      {"\\" + kMd5 + "  trailing\\", false},
      {"SHA256 (a) = " + kMd5, false},           // the length does not fit the tag
      {"SHA512 (a) = " + kSha256 + kSha256, false},
      {"SHA256 () = " + kSha256, false},
      {"SHA256 (a) " + kSha256, false},
      {"SHA256 a) = " + kSha256, false},
      {"sha256 (a) = " + kSha256, false},
  };
  for (const ReadCase& c : cases) {
    const std::optional<ChecksumEntry> entry = ParseChecksumLine(c.line);
    // A wrong verdict on one line ends the test here, so that the fields of a missing entry are
    // not read.
    ASSERT_EQ(entry.has_value(), c.ok) << c.line;
    if (!entry) continue;
    EXPECT_EQ(entry->Algo, c.algo) << c.line;
    EXPECT_EQ(entry->Hex, c.hex) << c.line;
    EXPECT_EQ(entry->Name, c.name) << c.line;
  }
}

}  // namespace
}  // namespace checksums
