/*
 * Builds small directory trees on the real disk and compares what platform::LookupWays and
 * platform::CheckDirectory report about them. A way is a list of steps read from front to back, so
 * the tests look at its last step, the step before that and its first. A test first shapes its own
 * TempTree with modes, owners, links or access entries and only then asks, since the answers
 * describe the state at the time of the call. The two way tests at the top run on both systems;
 * the tests of writers and links are split between Linux and Windows.
 */
#include "platform/dir_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/temp_tree_for_tests.h"

#ifdef _WIN32
#include <windows.h>
#include <aclapi.h>

#include "platform/windows/wide_string.h"
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

using platform::DirectoryCheck;
using platform::PathStep;

std::vector<std::string> Paths(const std::vector<PathStep>& steps) {
  std::vector<std::string> paths;
  for (const PathStep& step : steps) paths.push_back(step.Path);
  return paths;
}

TEST(DirCheck, AWayRunsFromTheRootToTheDirectory) {
  TempTree tree;
  const std::string dir = tree.Dir("a/b");
  const auto ways = platform::LookupWays(dir);
  ASSERT_FALSE(ways.empty());
  // Indexing ways[0] relies on the ASSERT above, which ends the test when no way came back.
  const std::vector<std::string> paths = Paths(ways[0]);
  EXPECT_EQ(paths.back(), dir);
  // The step before the last is the parent: for a/b the way ends in a, then a/b.
  EXPECT_EQ(paths[paths.size() - 2], tree.Path("a"));
  // The root's length differs by system, so it is compared as a prefix of dir: when the first step
  // is "/", the first character of dir must be "/".
  EXPECT_EQ(paths.front(), dir.substr(0, paths.front().size()));  // the root
  for (const PathStep& step : ways[0]) EXPECT_EQ(step.Kind, PathStep::kDirectory) << step.Path;
}

TEST(DirCheck, AWayEndsAtTheFirstMissingName) {
  TempTree tree;
  // Neither name exists. The way must stop at gone, whose parent is the tree's root, and deeper
  // must not appear as a step.
  const auto ways = platform::LookupWays(tree.Path("gone/deeper"));
  ASSERT_EQ(ways.size(), 1u);
  EXPECT_EQ(ways[0].back().Path, tree.Path("gone"));
  EXPECT_EQ(ways[0].back().Kind, PathStep::kMissing);
  EXPECT_EQ(ways[0][ways[0].size() - 2].Path, tree.Root());
}

#ifndef _WIN32

TEST(DirCheck, LinuxWritersByMode) {
  struct Case {
    mode_t mode;
    std::vector<std::string> adders;
    bool sticky;
  };
  // 0777 also gives the group write permission, yet only "others" is expected. 01777 adds the
  // sticky bit, which leaves the adders as they are and sets KeepsOthersEntries. 0702 gives others
  // write without read or search permission, and they still count.
  const Case cases[] = {
      {0755, {}, false},
      {0777, {"others"}, false},
      {01777, {"others"}, true},
      {0702, {"others"}, false},
  };
  for (const Case& c : cases) {
    TempTree tree;
    const std::string dir = tree.Dir("d");
    // chmod sets the exact bits, whereas a mode passed at creation would be cut down by the umask.
    ASSERT_EQ(chmod(dir.c_str(), c.mode), 0);
    const DirectoryCheck check = platform::CheckDirectory(dir);
    EXPECT_EQ(check.Writers.FileAdders, c.adders) << std::oct << c.mode;
    EXPECT_EQ(check.Writers.DirAdders, c.adders) << std::oct << c.mode;
    EXPECT_EQ(check.Writers.KeepsOthersEntries, c.sticky) << std::oct << c.mode;
    EXPECT_EQ(check.Writers.OtherOwner, "") << std::oct << c.mode;
  }
}

