#include "pathenv/path_check.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/filesystem.h"
#include "platform/process.h"

namespace {

using pathenv::CheckPathPieces;
using pathenv::PathPieceCheck;
using pathenv::Severity;
using platform::DirectoryCheck;
using platform::DirWriters;
using platform::PathStep;

// An absolute name on this target: "/usr/bin" or "C:\usr\bin".
std::string Abs(const std::string& rel) {
  if (platform::PathDelimiter() == '/') return "/" + rel;
  std::string name = "C:\\" + rel;
  for (char& c : name)
    if (c == '/') c = '\\';
  return name;
}

// A file system made of directories with identities, writers and lookup
// ways, as a test lays it out; whatever it does not hold is missing.
struct FakeDir {
  std::uint64_t Index = 0;
  DirWriters Writers;
  DirectoryCheck::State Kind = DirectoryCheck::kDirectory;
  bool Searchable = true;
};

class FakeInspector final : public pathenv::DirInspector {
 public:
  std::map<std::string, FakeDir> Dirs;
  std::map<std::string, std::vector<std::vector<PathStep>>> WaysTo;

  DirectoryCheck Check(const std::string& dir) const override {
    DirectoryCheck check;
    const auto found = Dirs.find(dir);
    if (found == Dirs.end()) return check;
    check.Kind = found->second.Kind;
    check.Searchable = found->second.Searchable;
    if (!check.Searchable) check.SearchReason = "Permission denied";
    check.Writers = found->second.Writers;
    return check;
  }
  std::optional<platform::FileIdentity> Identity(const std::string& name) const override {
    const auto found = Dirs.find(name);
    if (found == Dirs.end()) return std::nullopt;
    return platform::FileIdentity{1, found->second.Index};
  }
  std::vector<std::vector<PathStep>> Ways(const std::string& dir) const override {
    const auto found = WaysTo.find(dir);
    return found == WaysTo.end() ? std::vector<std::vector<PathStep>>{} : found->second;
  }
};

std::vector<std::string> Texts(const PathPieceCheck& check) {
  std::vector<std::string> texts;
  for (const auto& issue : check.Issues) texts.push_back(issue.Text);
  return texts;
}

PathStep Step(const std::string& path, DirWriters writers = {}, std::string entryOwner = {}) {
  PathStep step;
  step.Path = path;
  step.Kind = PathStep::kDirectory;
  step.Writers = std::move(writers);
  step.EntryOtherOwner = std::move(entryOwner);
  return step;
}

PathStep Missing(const std::string& path) {
  PathStep step;
  step.Path = path;
  return step;
}

DirWriters Others(bool sticky = false) {
  DirWriters writers;
  writers.FileAdders = writers.DirAdders = {"others"};
  writers.KeepsOthersEntries = sticky;
  return writers;
}

TEST(PathCheck, MergedUsrLinksAreNotesAndPass) {
  // Debian 12's default PATH: /sbin and /bin lead to /usr/sbin and /usr/bin.
  FakeInspector fs;
  fs.Dirs[Abs("usr/sbin")].Index = 1;
  fs.Dirs[Abs("usr/bin")].Index = 2;
  fs.Dirs[Abs("sbin")].Index = 1;
  fs.Dirs[Abs("bin")].Index = 2;
  const auto checks = CheckPathPieces(
      {Abs("usr/sbin"), Abs("usr/bin"), Abs("sbin"), Abs("bin"), Abs("usr/bin")}, false, fs);
  ASSERT_EQ(checks.size(), 5u);
  EXPECT_EQ(Texts(checks[0]), std::vector<std::string>{"ok"});
  EXPECT_EQ(Texts(checks[2]),
            std::vector<std::string>{"same directory as piece 1 (through a link; harmless)"});
  EXPECT_EQ(checks[3].Issues.at(0).Code, "same-directory-through-link");
  EXPECT_EQ(pathenv::WorstOf(checks[3]), Severity::kNote);
  // The same spelling again is a slip, not a layout: a warning.
  EXPECT_EQ(checks[4].Issues.at(0).Code, "duplicate");
  EXPECT_EQ(pathenv::WorstOf(checks[4]), Severity::kWarning);
  EXPECT_TRUE(pathenv::PiecesPass(checks));
}

TEST(PathCheck, OnlyUnsafeAndBrokenPiecesFail) {
  FakeInspector fs;
  fs.Dirs[Abs("ok")].Index = 1;
  fs.Dirs[Abs("file")].Kind = DirectoryCheck::kNotDirectory;
  fs.Dirs[Abs("locked")] = {2, {}, DirectoryCheck::kDirectory, false};
  fs.Dirs[Abs("open")] = {3, Others(true), DirectoryCheck::kDirectory, true};
  fs.Dirs[Abs("theirs")].Index = 4;
  fs.Dirs[Abs("theirs")].Writers.OtherOwner = "nobody";
  struct Case {
    std::string piece;
    Severity severity;
  };
  const Case cases[] = {
      {Abs("elsewhere"), Severity::kWarning},  // missing
      {Abs("file"), Severity::kBroken},
      {Abs("locked"), Severity::kBroken},
      {Abs("open"), Severity::kUnsafe},  // sticky or not: anyone may add a file
      {Abs("theirs"), Severity::kUnsafe},
      {"rel", Severity::kUnsafe},
      {"", platform::EmptyPathPieceIsCurrentDir() ? Severity::kUnsafe : Severity::kWarning},
  };
  for (const Case& c : cases) {
    const auto checks = CheckPathPieces({c.piece, Abs("ok")}, false, fs);
    EXPECT_STREQ(pathenv::SeverityName(pathenv::WorstOf(checks.at(0))),
                 pathenv::SeverityName(c.severity))
        << c.piece;
    EXPECT_EQ(pathenv::PiecesPass(checks), c.severity < Severity::kBroken) << c.piece;
  }
}

TEST(PathCheck, SaysWhoElseMayPlantACommand) {
  FakeInspector fs;
  DirWriters writers;
  writers.FileAdders = writers.DirAdders = {"group staff", "others"};
  writers.OtherOwner = "ww";
  fs.Dirs[Abs("shared")] = {1, writers, DirectoryCheck::kDirectory, true};
  const auto checks = CheckPathPieces({Abs("shared")}, false, fs);
  EXPECT_EQ(Texts(checks.at(0)), (std::vector<std::string>{
      "writable by other users (group staff, others): any of them can plant a command here",
      "owned by ww: that user can plant a command here"}));
}

TEST(PathCheck, ParentsOnTheWay) {
  const std::string piece = Abs("p/bin");
  DirWriters owned;
  owned.OtherOwner = "ww";
  DirWriters windowsLike = Others(true);  // may add entries, may not delete them
  struct Case {
    const char* name;
    std::vector<PathStep> way;
    std::vector<std::string> texts;
  };
  const std::string parent = Abs("p");
  const std::string writable = "parent " + parent + " is writable by other users (others): ";
  const Case cases[] = {
      {"plain parent", {Step(Abs("")), Step(parent), Step(piece)}, {"ok"}},
      {"world-writable parent",
       {Step(Abs("")), Step(parent, Others()), Step(piece)},
       {writable + "any of them can replace what is below it"}},
      // The sticky bit keeps others off what this user or root owns...
      {"sticky parent, own child",
       {Step(Abs("")), Step(parent, Others(true)), Step(piece)},
       {"ok"}},
      // ...but not off what another user owns, nor off a name nobody holds yet.
      {"sticky parent, their child",
       {Step(Abs("")), Step(parent, Others(true)), Step(piece, {}, "ww")},
       {writable + "any of them can replace what is below it"}},
      {"sticky parent, missing child",
       {Step(Abs("")), Step(parent, Others(true)), Missing(piece)},
       {writable + "any of them can create the missing directory"}},
      {"parent owned by another user",
       {Step(Abs("")), Step(parent, owned), Step(piece)},
       {"parent " + parent + " is owned by ww: that user can replace what is below it"}},
  };
  for (const Case& c : cases) {
    FakeInspector fs;
    fs.Dirs[piece].Index = 1;
    fs.WaysTo[piece] = {c.way};
    if (c.way.back().Kind == PathStep::kMissing) fs.Dirs.erase(piece);
    std::vector<std::string> texts = Texts(CheckPathPieces({piece}, false, fs).at(0));
    if (c.way.back().Kind == PathStep::kMissing) texts.erase(texts.begin());  // "missing"
    EXPECT_EQ(texts, c.texts) << c.name;
  }
  // Windows: a directory others may delete is theirs to replace, guarded parent or not.
  FakeInspector fs;
  fs.Dirs[piece].Index = 1;
  PathStep removable = Step(piece);
  removable.Writers.RemovableByOthers = true;
  fs.WaysTo[piece] = {{Step(Abs("")), Step(parent, windowsLike), removable}};
  EXPECT_EQ(CheckPathPieces({piece}, false, fs).at(0).Issues.at(0).Code,
            "parent-writable-by-others");
}

TEST(PathCheck, EachParentOnceOverEveryWay) {
  // A link under a world-writable directory to a directory under another:
  // both ways count, the shared root once.
  const std::string piece = Abs("a/link");
  FakeInspector fs;
  fs.Dirs[piece].Index = 1;
  fs.WaysTo[piece] = {
      {Step(Abs("")), Step(Abs("a"), Others()), Step(piece)},
      {Step(Abs("")), Step(Abs("b"), Others()), Step(Abs("b/bin"))},
  };
  const std::string tail =
      " is writable by other users (others): any of them can replace what is below it";
  EXPECT_EQ(Texts(CheckPathPieces({piece}, false, fs).at(0)),
            (std::vector<std::string>{"parent " + Abs("a") + tail, "parent " + Abs("b") + tail}));
}

}  // namespace
