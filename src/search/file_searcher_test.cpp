#include "search/file_searcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/filesystem.h"
#include "platform/temp_tree_for_tests.h"
#include "search/listing.h"
#include "search/mask.h"

namespace {

// Results as "<dir>/<name>" relative to the tree, in searcher order.
std::vector<std::string> Found(const TempTree& tree, const TVXFileSearcher& searcher) {
  TVXStrList list;
  searcher.GetResults(list);
  std::vector<std::string> out;
  const std::string root = tree.Root() + platform::PathDelimiter();
  for (std::string p : list.ToArray()) {
    if (p.compare(0, root.size(), root) == 0) p = p.substr(root.size());
    std::replace(p.begin(), p.end(), platform::PathDelimiter(), '/');
    out.push_back(p);
  }
  return out;
}

// Ten numbered files in "ten/", two in "two/".
struct Fixture {
  TempTree tree;
  std::string ten, two;
  Fixture() {
    for (int i = 0; i < 10; ++i) tree.File("ten/f" + std::to_string(i) + ".exe");
    tree.File("two/a.exe");
    tree.File("two/b.dll");
    ten = tree.Path("ten");
    two = tree.Path("two") + platform::PathDelimiter();
  }
};

TEST(FileSearcher, ResultsAreGroupedByInputThenMaskWithoutRemovingDuplicates) {
  Fixture f;
  TVXFileSearcher searcher;
  EXPECT_EQ(searcher.AddInput(f.two, {"*.dll", "a*", "*.exe"}, 0), 0);
  EXPECT_EQ(searcher.AddInput(f.ten, {"f3.exe"}, 0), 1);
  EXPECT_EQ(searcher.AddInput(f.two, {"b.*"}, 0), 2);
  searcher.Search();
  EXPECT_EQ(Found(f.tree, searcher),
            (std::vector<std::string>{"two/b.dll", "two/a.exe", "two/a.exe", "ten/f3.exe",
                                      "two/b.dll"}));
  ASSERT_EQ(searcher.Items().size(), 3u);
  EXPECT_EQ(searcher.Items()[0].Dir, f.two);  // kept exactly as given
  EXPECT_EQ(searcher.Items()[0].Results.size(), 3u);
  EXPECT_FALSE(searcher.Items()[0].Results[0].HasInfo);
}

TEST(FileSearcher, FileCountLimit) {
  const struct {
    std::int32_t limit;
    std::size_t expected;
  } cases[] = {{0, 12}, {3, 3}, {10, 10}, {11, 11}, {100, 12}, {-1, 0}};
  for (const auto& c : cases) {
    Fixture f;
    TVXFileSearcher searcher;
    searcher.AddInput(f.ten, {"*"}, 0);
    searcher.AddInput(f.two, {"*"}, 0);
    searcher.FileCountLimit = c.limit;
    searcher.Search();
    const auto found = Found(f.tree, searcher);
    EXPECT_EQ(found.size(), c.expected) << "limit " << c.limit;
    if (c.limit == 3) {
      // The first input fills the limit; the later one adds nothing.
      EXPECT_EQ(searcher.Items()[0].Results.size(), 3u);
      EXPECT_TRUE(searcher.Items()[1].Results.empty());
    }
  }
}

// A reached limit also ends the masks of the same input.
// A rejected file is no result: it neither shows nor counts towards the limit.
TEST(FileSearcher, AcceptFilterPassesOverRejectedFiles) {
  Fixture f;
  TVXFileSearcher searcher;
  searcher.AddInput(f.two, {"*"}, 0);
  searcher.AddInput(f.ten, {"*"}, 0);
  searcher.FileCountLimit = 3;
  std::vector<std::string> asked;
  searcher.Accept = [&](const std::string& name) {
    asked.push_back(name);
    return name.find("dll") == std::string::npos && name.find("f0") == std::string::npos;
  };
  searcher.Search();
  EXPECT_EQ(Found(f.tree, searcher),
            (std::vector<std::string>{"two/a.exe", "ten/f1.exe", "ten/f2.exe"}));
  EXPECT_EQ(asked.size(), 5u);  // a.exe, b.dll, f0, f1, f2: then the limit is reached
  searcher.Clear();
  EXPECT_FALSE(searcher.Accept);
}

TEST(FileSearcher, LimitReachedStopsTheRemainingMasks) {
  Fixture f;
  TVXFileSearcher searcher;
  searcher.AddInput(f.two, {"a.exe", "b.dll", "a.exe"}, 0);
  searcher.FileCountLimit = 2;
  searcher.Search();
  EXPECT_EQ(Found(f.tree, searcher), (std::vector<std::string>{"two/a.exe", "two/b.dll"}));
}

TEST(FileSearcher, BlankOrMissingInputsAndBlankMasksAreSkipped) {
  Fixture f;
  TVXFileSearcher searcher;
  searcher.AddInput(" \t ", {"*"}, 0);
  searcher.AddInput("", {"*"}, 0);
  searcher.AddInput(f.tree.Path("missing"), {"*"}, 0);
  searcher.AddInput(f.tree.Path("two/a.exe"), {"*"}, 0);  // a file, not a directory
  searcher.AddInput("  " + f.two + "\t", {"", "  ", " a.exe\t", "[!", "x"}, 0);
  // "[!" is invalid: the listing raises when it is tested. Before it, the
  // trimmed " a.exe" found its file.
  EXPECT_THROW(searcher.Search(), EConvertError);
  EXPECT_EQ(Found(f.tree, searcher), (std::vector<std::string>{"two/a.exe"}));
}

TEST(FileSearcher, InvalidMaskInAMissingDirectoryRaisesNothing) {
  Fixture f;
  TVXFileSearcher searcher;
  searcher.AddInput(f.tree.Path("missing"), {"[a-"}, 0);
  EXPECT_NO_THROW(searcher.Search());
}

TEST(FileSearcher, SearchAgainAppendsAndClearResetsEverything) {
  Fixture f;
  TVXFileSearcher searcher;
  searcher.AddInput(f.two, {"a.exe"}, 0);
  searcher.Search();
  searcher.Search();
  EXPECT_EQ(Found(f.tree, searcher), (std::vector<std::string>{"two/a.exe", "two/a.exe"}));

  searcher.FileCountLimit = 5;
  searcher.ResultInfoMode = rimFileInfo;
  searcher.Clear();
  EXPECT_EQ(searcher.FileCountLimit, 0);
  EXPECT_EQ(searcher.ResultInfoMode, rimNone);
  TVXStrList list;
  list.Add("stale");
  searcher.GetResults(list);
  EXPECT_EQ(list.Count(), 0);

  TVXFileSearcher empty;
  list.Add("stale");
  empty.GetResults(list);
  EXPECT_EQ(list.Count(), 0);
}

TEST(FileSearcher, FileInfoModeReadsSizeAndTimes) {
  TempTree tree;
  tree.File("d/data.bin", std::string(4321, 'x'));
  TVXFileSearcher searcher;
  searcher.AddInput(tree.Path("d"), {"*.bin"}, 0);
  searcher.ResultInfoMode = rimFileInfo;
  searcher.Search();
  ASSERT_EQ(searcher.Items()[0].Results.size(), 1u);
  const TFSResultItem& r = searcher.Items()[0].Results[0];
  EXPECT_TRUE(r.HasInfo);
  EXPECT_EQ(r.FileSize, 4321);
  EXPECT_GT(r.LastWriteTime, 40000.0);  // some day after 2009
  EXPECT_GT(r.CreationTime, 40000.0);
  EXPECT_GT(r.LastAccessTime, 40000.0);
}

TEST(FileSearcher, RecursionDepthSearchesSubdirectories) {
  TempTree tree;
  tree.File("top/x.txt");
  tree.File("top/sub/y.txt");
  tree.File("top/sub/deeper/z.txt");
  TVXFileSearcher searcher;
  searcher.AddInput(tree.Path("top"), {"x*", "*.txt"}, 1);
  searcher.Search();
  EXPECT_EQ(Found(tree, searcher),
            (std::vector<std::string>{"top/x.txt", "top/x.txt", "top/sub/y.txt"}));
}

// Many masks over a large directory: every mask still sees every entry.
TEST(FileSearcher, AnyFileFoundAnswersWhatSearchWouldFind) {
  Fixture f;
  f.tree.File("two/sub/deeper/c.txt");
  const std::string missing = f.tree.Path("missing");
  const struct {
    std::vector<std::string> dirs;
    std::vector<std::string> masks;
    std::uint16_t depth;
  } cases[] = {
      {{f.ten}, {"f3.exe"}, 0},
      {{f.ten}, {"*.dll"}, 0},
      {{missing, "  ", f.ten, f.two}, {"  ", "*.dll"}, 0},
      {{f.two}, {"c.txt"}, 1},
      {{f.two}, {"c.txt"}, 2},
      {{f.two}, {"*.zip", "C.TXT"}, 65535},
      {{f.ten, missing}, {}, 3},
  };
  for (const auto& c : cases) {
    TVXFileSearcher searcher, reference;
    for (const std::string& dir : c.dirs) {
      searcher.AddInput(dir, c.masks, c.depth);
      reference.AddInput(dir, c.masks, c.depth);
    }
    reference.Search();
    const bool found = searcher.AnyFileFound();
    EXPECT_EQ(found, !Found(f.tree, reference).empty()) << c.masks.size() << " " << c.depth;
    EXPECT_TRUE(Found(f.tree, searcher).empty());  // only the answer, no results
  }
}

TEST(FileSearcher, AnyFileFoundStopsAtTheFirstHit) {
  // The hit in the first directory ends the search before the invalid mask
  // is tested anywhere; without the hit the invalid mask raises.
  Fixture f;
  TVXFileSearcher hit;
  hit.AddInput(f.two, {"a.exe", "[bad"}, 0);
  EXPECT_TRUE(hit.AnyFileFound());
  TVXFileSearcher miss;
  miss.AddInput(f.two, {"z.exe", "[bad"}, 0);
  EXPECT_THROW(miss.AnyFileFound(), EConvertError);
}

TEST(FileSearcher, StopEndsTheSearch) {
  Fixture f;
  std::atomic<bool> stop{false};
  TVXFileSearcher searcher;
  searcher.Stop = &stop;
  searcher.AddInput(f.two, {"*.exe"}, 0);
  searcher.AddInput(f.ten, {"*.exe"}, 3);
  searcher.Search();
  EXPECT_EQ(Found(f.tree, searcher).size(), 11u);  // not set: no effect
  EXPECT_TRUE(searcher.AnyFileFound());
  stop = true;
  TVXFileSearcher stopped;
  stopped.Stop = &stop;
  stopped.AddInput(f.two, {"*.exe"}, 0);
  stopped.Search();
  EXPECT_TRUE(Found(f.tree, stopped).empty());
  EXPECT_FALSE(stopped.AnyFileFound());
  stopped.Clear();
  EXPECT_EQ(stopped.Stop, nullptr);
}

TEST(FileSearcher, EveryMaskSeesTheWholeDirectory) {
  TempTree tree;
  for (int i = 0; i < 300; ++i) tree.File("big/n" + std::to_string(i) + (i % 3 ? ".a" : ".b"));
  TVXFileSearcher searcher;
  searcher.AddInput(tree.Path("big"), {"*.a", "*.b", "n1?.*", "*"}, 0);
  searcher.Search();
  const auto& results = searcher.Items()[0].Results;
  EXPECT_EQ(results.size(), 200u + 100u + 10u + 300u);
}

#ifndef _WIN32

// Inputs that are symbolic-link loops or dangling links are skipped; a
// dangling link that matches inside a directory is a result like any file.
TEST(FileSearcher, LinuxBrokenLinks) {
  TempTree tree;
  tree.File("d/real.exe");
  std::filesystem::create_symlink(tree.Path("d/nothing"), tree.Native("d/dangling.exe"));
  std::filesystem::create_symlink(tree.Path("loop"), tree.Native("loop"));
  std::filesystem::create_directory_symlink(tree.Path("d"), tree.Native("dlink"));
  TVXFileSearcher searcher;
  searcher.AddInput(tree.Path("loop"), {"*"}, 0);
  searcher.AddInput(tree.Path("d/dangling.exe"), {"*"}, 0);
  searcher.AddInput(tree.Path("dlink"), {"*.exe"}, 0);
  searcher.ResultInfoMode = rimFileInfo;
  searcher.Search();
  auto found = Found(tree, searcher);
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (std::vector<std::string>{"dlink/dangling.exe", "dlink/real.exe"}));
  for (const TFSResultItem& r : searcher.Items()[2].Results)
    EXPECT_EQ(r.FileSize, r.FileName == tree.Path("dlink/dangling.exe") ? -1 : 0) << r.FileName;
}

