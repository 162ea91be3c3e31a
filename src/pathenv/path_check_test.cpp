/*
 * Checks PATH pieces and the shadowing audit against an in-memory file system, so results do not
 * depend on the machine's own directories. Each test fills FakeInspector's maps, hands it to
 * CheckPathPieces or FindShadowedCommands and compares the codes, texts or severities that come
 * back. The maps are searched by exact spelling, so a directory must be registered under the very
 * string that is passed as a piece. Abs builds names for either delimiter, which lets the same
 * cases run on both targets.
 */
#include "pathenv/path_check.h"
#include "pathenv/path_shadowing.h"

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
  // Abs("") gives the bare root, "/" or "C:\", which is the first step of the ways laid out below.
  if (platform::PathDelimiter() == '/') return "/" + rel;
  std::string name = "C:\\" + rel;
  for (char& c : name)
    if (c == '/') c = '\\';
  return name;
}

// A file system made of directories with identities, writers and lookup
// ways, as a test lays it out; whatever it does not hold is missing.
struct FakeDir {
  // Field order matters: tests fill this struct by position, as in {2, {}, kDirectory, false} for
  // index, writers, kind and searchable. Two names with the same Index count as one directory,
  // which is how a link is modelled.
  std::uint64_t Index = 0;
  DirWriters Writers;
  DirectoryCheck::State Kind = DirectoryCheck::kDirectory;
  bool Searchable = true;
  bool OwnedBySystem = false;
  bool AddableByUser = false;
  std::vector<std::string> Commands{};
};

// A directory for the shadowing audit.
FakeDir AuditDir(std::uint64_t index, bool ownedBySystem, bool addableByUser,
                 std::vector<std::string> commands, DirWriters writers = {}) {
  // Kind and Searchable keep their defaults, because the audit ignores a piece that is not a
  // searchable directory.
  FakeDir dir;
  dir.Index = index;
  dir.OwnedBySystem = ownedBySystem;
  dir.AddableByUser = addableByUser;
  dir.Commands = std::move(commands);
  dir.Writers = std::move(writers);
  return dir;
}

DirWriters AddedBy(std::string account) {
  DirWriters writers;
  // The chain fills DirAdders first and copies it to FileAdders, so account is moved from only
  // once.
  writers.FileAdders = writers.DirAdders = {std::move(account)};
  return writers;
}

DirWriters OwnedBy(std::string account) {
  DirWriters writers;
  // The adder lists stay empty, so a test using this shows that foreign ownership is enough by
  // itself.
  writers.OtherOwner = std::move(account);
  return writers;
}

// Answers from the two maps alone. A directory without an entry in WaysTo has no ways, so tests
// that are not about parents leave that map empty.
class FakeInspector final : public pathenv::DirInspector {
 public:
  std::map<std::string, FakeDir> Dirs;
  std::map<std::string, std::vector<std::vector<PathStep>>> WaysTo;

  DirectoryCheck Check(const std::string& dir) const override {
    DirectoryCheck check;
    const auto found = Dirs.find(dir);
    // The default-constructed check is the answer for an unknown name; the "elsewhere" case below
    // relies on it to mean a missing directory.
    if (found == Dirs.end()) return check;
    check.Kind = found->second.Kind;
    check.Searchable = found->second.Searchable;
    if (!check.Searchable) check.SearchReason = "Permission denied";
    check.Writers = found->second.Writers;
    check.OwnedBySystem = found->second.OwnedBySystem;
    check.AddableByUser = found->second.AddableByUser;
    return check;
  }
  std::optional<platform::FileIdentity> Identity(const std::string& name) const override {
    const auto found = Dirs.find(name);
    if (found == Dirs.end()) return std::nullopt;
    // The first number is the same for each directory, so Index alone decides whether two names
    // are one directory.
    return platform::FileIdentity{1, found->second.Index};
  }
  std::vector<std::vector<PathStep>> Ways(const std::string& dir) const override {
    const auto found = WaysTo.find(dir);
    return found == WaysTo.end() ? std::vector<std::vector<PathStep>>{} : found->second;
  }
  std::vector<std::string> Commands(const std::string& dir) const override {
    const auto found = Dirs.find(dir);
    return found == Dirs.end() ? std::vector<std::string>{} : found->second.Commands;
  }
};

// Keeps the order of the issues, so comparing the result fixes their order as well as their
// wording.
std::vector<std::string> Texts(const PathPieceCheck& check) {
  std::vector<std::string> texts;
  for (const auto& issue : check.Issues) texts.push_back(issue.Text);
  return texts;
}