TEST(DirCheck, LinuxGroupsAndOwnersOfOthers) {
  if (geteuid() != 0) GTEST_SKIP() << "giving a directory away needs root";
  TempTree tree;
  const std::string staff = tree.Dir("staff");
  // An id of -1 tells chown to leave that half alone: here the owner stays and only the group
  // changes, so the one expected writer is the group.
  ASSERT_EQ(chown(staff.c_str(), static_cast<uid_t>(-1), 50), 0);  // Debian's "staff"
  ASSERT_EQ(chmod(staff.c_str(), 0775), 0);
  EXPECT_EQ(platform::CheckDirectory(staff).Writers.FileAdders,
            std::vector<std::string>{"group staff"});
  // Root's own group holds nobody else here: no other writer.
  const std::string own = tree.Dir("own");
  ASSERT_EQ(chmod(own.c_str(), 0775), 0);
  EXPECT_EQ(platform::CheckDirectory(own).Writers.FileAdders, std::vector<std::string>{});

  const std::string theirs = tree.Dir("theirs");
  ASSERT_EQ(chown(theirs.c_str(), 65534, static_cast<gid_t>(-1)), 0);
  EXPECT_EQ(platform::CheckDirectory(theirs).Writers.OtherOwner, "nobody");
  // A link's own owner counts for its entry; what it leads to keeps its own.
  const std::string link = tree.Path("link");
  ASSERT_EQ(symlink(own.c_str(), link.c_str()), 0);
  // lchown changes the link itself. chown would follow it and give away own, and the checks below
  // that own has no other owner would fail.
  ASSERT_EQ(lchown(link.c_str(), 65534, static_cast<gid_t>(-1)), 0);
  // The first way ends at the link as named, the second at the directory it leads to.
  // EntryOtherOwner belongs to the entry itself, while Writers describes the directory reached, so
  // ways[0] shows "nobody" for the one and an empty owner for the other.
  const auto ways = platform::LookupWays(link);
  ASSERT_EQ(ways.size(), 2u);
  EXPECT_EQ(ways[0].back().Path, link);
  EXPECT_EQ(ways[0].back().EntryOtherOwner, "nobody");
  EXPECT_EQ(ways[0].back().Writers.OtherOwner, "");
  EXPECT_EQ(ways[1].back().Path, own);
  EXPECT_EQ(ways[1].back().EntryOtherOwner, "");
}

TEST(DirCheck, LinuxALinkGivesTheRealPathAsASecondWay) {
  TempTree tree;
  const std::string real = tree.Dir("real/bin");
  const std::string link = tree.Path("bin");
  // The relative target is resolved from the link's own directory, the tree's root, and so means
  // real/bin inside the tree.
  ASSERT_EQ(symlink("real/bin", link.c_str()), 0);
  const auto ways = platform::LookupWays(link);
  ASSERT_EQ(ways.size(), 2u);
  EXPECT_EQ(Paths(ways[0]).back(), link);
  EXPECT_EQ(Paths(ways[1]).back(), real);
  // The second way lists the real parents too: real comes before real/bin, though the name asked
  // for never mentioned it.
  EXPECT_EQ(Paths(ways[1])[ways[1].size() - 2], tree.Path("real"));
  // No link, no second way.
  EXPECT_EQ(platform::LookupWays(real).size(), 1u);
}

#else

// Grants Everyone the rights on dir, as an installer that opens a folder up would.
void GrantEveryone(const std::string& dir, DWORD rights) {
  std::wstring wide = platform::win::ToWide(dir);
  // old points into the memory of descriptor, so descriptor must live until the new list has been
  // built, and old is never freed by itself.
  PACL old = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  ASSERT_EQ(GetNamedSecurityInfoW(wide.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION,
                                  nullptr, nullptr, &old, nullptr, &descriptor),
            ERROR_SUCCESS);
  EXPLICIT_ACCESSW access{};
  access.grfAccessPermissions = rights;
  // GRANT_ACCESS merges the rights with the entries already in old, so the present user's access
  // is kept.
  access.grfAccessMode = GRANT_ACCESS;
  access.grfInheritance = NO_INHERITANCE;
  access.Trustee.TrusteeForm = TRUSTEE_IS_NAME;
  access.Trustee.TrusteeType = TRUSTEE_IS_WELL_KNOWN_GROUP;
  // ptstrName is a pointer to writable characters, which a string literal cannot supply; hence the
  // local array.
  wchar_t everyone[] = L"Everyone";
  access.Trustee.ptstrName = everyone;
  PACL updated = nullptr;
  ASSERT_EQ(SetEntriesInAclW(1, &access, old, &updated), ERROR_SUCCESS);
  EXPECT_EQ(SetNamedSecurityInfoW(wide.data(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                                  nullptr, updated, nullptr),
            ERROR_SUCCESS);
  LocalFree(updated);
  LocalFree(descriptor);
}

TEST(DirCheck, WindowsWritersFromTheAccessList) {
  TempTree tree;
  const std::string mine = tree.Dir("mine");
  EXPECT_EQ(platform::CheckDirectory(mine).Writers.FileAdders, std::vector<std::string>{});
  EXPECT_EQ(platform::CheckDirectory(mine).Writers.OtherOwner, "");
  const std::string open = tree.Dir("open");
  // On a directory the write bits of FILE_GENERIC_WRITE mean adding files and adding
  // subdirectories, which is why Everyone must turn up in both lists below.
  GrantEveryone(open, FILE_GENERIC_WRITE | FILE_GENERIC_READ | FILE_GENERIC_EXECUTE);
  const DirectoryCheck check = platform::CheckDirectory(open);
  EXPECT_EQ(check.Writers.FileAdders, std::vector<std::string>{"Everyone"});
  EXPECT_EQ(check.Writers.DirAdders, std::vector<std::string>{"Everyone"});
}

#endif

}  // namespace