#endif

}  // namespace

namespace {

// Directories read ahead on threads give the results, and their order, of
// the one-thread search: inputs in order, masks in order, missing and
// repeated directories, trees and a limit.
TEST(FileSearcher, ReadingAheadOnThreadsChangesNoResult) {
  Fixture f;
  for (int d = 0; d < 12; ++d)
    for (const char* name : {"b.exe", "A.exe", "c.txt", "a.EXE"})
      f.tree.File("many/d" + std::to_string(d) + "/" + name);
  f.tree.File("many/d3/sub/deep.exe");
  auto fill = [&](TVXFileSearcher& searcher) {
    for (int d = 0; d < 12; ++d) {
      const std::string dir = f.tree.Path("many/d" + std::to_string(d));
      searcher.AddInput(d == 5 ? f.tree.Path("missing") : dir, {"*.exe", "c*"},
                        d == 3 ? 1 : 0);
      if (d % 4 == 0) searcher.AddInput(f.two, {"*"}, 0);
    }
  };
  for (const std::int32_t limit : {0, 7}) {
    TVXFileSearcher one;
    fill(one);
    one.FileCountLimit = limit;
    one.Search();
    for (const unsigned threads : {2u, 8u}) {
      TVXFileSearcher many;
      fill(many);
      many.FileCountLimit = limit;
      many.Threads = threads;
      many.Search();
      EXPECT_EQ(Found(f.tree, many), Found(f.tree, one)) << threads << " threads, limit " << limit;
    }
  }
}

}  // namespace

