/*
 * Checks the process functions against the running test program itself: the tests change its
 * environment and current directory, then compare the answers with the values just set or with
 * what std::filesystem reports. SetVar makes the environment changes on both systems, and the
 * #ifdef branches hold the expectations that differ between Windows and Linux. This state belongs
 * to the whole process, so the directory test puts back what it changed before it checks anything.
 */
#include "platform/process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#ifdef _WIN32
#include <windows.h>

#include "platform/windows/wide_string.h"
#else
#include <stdlib.h>
#endif

namespace {

// A null value removes the variable, while "" leaves it set with an empty value; the IsEnvVarSet
// checks depend on that difference.
void SetVar(const char* name, const char* value) {
#ifdef _WIN32
  ::SetEnvironmentVariableW(platform::win::ToWide(name).c_str(),
                            value ? platform::win::ToWide(value).c_str() : nullptr);
#else
  if (value == nullptr)
    ::unsetenv(name);
  else
    ::setenv(name, value, 1);
#endif
}

TEST(Process, ReadsOneEnvironmentVariable) {
  // The value holds a second '=', a ';' and a two-byte UTF-8 letter, so splitting at the wrong '='
  // or changing the encoding would show.
  SetVar("DIRSCRY_TEST_VAR", "C:\\a;b=c; \xC3\xA9");
  // This name is a prefix of the one above, and DIRSCRY_TEST_V, which is not set here, is a prefix
  // of both: a lookup that compared only the beginning of a name would return a wrong value.
  SetVar("DIRSCRY_TEST_VA", "shorter name");
  EXPECT_EQ(platform::GetEnvVar("DIRSCRY_TEST_VAR"), "C:\\a;b=c; \xC3\xA9");
  EXPECT_EQ(platform::GetEnvVar("DIRSCRY_TEST_VA"), "shorter name");
  EXPECT_EQ(platform::GetEnvVar("DIRSCRY_TEST_V"), "");
  EXPECT_EQ(platform::GetEnvVar("DIRSCRY_TEST_MISSING"), "");
  EXPECT_EQ(platform::GetEnvVar(""), "");
  SetVar("DIRSCRY_TEST_EMPTY", "");
  EXPECT_EQ(platform::GetEnvVar("DIRSCRY_TEST_EMPTY"), "");
#ifdef _WIN32
  EXPECT_EQ(platform::GetEnvVar("dirscry_test_var"), "C:\\a;b=c; \xC3\xA9");
#else
  EXPECT_EQ(platform::GetEnvVar("dirscry_test_var"), "");  // names are exact here
#endif
  SetVar("DIRSCRY_TEST_VAR", nullptr);
  EXPECT_EQ(platform::GetEnvVar("DIRSCRY_TEST_VAR"), "");

  // Set with an empty value is set; removed is not.
  EXPECT_TRUE(platform::IsEnvVarSet("DIRSCRY_TEST_EMPTY"));
  EXPECT_TRUE(platform::IsEnvVarSet("DIRSCRY_TEST_VA"));
  EXPECT_FALSE(platform::IsEnvVarSet("DIRSCRY_TEST_VAR"));
  EXPECT_FALSE(platform::IsEnvVarSet("DIRSCRY_TEST_V"));
  EXPECT_FALSE(platform::IsEnvVarSet(""));
}

TEST(Process, EnvironmentVariableNamesCompareAsTheSystemComparesThem) {
#ifdef _WIN32
  const bool ignoresCase = true;
#else
  const bool ignoresCase = false;
#endif
  // Each pair carries both answers, and ignoresCase picks one: "PATH" and "Path" are the same on
  // Windows but not on Linux. A longer name or a trailing space makes a different name on both.
  const struct {
    const char *a, *b;
    bool same, sameIgnoringCase;
  } cases[] = {
      {"PATH", "PATH", true, true},      {"PATH", "Path", false, true},
      {"PATH", "PATHEXT", false, false}, {"Path", "pAtH", false, true},
      {"", "", true, true},              {"PATH", "PATH ", false, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(platform::SameEnvVarName(c.a, c.b), ignoresCase ? c.sameIgnoringCase : c.same)
        << c.a << " " << c.b;
}

// The command search of each system: Windows looks in the current directory
// first unless NoDefaultCurrentDirectoryInExePath is set (to anything) and
// knows commands by extension; Linux shells take an empty piece for the
// current directory.
TEST(Process, CommandSearchConventions) {
  SetVar("NoDefaultCurrentDirectoryInExePath", nullptr);
#ifdef _WIN32
  EXPECT_TRUE(platform::CommandSearchStartsInCurrentDir());
  SetVar("NoDefaultCurrentDirectoryInExePath", "");
  EXPECT_FALSE(platform::CommandSearchStartsInCurrentDir());
  SetVar("NoDefaultCurrentDirectoryInExePath", nullptr);
  EXPECT_FALSE(platform::EmptyPathPieceIsCurrentDir());
  EXPECT_TRUE(platform::CommandsHaveExtensions());
#else
  // On Linux the answer must be false with the variable set and without it.
  SetVar("NoDefaultCurrentDirectoryInExePath", "1");
  EXPECT_FALSE(platform::CommandSearchStartsInCurrentDir());
  SetVar("NoDefaultCurrentDirectoryInExePath", nullptr);
  EXPECT_FALSE(platform::CommandSearchStartsInCurrentDir());
  EXPECT_TRUE(platform::EmptyPathPieceIsCurrentDir());
  EXPECT_FALSE(platform::CommandsHaveExtensions());
#endif
}

// The path as text, without a trailing separator.
std::string Plain(const std::filesystem::path& p) {
  // The loop stops at one character, so "/tmp/" becomes "/tmp" while the root "/" stays whole.
  std::string s = p.string();
  while (s.size() > 1 && (s.back() == '/' || s.back() == '\\')) s.pop_back();
  return s;
}

TEST(Process, CurrentDirectoryFollowsChanges) {
  const std::filesystem::path before = std::filesystem::current_path();
  const std::filesystem::path temp = std::filesystem::temp_directory_path();
  std::filesystem::current_path(temp);
  const std::string current = platform::GetCurrentDir();
  // Read back from the system instead of using temp, whose path may go through a symbolic link
  // that the current directory's path shows resolved.
  const std::string expected = Plain(std::filesystem::current_path());
  std::filesystem::current_path(before);
  EXPECT_EQ(current, expected);
  // A second call must follow the change back, so an answer remembered from the first would fail.
  EXPECT_EQ(platform::GetCurrentDir(), Plain(before));
}

TEST(Process, SystemDirectoryAndOwnPath) {
  const std::string system = platform::GetSystemDir();
#ifdef _WIN32
  EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::u8path(system))) << system;
  EXPECT_EQ(platform::PathListSeparator(), ';');
  EXPECT_STREQ(platform::OSShortName(), "Win");
  EXPECT_STREQ(platform::OSName(), "Windows");
#else
  EXPECT_EQ(system, "/usr");
  EXPECT_EQ(platform::PathListSeparator(), ':');
  EXPECT_STREQ(platform::OSShortName(), "Linux");
  EXPECT_STREQ(platform::OSName(), "Linux");
#endif
  const std::filesystem::path own = std::filesystem::u8path(platform::GetOwnExePath());
  EXPECT_TRUE(own.is_absolute()) << own;
  EXPECT_TRUE(std::filesystem::is_regular_file(own)) << own;
  // stem drops the extension, so one name fits the test program with ".exe" and without.
  EXPECT_EQ(own.stem().string(), "platform_test");
}

}  // namespace