// writers says who may change what is inside this directory, while entryOwner names another user
// who owns the directory's own entry. The second matters when the step before it is sticky, since
// such a parent does not protect an entry from its owner.
PathStep Step(const std::string& path, DirWriters writers = {}, std::string entryOwner = {}) {
  PathStep step;
  step.Path = path;
  step.Kind = PathStep::kDirectory;
  step.Writers = std::move(writers);
  step.EntryOtherOwner = std::move(entryOwner);
  return step;
}

PathStep Missing(const std::string& path) {
  // Kind is left at its default, which ParentsOnTheWay compares with kMissing to recognise this
  // step.
  PathStep step;
  step.Path = path;
  return step;
}

DirWriters Others(bool sticky = false) {
  DirWriters writers;
  writers.FileAdders = writers.DirAdders = {"others"};
  // With sticky set, others may still add entries but not replace those of someone else. That
  // changes the verdict on a parent, not on the piece itself.
  writers.KeepsOthersEntries = sticky;
  return writers;
}

TEST(PathCheck, MergedUsrLinksAreNotesAndPass) {
  // Debian 12's default PATH: /sbin and /bin lead to /usr/sbin and /usr/bin.
  FakeInspector fs;
  // Equal indexes make sbin the same directory as usr/sbin, and bin the same as usr/bin, without
  // any link being modelled.
  fs.Dirs[Abs("usr/sbin")].Index = 1;
  fs.Dirs[Abs("usr/bin")].Index = 2;
  fs.Dirs[Abs("sbin")].Index = 1;
  fs.Dirs[Abs("bin")].Index = 2;
  const auto checks = CheckPathPieces(
      {Abs("usr/sbin"), Abs("usr/bin"), Abs("sbin"), Abs("bin"), Abs("usr/bin")}, false, fs);
  ASSERT_EQ(checks.size(), 5u);
  EXPECT_EQ(Texts(checks[0]), std::vector<std::string>{"ok"});
  // Messages count pieces from 1 while checks counts from 0: "piece 1" in the text is checks[0].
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
  // By position: index 2, no writers, a directory, not searchable.
  fs.Dirs[Abs("locked")] = {2, {}, DirectoryCheck::kDirectory, false};
  fs.Dirs[Abs("open")] = {3, Others(true), DirectoryCheck::kDirectory, true};
  fs.Dirs[Abs("theirs")].Index = 4;
  fs.Dirs[Abs("theirs")].Writers.OtherOwner = "nobody";
  struct Case {
    std::string piece;
    Severity severity;
  };
  // The empty piece has no fixed severity: it is unsafe where the platform reads it as the current
  // directory and a mere warning elsewhere.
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
    // The healthy second piece shows that one bad piece is enough to fail the whole list, and that
    // a failure comes from c.piece.
    const auto checks = CheckPathPieces({c.piece, Abs("ok")}, false, fs);
    // Comparing names instead of enum values makes a failure print words.
    EXPECT_STREQ(pathenv::SeverityName(pathenv::WorstOf(checks.at(0))),
                 pathenv::SeverityName(c.severity))
        << c.piece;
    // Relies on the order of Severity: notes and warnings lie below kBroken and pass, kBroken and
    // kUnsafe do not.
    EXPECT_EQ(pathenv::PiecesPass(checks), c.severity < Severity::kBroken) << c.piece;
  }
}

TEST(PathCheck, SaysWhoElseMayPlantACommand) {
  FakeInspector fs;
  DirWriters writers;
  // Two adders and a foreign owner on one directory must give two separate issues, the adders
  // first and joined in the order listed here.
  writers.FileAdders = writers.DirAdders = {"group staff", "others"};
  writers.OtherOwner = "ww";
  fs.Dirs[Abs("shared")] = {1, writers, DirectoryCheck::kDirectory, true};
  const auto checks = CheckPathPieces({Abs("shared")}, false, fs);
  EXPECT_EQ(Texts(checks.at(0)), (std::vector<std::string>{
      "writable by other users (group staff, others): any of them can plant a command here",
      "owned by ww: that user can plant a command here"}));
}

