/*
 * Checks how the extension list is read, how masks are expanded from it and how names are matched
 * against it, using plain strings. The last test needs real files, since it also asks the system
 * whether they may be run, and its expectations depend on whether commands have extensions there.
 */
#include "pathenv/commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/process.h"
#include "platform/temp_tree_for_tests.h"

namespace {

const std::vector<std::string> kDefault = {".COM", ".EXE", ".BAT", ".CMD", ".VBS", ".VBE",
                                           ".JS",  ".JSE", ".WSF", ".WSH", ".MSC"};

TEST(CommandExtensions, PathextInItsOrderOrTheDefault) {
  EXPECT_EQ(CommandExtensions(""), kDefault);
  // Pieces of blanks are trimmed to nothing, so this text counts as empty too.
  EXPECT_EQ(CommandExtensions(" ; ;"), kDefault);
  EXPECT_EQ(CommandExtensions(".py;.EXE"), (std::vector<std::string>{".py", ".EXE"}));
  // The spelling is kept as given; letter case is ignored only when comparing.
  EXPECT_EQ(CommandExtensions(" .Cmd ;;.exe;"), (std::vector<std::string>{".Cmd", ".exe"}));
}

TEST(CommandExtensions, NamesAreTriedWithEachExtensionAsCmdTriesThem) {
  const std::vector<std::string> exts = {".COM", ".EXE", ".PY"};
  struct Case {
    std::vector<std::string> masks;
    std::vector<std::string> tried;
  } cases[] = {
      {{"python"}, {"python", "python.COM", "python.EXE", "python.PY"}},
      // An extension from the list is taken as given, in any letter case.
      {{"python.exe", "tool.Py"}, {"python.exe", "tool.Py"}},
      // Any other extension is part of the name.
      {{"python3.11"}, {"python3.11", "python3.11.COM", "python3.11.EXE", "python3.11.PY"}},
      {{"py*", "*.exe"}, {"py*", "py*.COM", "py*.EXE", "py*.PY", "*.exe"}},
  };
  // Whole vectors are compared, so the order of the tried names counts as well.
  for (const auto& c : cases) EXPECT_EQ(WithCommandExtensions(c.masks, exts), c.tried);
}

TEST(CommandExtensions, ExtensionTestIgnoresCase) {
  const std::vector<std::string> exts = {".COM", ".EXE"};
  EXPECT_TRUE(HasCommandExtension("C:\\bin\\Tool.exe", exts));
  EXPECT_TRUE(HasCommandExtension("x.CoM", exts));
  EXPECT_FALSE(HasCommandExtension("tool", exts));
  // Only the last extension, ".txt", is looked up.
  EXPECT_FALSE(HasCommandExtension("tool.exe.txt", exts));
  EXPECT_FALSE(HasCommandExtension("dir.exe/tool", exts));
  // The last dot ends the name, leaving "." as the extension, which is not in the list.
  EXPECT_FALSE(HasCommandExtension(".exe.", exts));
}

// The whole test for a found file: on Windows the extension and the right
// to run; on Linux the permission alone, whatever the name.
TEST(CommandExtensions, CommandFiles) {
  TempTree tree;
  const std::string exe = tree.File("tool.exe");
  const std::string bare = tree.File("tool");
  const std::vector<std::string> exts = CommandExtensions("");
  if (platform::CommandsHaveExtensions()) {
    EXPECT_TRUE(IsCommandFile(exe, exts));
    EXPECT_FALSE(IsCommandFile(bare, exts));
    EXPECT_FALSE(IsCommandFile(tree.Path("missing.exe"), exts));
  } else {
    EXPECT_FALSE(IsCommandFile(exe, exts));  // no execute bit
    // Only "tool" gets the bit, so it passes with no extension while "tool.exe" was refused with a
    // listed one.
    std::filesystem::permissions(tree.Native("tool"), std::filesystem::perms::owner_exec,
                                 std::filesystem::perm_options::add);
    EXPECT_TRUE(IsCommandFile(bare, exts));
  }
  // The directory's name has a listed extension, so the refusal has to come from the permission
  // test, on either system.
  EXPECT_FALSE(IsCommandFile(tree.Dir("dir.exe"), exts));
}

}  // namespace