namespace {

// One directory given under three names (on Linux a link to it and a path
// through a linked parent; on Windows another letter case and a trailing
// separator): each name is searched as a directory of its own, its files
// named under it, filtered, counted and read for it, exactly as if the
// names led to three directories with the same files.
TEST(FileSearcher, OneDirectoryUnderSeveralNamesIsSearchedUnderEach) {
  TempTree tree;
  for (const char* name : {"tool.exe", "b.exe", "A.EXE", "notes.txt"}) tree.File(std::string("bin/") + name);
  tree.File("bin/sub/deep.exe");
  tree.File("other/tool.exe");
#ifdef _WIN32
  const std::vector<std::string> names = {tree.Path("bin"), tree.Path("BIN"),
                                          tree.Path("bin") + "\\"};
  const std::vector<std::string> shown = {"bin", "BIN", "bin"};
#else
  std::filesystem::create_directory_symlink(tree.Path("bin"), tree.Native("link"));
  std::filesystem::create_directory_symlink(tree.Root(), tree.Native("via"));
  const std::vector<std::string> names = {tree.Path("bin"), tree.Path("link"),
                                          tree.Path("via/bin")};
  const std::vector<std::string> shown = {"bin", "link", "via/bin"};
#endif
  // Each name's files for the masks, as the first name lists them.
  auto under = [&](std::size_t i, std::vector<std::string> files) {
    for (std::string& f : files) f = shown[i] + "/" + f;
    return files;
  };
  auto join = [](std::vector<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
  };
  const std::vector<std::string> exes = {"A.EXE", "b.exe", "tool.exe"};
  const std::vector<std::string> toolThenExes = {"tool.exe", "A.EXE", "b.exe", "tool.exe"};
  const struct {
    const char* what;
    std::vector<std::string> masks;
    std::int32_t limit;
    bool rejectB;
    std::vector<std::string> expected;
  } cases[] = {
      {"one mask", {"*.exe"}, 0, false, join({under(0, exes), under(1, exes), under(2, exes)})},
      {"two masks",
       {"tool*", "*.exe"},
       0,
       false,
       join({under(0, toolThenExes), under(1, toolThenExes), under(2, toolThenExes)})},
      {"filter per path", {"*.exe"}, 0, true,
       join({under(0, {"A.EXE", "tool.exe"}), under(1, {"A.EXE", "tool.exe"}),
             under(2, {"A.EXE", "tool.exe"})})},
      {"limit inside the second name", {"*.exe"}, 5, false,
       join({under(0, exes), under(1, {"A.EXE", "b.exe"})})},
      {"limit with the filter", {"*.exe"}, 3, true,
       join({under(0, {"A.EXE", "tool.exe"}), under(1, {"A.EXE"})})},
  };
  for (const auto& c : cases) {
    for (const unsigned threads : {1u, 4u}) {
      TVXFileSearcher searcher;
      for (const std::string& name : names) searcher.AddInput(name, c.masks, 0);
      // Enough inputs for the read-ahead to start with more than one thread.
      for (int i = 0; i < 16; ++i) searcher.AddInput(tree.Path("missing"), c.masks, 0);
      searcher.FileCountLimit = c.limit;
      searcher.Threads = threads;
      searcher.ResultInfoMode = rimFileInfo;
      std::vector<std::string> asked;
      if (c.rejectB)
        searcher.Accept = [&](const std::string& name) {
          asked.push_back(name);
          return name.find("b.exe") == std::string::npos;
        };
      searcher.Search();
      EXPECT_EQ(Found(tree, searcher), c.expected) << c.what << ", " << threads << " threads";
      for (const TFSItem& item : searcher.Items())
        for (const TFSResultItem& r : item.Results) {
          EXPECT_TRUE(r.HasInfo) << r.FileName;
          EXPECT_EQ(r.FileName.compare(0, item.Dir.size(), item.Dir), 0) << r.FileName;
        }
      if (c.rejectB && c.limit == 0) {
        // The filter is asked about every name's own files.
        EXPECT_TRUE(std::find(asked.begin(), asked.end(),
                              searcher.Items()[1].Dir + platform::PathDelimiter() + "b.exe") !=
                    asked.end())
            << c.what;
      }
    }
  }
  // The question alone: the filter is asked about each name's own files.
  const struct {
    std::vector<std::string> masks;
    std::size_t acceptedFrom;  // the first input whose files the filter takes
    bool expected;
  } questions[] = {
      {{"tool.exe"}, 0, true}, {{"tool.exe"}, 2, true}, {{"nothing", "*.txt"}, 1, true},
      {{"nothing"}, 0, false}, {{"*.exe"}, 3, false},
  };
  for (const auto& q : questions) {
    TVXFileSearcher asker;
    for (const std::string& name : names) asker.AddInput(name, q.masks, 0);
    std::vector<std::string> asked;
    asker.Accept = [&](const std::string& path) {
      asked.push_back(path);
      for (std::size_t i = q.acceptedFrom; i < names.size(); ++i)
        if (path.compare(0, names[i].size() + 1, names[i] + platform::PathDelimiter()) == 0 ||
            (names[i].back() == platform::PathDelimiter() &&
             path.compare(0, names[i].size(), names[i]) == 0))
          return true;
      return false;
    };
    EXPECT_EQ(asker.AnyFileFound(), q.expected) << q.masks[0] << " from " << q.acceptedFrom;
    if (!q.expected && q.masks[0] == "*.exe") {
      EXPECT_EQ(asked.size(), 3 * exes.size());
    }
  }

  // A walk below one of the names is a walk of its own; another directory
  // in between changes nothing.
  TVXFileSearcher searcher;
  searcher.AddInput(names[0], {"*.exe"}, 0);
  searcher.AddInput(tree.Path("other"), {"*.exe"}, 0);
  searcher.AddInput(names[1], {"*.exe"}, 1);
  searcher.AddInput(names[2], {"deep*", "tool*"}, 0);
  searcher.Search();
  EXPECT_EQ(Found(tree, searcher),
            join({under(0, exes), {"other/tool.exe"}, under(1, exes),
                  under(1, {"sub/deep.exe"}), under(2, {"tool.exe"})}));
}

}  // namespace

