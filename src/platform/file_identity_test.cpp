/*
 * Makes one file and one directory reachable under several names and checks that
 * platform::GetFileIdentity gives equal results for names of the same thing, different ones for
 * different things and nothing for names that lead nowhere. Links come from MakeLink, whose result
 * decides whether the checks that need a link run at all, so a user who may not make links still
 * gets the rest of the test.
 */
#include "platform/file_identity.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/filesystem.h"
#include "platform/temp_tree_for_tests.h"

#ifdef _WIN32
#include <windows.h>

#include "platform/windows/wide_string.h"
#else
#include <unistd.h>
#endif

namespace {

// A symbolic link; false where this user may not make one. (Wine reports
// success and makes nothing: the link must exist afterwards. The whole-program
// tests reach Windows through links made on the Linux side.)
bool MakeLink(const std::string& target, const std::string& link, bool dir) {
#ifdef _WIN32
  DWORD flags = SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE;
  // Windows stores in the link whether it leads to a directory, so the caller has to say so; on
  // Linux dir is ignored.
  if (dir) flags |= SYMBOLIC_LINK_FLAG_DIRECTORY;
  const std::wstring wideLink = platform::win::ToWide(link);
  // GetFileAttributesW reads the link and not its target, so a dangling link still counts as made.
  return CreateSymbolicLinkW(wideLink.c_str(), platform::win::ToWide(target).c_str(), flags) != 0 &&
         GetFileAttributesW(wideLink.c_str()) != INVALID_FILE_ATTRIBUTES;
#else
  (void)dir;
  return symlink(target.c_str(), link.c_str()) == 0;
#endif
}

TEST(FileIdentity, NamesOfOneFileShareTheIdentity) {
  TempTree tree;
  const char sep = platform::PathDelimiter();
  const std::string file = tree.File("a/tool", "x");
  const std::string dir = tree.Dir("d");
  std::filesystem::create_hard_link(tree.Native("a/tool"), tree.Native("a/hard"));
  // Both targets are relative to the directory holding the link: "d" from the tree's root, and
  // "tool" from a, so that a/soft leads to a/tool.
  const bool haveDirLink = MakeLink("d", tree.Path("linked"), true);
  const bool haveFileLink = MakeLink("tool", tree.Path("a/soft"), false);

  const auto fileId = platform::GetFileIdentity(file);
  const auto dirId = platform::GetFileIdentity(dir);
  ASSERT_TRUE(fileId.has_value());
  ASSERT_TRUE(dirId.has_value());
  // Without this, a function returning one constant identity would pass every comparison below.
  EXPECT_NE(*fileId, *dirId);

  struct Case {
    std::string name;
    // A reference to fileId or dirId, both of which outlive the table.
    const std::optional<platform::FileIdentity>& same;
  } cases[] = {
      {tree.Path("a/hard"), fileId},
      {tree.Path("a") + sep + "." + sep + "tool", fileId},
      {dir + sep, dirId},
      {tree.Path("d/../d"), dirId},
  };
  // An optional without a value never equals one with a value, so a name that cannot be read fails
  // here too.
  for (const auto& c : cases) EXPECT_EQ(platform::GetFileIdentity(c.name), c.same) << c.name;
  // Links are followed; where the system lets this user make them at all.
  if (haveDirLink) {
    EXPECT_EQ(platform::GetFileIdentity(tree.Path("linked")), dirId);
  }
  if (haveFileLink) {
    EXPECT_EQ(platform::GetFileIdentity(tree.Path("a/soft")), fileId);
  }
}

TEST(FileIdentity, DifferentFilesDiffer) {
  TempTree tree;
  // The two files hold the same data, so the identity cannot come from the contents.
  const auto one = platform::GetFileIdentity(tree.File("one", "same"));
  const auto two = platform::GetFileIdentity(tree.File("two", "same"));
  ASSERT_TRUE(one.has_value());
  ASSERT_TRUE(two.has_value());
  EXPECT_NE(*one, *two);
}

TEST(FileIdentity, WhatCannotBeReadHasNone) {
  TempTree tree;
  const bool haveDangling = MakeLink(tree.Path("nothing"), tree.Path("dangling"), false);
  // The last name is built with its length, 3, because the constructor without one would stop at
  // the NUL and leave just "a".
  for (const std::string& name :
       {tree.Path("missing"), tree.Path("missing/x"), std::string(), std::string("a\0b", 3)})
    EXPECT_FALSE(platform::GetFileIdentity(name).has_value()) << name;
  if (haveDangling) {
    EXPECT_FALSE(platform::GetFileIdentity(tree.Path("dangling")).has_value());
  }
}

}  // namespace