// Each way runs from the root down to the piece. A case gives one way and the full list of texts
// expected, so an extra issue fails it as much as a lacking one.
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
    // A new inspector for each case keeps the directories and ways of one from reaching the next.
    FakeInspector fs;
    fs.Dirs[piece].Index = 1;
    fs.WaysTo[piece] = {c.way};
    // The piece must be gone from Dirs too, or Check would report a directory that its own way
    // calls missing.
    if (c.way.back().Kind == PathStep::kMissing) fs.Dirs.erase(piece);
    std::vector<std::string> texts = Texts(CheckPathPieces({piece}, false, fs).at(0));
    // The piece's own "missing" text comes first and is dropped here, so c.texts holds only what
    // is said about the parent.
    if (c.way.back().Kind == PathStep::kMissing) texts.erase(texts.begin());  // "missing"
    EXPECT_EQ(texts, c.texts) << c.name;
  }
  // Windows: a directory others may delete is theirs to replace, guarded parent or not.
  FakeInspector fs;
  fs.Dirs[piece].Index = 1;
  PathStep removable = Step(piece);
  // windowsLike sets KeepsOthersEntries, which would clear the parent as in "sticky parent, own
  // child". The flag on the last step has to outweigh it.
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
  // The first way ends at the link's own name, the second at the directory it leads to. Both
  // belong to the one piece, and their parents are reported in the order of the ways.
  fs.WaysTo[piece] = {
      {Step(Abs("")), Step(Abs("a"), Others()), Step(piece)},
      {Step(Abs("")), Step(Abs("b"), Others()), Step(Abs("b/bin"))},
  };
  const std::string tail =
      " is writable by other users (others): any of them can replace what is below it";
  EXPECT_EQ(Texts(CheckPathPieces({piece}, false, fs).at(0)),
            (std::vector<std::string>{"parent " + Abs("a") + tail, "parent " + Abs("b") + tail}));
}

// The audit: a writable piece's commands against later system pieces.
TEST(FindShadowedCommands, WritablePiecesAheadOfSystemOnes) {
  FakeInspector fs;
  const std::string mine = Abs("home/me/bin"), open = Abs("tmp/open"), other = Abs("home/ann/bin");
  const std::string usr = Abs("usr/bin"), bin = Abs("bin"), opt = Abs("opt/bin");
  const bool windows = platform::CommandsHaveExtensions();
  // On Windows the extension is there to be stripped from the compared name, while "ls" covers a
  // name without one.
  const std::string apt = windows ? "apt-get.exe" : "apt-get";
  // "mine-only" exists in no system piece, so it must yield no finding.
  fs.Dirs[mine] = AuditDir(1, false, true, {apt, "mine-only"});
  // System-owned, yet others may add files: the right to add must outweigh the ownership, or this
  // piece would count as a system one.
  fs.Dirs[open] = AuditDir(2, true, false, {"ls"}, AddedBy("others"));
  fs.Dirs[other] = AuditDir(3, false, false, {"ls"}, OwnedBy("ann"));
  // Not writable by anyone else, not the system's: neither side of the audit.
  fs.Dirs[opt] = AuditDir(4, false, false, {"ls", apt});
  fs.Dirs[usr] = AuditDir(5, true, false, {apt, "ls"});
  fs.Dirs[bin] = AuditDir(6, true, false, {"ls", "sh"});
  // The empty piece yields nothing but keeps its number, so other is piece 4, opt 5, usr 6 and bin
  // 7. Both usr and bin hold "ls", and only the nearer one, piece 6, is reported.
  const auto found = pathenv::FindShadowedCommands({mine, open, "", other, opt, usr, bin}, fs);
  const std::string d(1, platform::PathDelimiter());
  std::vector<std::tuple<Severity, int, int, std::string, std::string>> got;
  for (const auto& f : found) got.emplace_back(f.Level, f.Piece, f.ShadowedPiece, f.Path, f.Shadowed);
  EXPECT_EQ(got, (std::vector<std::tuple<Severity, int, int, std::string, std::string>>{
                     {Severity::kWarning, 1, 6, mine + d + apt, usr + d + apt},
                     {Severity::kUnsafe, 2, 6, open + d + "ls", usr + d + "ls"},
                     {Severity::kUnsafe, 4, 6, other + d + "ls", usr + d + "ls"},
                 }));
  // Nothing writable ahead of the system pieces: nothing to say.
  EXPECT_TRUE(pathenv::FindShadowedCommands({usr, mine}, fs).empty());
}

TEST(FindShadowedCommands, WindowsNamesCompareWithoutExtensionAndCase) {
  if (!platform::CommandsHaveExtensions()) GTEST_SKIP() << "Windows names";
  FakeInspector fs;
  // Both names reduce to "GIT", so the .BAT file shadows the .exe although extension and case
  // differ.
  fs.Dirs["C:\\Users\\me\\bin"] = AuditDir(1, false, true, {"Git.BAT"});
  fs.Dirs["C:\\Windows"] = AuditDir(2, true, false, {"git.exe"});
  const auto found = pathenv::FindShadowedCommands({"C:\\Users\\me\\bin", "C:\\Windows"}, fs);
  ASSERT_EQ(found.size(), 1u);
  // The finding gives the file name as the directory lists it, not the upper-case key used for
  // comparing.
  EXPECT_EQ(found[0].Shadowed, "C:\\Windows\\git.exe");
}

}  // namespace
