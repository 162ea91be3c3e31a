/*
 * Checks colour sequences, code page conversion and the queries and writes on the standard
 * streams. The first two are compared with fixed tables in this process. The stream tests redirect
 * stdout or stderr, so they do it in a child process that reports through its exit code: 0 for
 * success, 3 when a stream could not be reopened, 4 when a check failed. The parent then looks at
 * the exit code and, for the write test, at the file left behind.
 */
#include "platform/console.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

TEST(AnsiAttributeSequence, MapsConsoleColorsToSgrCodes) {
  const int sgr[16] = {30, 34, 32, 36, 31, 35, 33, 37, 90, 94, 92, 96, 91, 95, 93, 97};
  for (unsigned color = 0; color < 16; ++color) {
    // A start attribute that differs from the colour in both halves.
    const unsigned other = (color + 1) % 16;
    // The same colour goes in both halves: colour 5 gives attribute 0x55 against start 0x66, hence
    // 35 for the text and 45 for the background. Were either half equal to the start, 39 or 49
    // would come out instead.
    const auto attr = static_cast<std::uint16_t>(color | (color << 4));
    const auto start = static_cast<std::uint16_t>(other | (other << 4));
    EXPECT_EQ(platform::AnsiAttributeSequence(attr, start),
              "\x1b[" + std::to_string(sgr[color]) + ";" + std::to_string(sgr[color] + 10) + "m")
        << color;
  }
}

TEST(AnsiAttributeSequence, StartColorsAreTheTerminalDefaults) {
  EXPECT_EQ(platform::AnsiAttributeSequence(0x07, 0x07), "\x1b[0m");
  // Text 12 differs from the start's 7 and gives 91; background 0 equals the start's once 0x80 is
  // masked off, so it gives 49.
  EXPECT_EQ(platform::AnsiAttributeSequence(0x0C, 0x8007), "\x1b[91;49m");
  EXPECT_EQ(platform::AnsiAttributeSequence(0x8007, 0x0007), "\x1b[0m");  // high bits ignored
  EXPECT_EQ(platform::AnsiAttributeSequence(0x47, 0x07), "\x1b[39;41m");
  EXPECT_EQ(platform::AnsiAttributeSequence(0x1E, 0x1F), "\x1b[93;49m");
}

TEST(Utf8ToCodePage, EncodesForTheCodePage) {
  struct Case {
    std::uint32_t codePage;
    std::string text;
    std::string bytes;
  };
  // The UTF-16LE result holds a zero byte, so its length of 4 is given explicitly; a plain literal
  // would end after the "A".
  const Case cases[] = {
      {65001, "caf\xC3\xA9 \xE2\x82\xAC", "caf\xC3\xA9 \xE2\x82\xAC"},
      {1252, "caf\xC3\xA9 \xE2\x82\xAC", "caf\xE9 \x80"},
      {866, "\xD0\x96", "\x86"},                        // Cyrillic capital zhe
      {1200, "A\xE2\x82\xAC", std::string("A\0\xAC\x20", 4)},  // UTF-16LE
      {12345, "caf\xC3\xA9", "caf\xC3\xA9"},            // no such code page
      {1252, "", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::Utf8ToCodePage(c.text, c.codePage), c.bytes) << c.codePage;
}

// Binary mode and stream buffer iterators keep line breaks, blanks and zero bytes as they are. A
// file that cannot be opened reads as empty.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// In a child whose standard output is a file: every byte arrives, and a file
// is no console.
TEST(StdOutDeathTest, WritesAllBytesAndKnowsAFileIsNoConsole) {
  // In this style the child starts the test program anew and runs this test up to the death
  // statement, so the lines before it run in both processes and must give both the same path.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string path = ::testing::TempDir() + "dirscry_stdout_bytes.txt";
  std::remove(path.c_str());
  std::string bytes(300000, '\0');
  // 7 and 256 share no factor, so every 256 bytes in a row hold each byte value once, including
  // zero, CR and LF, which a text-mode write could alter.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 % 256);
  EXPECT_EXIT(
      {
        if (std::freopen(path.c_str(), "wb", stdout) == nullptr) std::exit(3);
        const bool console = platform::QueryStdOutConsole().IsConsole;
        const bool written = platform::WriteStdOut(console ? "console|" : "file|") &&
                             platform::WriteStdOut(bytes) && platform::WriteStdOut("");
        std::exit(written ? 0 : 4);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(ReadFile(path), "file|" + bytes);
  std::remove(path.c_str());
}

// In a child: standard output and standard error on one file, then on two.
TEST(StdOutDeathTest, KnowsWhenStandardErrorSharesItsFile) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string one = ::testing::TempDir() + "dirscry_shared_one.txt";
  const std::string two = ::testing::TempDir() + "dirscry_shared_two.txt";
  // Standard error is opened by a separate call, so the two streams share the file but not the
  // open handle. Moving only standard error to the second file must then turn the answer to false.
  EXPECT_EXIT(
      {
        if (std::freopen(one.c_str(), "wb", stdout) == nullptr ||
            std::freopen(one.c_str(), "ab", stderr) == nullptr)
          std::exit(3);
        const bool shared = platform::StdOutSharesStdErr();
        if (std::freopen(two.c_str(), "wb", stderr) == nullptr) std::exit(3);
        const bool apart = !platform::StdOutSharesStdErr() && !platform::QueryStdErrConsole().IsConsole;
        std::exit(shared && apart ? 0 : 4);
      },
      ::testing::ExitedWithCode(0), "");
  std::remove(one.c_str());
  std::remove(two.c_str());
}

}  // namespace