namespace {

struct Input {
  std::string dir;
  std::vector<std::string> masks;
  std::uint16_t depth;
};

struct Settings {
  std::int32_t limit = 0;
  bool rejectB = false;  // Accept passes over every "b.exe"
  bool caseSensitive = false;
  unsigned threads = 1;
  bool lookUp = false;  // DirectLookup
};

void Prepare(TVXFileSearcher& searcher, const std::vector<Input>& inputs, const Settings& s,
             const TempTree& tree) {
  for (const Input& input : inputs) searcher.AddInput(input.dir, input.masks, input.depth);
  // Enough inputs for the read-ahead to start with more than one thread.
  if (s.threads > 1)
    for (int i = 0; i < 16; ++i) searcher.AddInput(tree.Path("missing"), {"*"}, 0);
  searcher.FileCountLimit = s.limit;
  searcher.MasksCaseSensitive = s.caseSensitive;
  searcher.Threads = s.threads;
  searcher.DirectLookup = s.lookUp;
  if (s.rejectB)
    searcher.Accept = [](const std::string& name) { return name.find("b.exe") == std::string::npos; };
}

// What a run lists today: the results, then every later repeat removed as
// the file system compares names.
std::vector<std::string> Collected(const std::vector<Input>& inputs, const Settings& s,
                                   const TempTree& tree) {
  TVXFileSearcher searcher;
  Prepare(searcher, inputs, s, tree);
  searcher.Search();
  TVXStrList names;
  searcher.GetResults(names);
  names.RemoveDuplicates(!platform::FileNamesIgnoreCase());
  return names.ToArray();
}

// SearchEach's files, ended by onFound after stopAfter of them (0: never).
std::vector<std::string> Streamed(const std::vector<Input>& inputs, const Settings& s,
                                  const TempTree& tree, std::size_t stopAfter, bool& whole) {
  TVXFileSearcher searcher;
  Prepare(searcher, inputs, s, tree);
  std::vector<std::string> found;
  whole = searcher.SearchEach([&](const std::string& name) {
    found.push_back(name);
    return found.size() != stopAfter;
  });
  EXPECT_TRUE(searcher.Items().empty() || searcher.Items()[0].Results.empty());
  return found;
}

// SearchEach hands on what the collecting search lists, in its order, with
// its repeats left out: several masks naming one file, trees that overlap,
// one directory under two names, the limit (repeats count towards it), the
// filter, the case of masks, threads; and onFound ending it early gives the
// first files of the same list.
TEST(FileSearcher, SearchEachHandsOnWhatTheCollectingSearchLists) {
  TempTree tree;
  for (const char* name : {"bin/tool.exe", "bin/b.exe", "bin/A.EXE", "bin/notes.txt",
                           "bin/sub/deep.exe", "bin/sub/tool.exe", "bin/sub/x/y.exe",
                           "bin/sub-a/tool.exe", "other/tool.exe"})
    tree.File(name);
  const std::string bin = tree.Path("bin"), sub = tree.Path("bin/sub");
#ifdef _WIN32
  const std::string second = tree.Path("BIN"), third = bin + "\\";
#else
  std::filesystem::create_directory_symlink(bin, tree.Native("link"));
  std::filesystem::create_directory_symlink(tree.Root(), tree.Native("via"));
  const std::string second = tree.Path("link"), third = tree.Path("via/bin");
#endif
  const struct {
    const char* what;
    std::vector<Input> inputs;
  } cases[] = {
      {"masks naming one file", {{bin, {"tool*", "*.exe", "t*.exe", "tool*"}, 0}}},
      {"masks naming one file in a tree", {{bin, {"*.exe", "tool.exe", "deep*", "*"}, 2}}},
      {"overlapping trees",
       {{bin, {"*.exe"}, 2}, {sub, {"*.exe"}, 1}, {bin, {"tool.exe"}, 0}, {bin + platform::PathDelimiter(), {"*"}, 1},
        {tree.Path("other"), {"*"}, 0}, {sub, {"deep*"}, 0}}},
      {"one directory under two names",
       {{bin, {"*.exe"}, 0}, {second, {"*.exe", "tool*"}, 0}, {third, {"*.exe"}, 1},
        {bin, {"b*", "*.txt"}, 0}, {second, {"*"}, 2}}},
      {"skipped inputs and masks",
       {{" ", {"*"}, 0}, {tree.Path("missing"), {"*"}, 3}, {"  " + bin, {"", " *.exe ", "*.EXE"}, 0}}},
  };
  const Settings settings[] = {
      {}, {4, false, false, 1}, {9, false, false, 1}, {0, true, false, 1}, {3, true, false, 1},
      {0, false, true, 1}, {0, false, false, 4}, {5, true, false, 4},
  };
  for (const auto& c : cases) {
    for (const Settings& s : settings) {
      const std::vector<std::string> expected = Collected(c.inputs, s, tree);
      bool whole = false;
      EXPECT_EQ(Streamed(c.inputs, s, tree, 0, whole), expected)
          << c.what << ", limit " << s.limit << ", threads " << s.threads;
      EXPECT_TRUE(whole);
      for (const std::size_t n : {std::size_t{1}, std::size_t{3}}) {
        if (expected.size() <= n) continue;
        const std::vector<std::string> first(expected.begin(), expected.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_EQ(Streamed(c.inputs, s, tree, n, whole), first) << c.what << ", stopped after " << n;
        EXPECT_FALSE(whole);
      }
    }
  }
}

// Asking each directory for each plain name gives what listing it gives, in
// every way of searching: inputs and masks in order, a mask naming a
// directory, a link or a dot entry, names that differ in case or by a
// trailing dot, one directory under two names, repeats, the limit, the
// filter and threads. Masks that are not all plain names, and on Linux masks
// that ignore case (an exact lookup would miss "Tool"), are listed.
TEST(FileSearcher, DirectLookupAnswersAsTheListing) {
  TempTree tree;
  for (const char* name : {"bin/tool.exe", "bin/b.exe", "bin/A.EXE", "bin/notes.txt",
                           "bin/sub/tool.exe", "other/tool.exe", "other/b.exe"})
    tree.File(name);
  const std::string bin = tree.Path("bin");
#ifdef _WIN32
  const std::string second = tree.Path("BIN");
#else
  std::filesystem::create_directory_symlink(bin, tree.Native("link"));
  std::filesystem::create_symlink(tree.Path("bin/tool.exe"), tree.Native("bin/to-tool"));
  std::filesystem::create_symlink(tree.Path("nowhere"), tree.Native("bin/dangling"));
  const std::string second = tree.Path("link");
#endif
  const std::vector<std::string> names = {"tool.exe", "a.exe",   "A.EXE",  "sub",     "missing",
                                          "to-tool",  "dangling", ".",     "..",      "tool.exe.",
                                          "b.exe",    "tool.exe"};
  const struct {
    const char* what;
    std::vector<Input> inputs;
  } cases[] = {
      {"plain names", {{bin, names, 0}, {tree.Path("other"), names, 0}, {tree.Path("missing"), names, 0}}},
      {"one directory under two names", {{bin, names, 0}, {second, {"b.exe", "tool.exe"}, 0}, {bin, names, 0}}},
      {"a tree and a mask", {{bin, {"tool.exe"}, 1}, {bin, {"tool.exe", "*.txt"}, 0}}},
  };
  const Settings settings[] = {
      {0, false, true, 1}, {3, false, true, 1}, {0, true, true, 1}, {0, false, true, 4},
      {0, false, false, 1},
  };
  for (const auto& c : cases) {
    for (Settings s : settings) {
      const std::vector<std::string> listed = Collected(c.inputs, s, tree);
      s.lookUp = true;
      EXPECT_EQ(Collected(c.inputs, s, tree), listed) << c.what << ", limit " << s.limit;
      bool whole = false;
      EXPECT_EQ(Streamed(c.inputs, s, tree, 0, whole), listed) << c.what << ", limit " << s.limit;
      TVXFileSearcher asker;
      Prepare(asker, c.inputs, s, tree);
      EXPECT_EQ(asker.AnyFileFound(), !listed.empty()) << c.what;
    }
  }
  // Masks that ignore case find "tool.exe" for "TOOL.EXE" with DirectLookup
  // too: on Linux the directory is listed for them.
  TVXFileSearcher searcher;
  searcher.AddInput(bin, {"TOOL.EXE", "B.exe"}, 0);
  searcher.DirectLookup = true;
  searcher.Search();
  EXPECT_EQ(Found(tree, searcher), (std::vector<std::string>{"bin/tool.exe", "bin/b.exe"}));
}

// A file is handed on as soon as its directory is listed: what appears in a
// later directory (or deeper in a tree) while the first file is handled is
// found there.
TEST(FileSearcher, SearchEachHandsOnEachFileBeforeReadingOn) {
  TempTree tree;
  tree.File("one/a.exe");
  tree.Dir("two");
  tree.File("tree/x.exe");
  tree.Dir("tree/sub");
  TVXFileSearcher searcher;
  searcher.AddInput(tree.Path("one"), {"*.exe"}, 0);
  searcher.AddInput(tree.Path("two"), {"*.exe"}, 0);
  searcher.AddInput(tree.Path("tree"), {"*.exe"}, 1);
  std::vector<std::string> found;
  EXPECT_TRUE(searcher.SearchEach([&](const std::string& name) {
    found.push_back(name);
    if (found.size() == 1) tree.File("two/late.exe");
    if (name == tree.Path("tree/x.exe")) tree.File("tree/sub/late.exe");
    return true;
  }));
  EXPECT_EQ(Found(tree, searcher), std::vector<std::string>{});
  const std::vector<std::string> expected = {tree.Path("one/a.exe"), tree.Path("two/late.exe"),
                                             tree.Path("tree/x.exe"), tree.Path("tree/sub/late.exe")};
  EXPECT_EQ(found, expected);
}

// Stop set while files are handed on ends the search there, in a tree too.
TEST(FileSearcher, StopEndsSearchEach) {
  TempTree tree;
  for (int i = 0; i < 30; ++i) tree.File("t/d" + std::to_string(i) + "/f.exe");
  tree.File("u/g.exe");
  for (const unsigned threads : {1u, 4u}) {
    std::atomic<bool> stop{false};
    TVXFileSearcher searcher;
    searcher.AddInput(tree.Path("t"), {"*.exe"}, 2);
    searcher.AddInput(tree.Path("u"), {"*.exe"}, 0);
    searcher.Threads = threads;
    searcher.Stop = &stop;
    std::size_t count = 0;
    EXPECT_FALSE(searcher.SearchEach([&](const std::string&) {
      if (++count == 2) stop = true;
      return true;
    }));
    EXPECT_EQ(count, 2u) << threads;
  }
}

}  // namespace

namespace {

// Masks match with regard to case as the searcher's own setting says, in
// every way of searching.
TEST(FileSearcher, MaskCaseIsTheSearchersSetting) {
  TempTree tree;
  tree.File("d/A.EXE");
  tree.File("d/b.exe");
  for (const bool sensitive : {false, true}) {
    TVXFileSearcher searcher;
    searcher.AddInput(tree.Path("d"), {"*.exe"}, 1);
    searcher.MasksCaseSensitive = sensitive;
    searcher.Search();
    const std::vector<std::string> expected =
        sensitive ? std::vector<std::string>{"d/b.exe"} : std::vector<std::string>{"d/A.EXE", "d/b.exe"};
    EXPECT_EQ(Found(tree, searcher), expected) << sensitive;
    std::size_t streamed = 0;
    searcher.SearchEach([&](const std::string&) { return ++streamed, true; });
    EXPECT_EQ(streamed, expected.size()) << sensitive;
    TVXFileSearcher asker;
    asker.AddInput(tree.Path("d"), {"a.exe"}, 0);
    asker.MasksCaseSensitive = sensitive;
    EXPECT_EQ(asker.AnyFileFound(), !sensitive);
  }
}

}  // namespace
