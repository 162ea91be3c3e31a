/*
 * Checks the start-up copy of the command line, with one test per target. On Windows the whole
 * line must come back unsplit although InitCommandLine gets nothing; elsewhere an argument vector
 * must come back unchanged through both queries. InitCommandLine replaces state the process
 * shares, so each check depends on the latest call before it.
 */
#include "platform/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#ifdef _WIN32

TEST(CommandLine, WindowsHandsOverTheWholeLine) {
  platform::InitCommandLine(0, nullptr);  // ignored here
  const platform::RawCommandLine raw = platform::GetRawCommandLine();
  EXPECT_FALSE(raw.already_split);
  EXPECT_TRUE(raw.args.empty());
  // The line starts with the program name, this test program's.
  EXPECT_NE(raw.text.find("platform_test"), std::string::npos) << raw.text;
  const std::vector<std::string> runtime = platform::GetRuntimeArguments();
  ASSERT_FALSE(runtime.empty());
  EXPECT_NE(runtime[0].find("platform_test"), std::string::npos) << runtime[0];
}

#else

TEST(CommandLine, LinuxKeepsTheVectorAsTheShellSplitIt) {
  char a0[] = "dirscry";
  char a1[] = "long file name*";
  char a2[] = "";
  // The byte 0xFF occurs in no valid UTF-8, so this argument shows that bytes are kept without
  // conversion or checking.
  char a3[] = "\xff-n";
  char* argv[] = {a0, a1, a2, a3, nullptr};
  platform::InitCommandLine(4, argv);
  const std::vector<std::string> expected = {"dirscry", "long file name*", "", "\xff-n"};
  const platform::RawCommandLine raw = platform::GetRawCommandLine();
  EXPECT_TRUE(raw.already_split);
  EXPECT_EQ(raw.args, expected);
  EXPECT_EQ(raw.text, "");
  EXPECT_EQ(platform::GetRuntimeArguments(), expected);

  // A count larger than the vector stops at its terminating null.
  platform::InitCommandLine(9, argv);
  EXPECT_EQ(platform::GetRuntimeArguments(), expected);
  platform::InitCommandLine(2, argv);
  EXPECT_EQ(platform::GetRuntimeArguments(), (std::vector<std::string>{"dirscry", "long file name*"}));
  // A null vector gives an empty list whatever the count, and the two arguments kept by the
  // previous call are gone.
  platform::InitCommandLine(3, nullptr);
  EXPECT_TRUE(platform::GetRawCommandLine().args.empty());
}

#endif
