#include "search/dir_listing.h"

#include <algorithm>
#include <map>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/file_identity.h"
#include "search/mask.h"
#include "support/parallel_work.h"
#include "text/ascii.h"
#include "text/utf8.h"

bool MasksCaseSensitive = false;

namespace {

std::string Separator() { return std::string(1, platform::PathDelimiter()); }

std::string AllEntriesPattern(const std::string& dir) { return dir + Separator() + "*"; }

bool IsDotName(const std::string& name) { return name == "." || name == ".."; }

// dir as the listing names it: without its trailing separator, so the root
// and a drive root ("", "\\?\C:") get theirs back to name the directory.
std::optional<platform::FileIdentity> DirIdentity(const std::string& dir) {
  if (dir.empty() || dir.back() == ':') return platform::GetFileIdentity(dir + Separator());
  return platform::GetFileIdentity(dir);
}

struct CachedDir {
  bool Open = false;
  bool Sorted = false;  // Entries are in name order
  std::vector<platform::DirEntry> Entries;
};

// The order NTFS keeps a directory's entries in: by the upper-cased name,
// then, for names that differ only in case, by the bytes. Linux delivers them
// in its hash order, and other Windows file systems in their own, so the
// listing sorts them on both targets: results and the ties of later sorts are
// then the same on every machine. nameAt(i) is the i-th of count names; the
// positions come back in that order (positions are sorted, not the names: a
// swap then moves four bytes).
template <typename NameAt>
std::vector<std::uint32_t> NameOrder(std::size_t count, NameAt&& nameAt) {
  std::vector<std::string> keys;
  keys.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::string& name = nameAt(i);
    // Most names are ASCII: their key needs no trip through the case table.
    const bool ascii = std::all_of(name.begin(), name.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    keys.push_back(ascii ? AsciiToUpper(name) : Utf8ToUpper(name));
  }
  std::vector<std::uint32_t> order(count);
  for (std::size_t i = 0; i < count; ++i) order[i] = static_cast<std::uint32_t>(i);
  std::sort(order.begin(), order.end(), [&](std::uint32_t l, std::uint32_t r) {
    const int byKey = keys[l].compare(keys[r]);
    if (byKey != 0) return byKey < 0;
    return nameAt(l) < nameAt(r);
  });
  return order;
}

void SortByName(CachedDir& dir) {
  if (dir.Sorted) return;
  const std::vector<std::uint32_t> order =
      NameOrder(dir.Entries.size(), [&](std::size_t i) -> const std::string& {
        return dir.Entries[i].Name;
      });
  std::vector<platform::DirEntry> sorted;
  sorted.reserve(dir.Entries.size());
  for (const std::uint32_t i : order) sorted.push_back(std::move(dir.Entries[i]));
  dir.Entries = std::move(sorted);
  dir.Sorted = true;
}

// A directory's entries as the system delivers them; sorted when first
// walked in name order. With identify, every entry that is or may be a
// directory also learns its identity while the directory is open
// (DirectoryListing::Identify).
// Every name is wanted.
struct AllNames {
  bool operator()(std::string_view) const { return true; }
};

// Calls fn for each entry of the listing of pattern whose name is wanted, as
// the system delivers them, until fn returns false; identify as for ReadDir.
// False when the listing cannot be started.
template <typename Fn, typename Wanted = AllNames>
bool ForEachListed(const std::string& pattern, bool identify, Fn&& fn, Wanted&& wanted = {}) {
  platform::DirectoryListing listing(pattern);
  if (!listing.IsOpen()) return false;
  platform::DirEntry entry;
  std::string_view name;
  while (listing.Advance(name)) {
    if (!wanted(name)) continue;
    listing.Fill(entry);
    if (identify) listing.Identify(entry);
    if (!fn(entry)) break;
  }
  return true;
}

CachedDir ReadDir(const std::string& pattern, bool identify) {
  CachedDir dir;
  dir.Open = ForEachListed(pattern, identify, [&dir](platform::DirEntry& entry) {
    dir.Entries.push_back(std::move(entry));
    return true;
  });
  return dir;
}

}  // namespace

struct TListingAhead::Data {
  std::string Pattern;
  CachedDir Dir;
};

TListingAhead::TListingAhead() = default;
TListingAhead::~TListingAhead() = default;
TListingAhead::TListingAhead(TListingAhead&&) noexcept = default;
TListingAhead& TListingAhead::operator=(TListingAhead&&) noexcept = default;

struct TListingCache::Impl {
  bool KeepDirs = false;
  std::unique_ptr<TListingAhead::Data> Primed;
  // Whether listings read from now on identify their directories (a walk
  // needs that for its loop check).
  bool IdentifyDirs = false;
  unsigned WalkThreads = 1;
  std::unordered_map<std::string, CachedDir> Dirs;
  std::unordered_map<std::string, std::optional<platform::FileIdentity>> Identities;
  std::map<std::pair<std::string, bool>, std::unique_ptr<TMask>> Masks;

  // The parsed mask; parsing raises for an invalid one, and nothing is
  // remembered then, so every later test raises again.
  const TMask& MaskFor(const std::string& text, bool caseSensitive) {
    auto key = std::make_pair(text, caseSensitive);
    auto it = Masks.find(key);
    if (it == Masks.end())
      it = Masks.emplace(std::move(key), std::make_unique<TMask>(text, caseSensitive)).first;
    return *it->second;
  }

  // The mask if it has been parsed already, else null; parses nothing.
  const TMask* ParsedMask(const std::string& text, bool caseSensitive) const {
    auto it = Masks.find(std::make_pair(text, caseSensitive));
    return it == Masks.end() ? nullptr : it->second.get();
  }

  // The identity of the directory dir leads to; remembered with the listings.
  std::optional<platform::FileIdentity> IdentityOf(const std::string& dir) {
    if (!KeepDirs) return DirIdentity(dir);
    auto it = Identities.find(dir);
    if (it == Identities.end()) it = Identities.emplace(dir, DirIdentity(dir)).first;
    return it->second;
  }

  // Calls fn for every entry of the listing of pattern whose name is wanted,
  // in name order (or, without inNameOrder, in whatever order the listing
  // holds), until fn returns false. The entry is passed by reference so that
  // a settled kind is kept with a remembered directory. False when the
  // listing cannot be started.
  template <typename Fn, typename Wanted = AllNames>
  bool ForEachEntry(const std::string& pattern, Fn&& fn, bool inNameOrder = true,
                    Wanted&& wanted = {}) {
    CachedDir scratch;
    CachedDir* dir = &scratch;
    if (Primed && Primed->Pattern == pattern) {
      dir = &Primed->Dir;
    } else if (KeepDirs) {
      auto it = Dirs.find(pattern);
      if (it == Dirs.end())
        it = Dirs.emplace(pattern, ReadDir(pattern, IdentifyDirs)).first;
      dir = &it->second;
    } else if (!inNameOrder) {
      // Nothing keeps the listing: each entry is looked at as it is read,
      // and only what fn keeps of it is stored.
      return ForEachListed(pattern, IdentifyDirs, fn, wanted);
    } else {
      scratch = ReadDir(pattern, IdentifyDirs);
    }
    if (!dir->Open) return false;
    if (inNameOrder) SortByName(*dir);
    for (platform::DirEntry& entry : dir->Entries)
      if (wanted(entry.Name) && !fn(entry)) break;
    return true;
  }
};

TListingCache::TListingCache(bool KeepDirs) : impl_(new Impl) { impl_->KeepDirs = KeepDirs; }

TListingCache::~TListingCache() = default;

void TListingCache::SetKeepDirs(bool KeepDirs) { impl_->KeepDirs = KeepDirs; }

void TListingCache::ForgetDirs() {
  impl_->Dirs.clear();
  impl_->Identities.clear();
  impl_->Primed.reset();
}

void TListingCache::Prime(TListingAhead Listing) { impl_->Primed = std::move(Listing.data_); }

void TListingCache::SetWalkThreads(unsigned Threads) { impl_->WalkThreads = Threads; }

std::string ToLongPath(const std::string& Dir) {
  const std::string_view prefix = platform::LongPathPrefix();
  if (prefix.empty()) return Dir;
  if (Dir.size() >= 2 && Dir[0] == '\\' && Dir[1] == '\\') return Dir;
  // The long form turns off the system's path normalisation: it only works
  // for a full drive path, and there "/" no longer separates names. A
  // relative path keeps its plain form; a full one is normalised first.
  const bool fullDrivePath = Dir.size() >= 3 && Dir[1] == ':' && (Dir[2] == '\\' || Dir[2] == '/') &&
                             ((Dir[0] >= 'A' && Dir[0] <= 'Z') || (Dir[0] >= 'a' && Dir[0] <= 'z'));
  if (!fullDrivePath) return Dir;
  // The system's own reading of the name first (what a plain call would
  // open): "/" as "\\", repeated separators, "." and ".." folded.
  std::string out = std::string(prefix) + platform::ExpandFileName(Dir);
  for (std::size_t i = prefix.size(); i < out.size(); ++i)
    if (out[i] == '/') out[i] = '\\';
  return out;
}

std::string FromLongPath(const std::string& Path) {
  const std::string_view prefix = platform::LongPathPrefix();
  if (prefix.empty()) return Path;
  const auto pos = Path.find(prefix);
  if (pos == std::string::npos) return Path;
  std::string out = Path;
  out.erase(pos, prefix.size());
  return out;
}

bool IsFileEntry(const platform::DirEntry& Entry, bool AcceptLinks) {
  if ((Entry.Attrs & platform::kFileAttrDirectory) != 0 || IsDotName(Entry.Name)) return false;
  return AcceptLinks || (Entry.Attrs & platform::kFileAttrReparsePoint) == 0;
}

bool IsDirEntry(const platform::DirEntry& Entry, bool AcceptLinks) {
  if ((Entry.Attrs & platform::kFileAttrDirectory) == 0 || IsDotName(Entry.Name)) return false;
  return AcceptLinks || (Entry.Attrs & platform::kFileAttrReparsePoint) == 0;
}

namespace {

// Where found paths go: the caller's string list, or a plain vector on the
// searcher's path (which needs no hashes for its scratch lists).
struct ListSink {
  TVXStrList& List;
  void Add(std::string s) { List.Add(s); }
  std::int32_t Count() const { return List.Count(); }
  std::string Last() const { return List.GetItems(List.Count() - 1); }
};

struct VectorSink {
  std::vector<std::string>& List;
  void Add(std::string s) { List.push_back(std::move(s)); }
  std::int32_t Count() const { return static_cast<std::int32_t>(List.size()); }
  const std::string& Last() const { return List.back(); }
};

void MatchingFiles(TListingCache::Impl& cache, const std::string& mask, const std::string& dir,
                   std::vector<std::string>& out, bool acceptLinks) {
  const std::string pattern = AllEntriesPattern(dir);
  const std::string prefix = dir + Separator();
  const TMask* parsed = nullptr;
  // Only the matching files are put in name order: a single name or a narrow
  // mask then sorts a few names, not the whole directory.
  std::vector<std::string> found;
  cache.ForEachEntry(
      pattern,
      [&](platform::DirEntry& entry) {
        platform::ResolveEntryKind(pattern, entry);
        if (IsFileEntry(entry, acceptLinks)) found.push_back(entry.Name);
        return true;
      },
      false,
      [&](std::string_view name) {
        // The mask comes first, so it is tested on directories and dot entries too.
        if (parsed == nullptr) parsed = &cache.MaskFor(mask, MasksCaseSensitive);
        return parsed->Matches(name);
      });
  const std::vector<std::uint32_t> order =
      NameOrder(found.size(), [&](std::size_t i) -> const std::string& { return found[i]; });
  for (const std::uint32_t i : order) out.push_back(prefix + found[i]);
}

// The files of one directory that match a mask, gathered by the same pass
// over its listing that finds its subdirectories.
struct FilesToMatch {
  const std::string& Mask;
  bool AcceptLinks;
  std::vector<std::string>& Out;
  // Mask already parsed: set when listing off the search thread, which must
  // not touch the cache's masks.
  const TMask* Parsed = nullptr;
};

// What a listing told of a subdirectory's identity.
struct KnownIdentity {
  bool Identified = false;
  std::optional<platform::FileIdentity> Id;
};

void Subdirs(TListingCache::Impl& cache, const std::string& pattern,
             std::vector<std::string>& out, bool acceptLinks, const TEntryProgressFunc& onEntry,
             const FilesToMatch* files = nullptr, std::vector<KnownIdentity>* ids = nullptr) {
  const std::string prefix =
      pattern.substr(0, pattern.size() >= 2 ? pattern.size() - 2 : 0) + Separator();
  std::int32_t counter = 0;
  const TMask* parsed = files != nullptr ? files->Parsed : nullptr;
  // The mask is parsed on the first entry, as a listing for files parses it.
  auto matchesMask = [&](const std::string& name) {
    if (files == nullptr) return false;
    if (parsed == nullptr) parsed = &cache.MaskFor(files->Mask, MasksCaseSensitive);
    return parsed->Matches(name);
  };
  // Without a progress callback only what is found is put in name order
  // (subdirectories and matching files apart), as MatchingFiles does; the
  // callback counts entries in name order, so then the whole listing is.
  const bool sortFound = !onEntry;
  std::vector<std::string> dirNames, fileNames;
  std::vector<KnownIdentity> dirIds;
  auto examine = [&](platform::DirEntry& entry) {
    const bool named = matchesMask(entry.Name);
    platform::ResolveEntryKind(pattern, entry);
    if (named && IsFileEntry(entry, files->AcceptLinks)) fileNames.push_back(entry.Name);
    if (!IsDirEntry(entry, acceptLinks)) return;
    dirNames.push_back(entry.Name);
    dirIds.push_back(KnownIdentity{entry.Identified, entry.Identity});
  };
  // Hands on names[i] in name order (or as listed), each with its ids[i].
  auto handOn = [&](std::vector<std::string>& names, std::vector<std::string>& to,
                    std::vector<KnownIdentity>* idsFrom, std::vector<KnownIdentity>* idsTo) {
    std::vector<std::uint32_t> order;
    if (sortFound) {
      order = NameOrder(names.size(), [&](std::size_t i) -> const std::string& { return names[i]; });
    } else {
      order.resize(names.size());
      for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<std::uint32_t>(i);
    }
    for (const std::uint32_t i : order) {
      to.push_back(prefix + names[i]);
      if (idsTo != nullptr) idsTo->push_back((*idsFrom)[i]);
    }
  };
  cache.ForEachEntry(
      pattern,
      [&](platform::DirEntry& entry) {
        if (counter == 0) {
          // The first entry is announced before it is looked at, the others after.
          counter = 1;
          if (onEntry && !onEntry(counter)) return false;
          examine(entry);
          return true;
        }
        examine(entry);
        ++counter;
        return !onEntry || onEntry(counter);
      },
      !sortFound);
  if (files != nullptr) handOn(fileNames, files->Out, nullptr, nullptr);
  handOn(dirNames, out, &dirIds, ids);
}

// What the listing of one directory gives a walk: its subdirectories (in
// the order the walk takes them, long form) with their identities, and the
// files it keeps for the search.
struct ListedDir {
  std::vector<std::string> Dirs;
  std::vector<KnownIdentity> Ids;
  std::vector<std::string> Files;
};

// Lists the directories of a tree on several threads. Read(dir) runs on any
// thread and must touch nothing shared; Take(dir, listed, out, ids) runs on
// the walk's thread, in the walk's order, and hands on what Read found as
// the walk's own list function would. Threads() is asked once the start
// directory is listed.
struct TreeReader {
  std::function<unsigned()> Threads;
  std::function<ListedDir(const std::string& dir)> Read;
  std::function<void(const std::string& dir, ListedDir& listed, std::vector<std::string>& out,
                     std::vector<KnownIdentity>& ids)>
      Take;
};

// A thread takes up to this many directories at a time: a directory is some
// microseconds of work, so the threads meet once per batch, not once per
// directory.
constexpr std::size_t kDirsPerClaim = 32;

// The level-by-level walk below start (long form, no trailing separator) down
// to depth levels. list(dir, out, ids) lists the subdirectories of one
// directory into out, with what the listing knows of their identities
// (Subdirs); onFound(path) is called for every subdirectory taken,
// level by level, each directory's subdirectories in listing order, paths in
// long form; onLastLevel(path) for every directory of the deepest level, which
// is never listed. A subdirectory that leads back to a directory on the way
// down (a link loop) is never taken. False when onFound stopped the walk.
// With a reader, the directories below the first level are listed by
// reader's threads instead of list, and taken in the same order.
template <typename ListFn, typename OnFound, typename OnLastLevel>
bool WalkSubdirs(TListingCache::Impl& cache, const std::string& start, std::int32_t depth,
                 ListFn&& list, OnFound&& onFound, OnLastLevel&& onLastLevel,
                 const TreeReader* reader = nullptr) {
  if (depth <= 0) return true;
  // Every directory taken on the way down, with the one it was found in.
  struct WalkedDir {
    std::optional<platform::FileIdentity> Id;
    std::size_t Parent;
  };
  std::vector<WalkedDir> walked;
  struct LevelDir {
    std::string Path;
    std::size_t Walked;
  };
  std::vector<LevelDir> current, next;
  std::vector<std::string> scratchDirs;
  std::vector<KnownIdentity> scratchIds;
  // Listings read during the walk learn the identities of their directories.
  struct Identifying {
    TListingCache::Impl& Cache;
    bool Saved = Cache.IdentifyDirs;
    ~Identifying() { Cache.IdentifyDirs = Saved; }
  } identifying{cache};
  cache.IdentifyDirs = true;
  auto onTheWayDown = [&walked](const platform::FileIdentity& id, std::size_t from) {
    for (std::size_t i = from;; i = walked[i].Parent) {
      if (walked[i].Id == id) return true;
      if (i == 0) return false;
    }
  };
  // Takes the subdirectories of walked[parent] listed into the scratch
  // lists into level.
  auto takeListed = [&](std::size_t parent, std::vector<LevelDir>& level) {
    for (std::size_t i = 0; i < scratchDirs.size(); ++i) {
      std::string& s = scratchDirs[i];
      const auto id = scratchIds[i].Identified ? scratchIds[i].Id : cache.IdentityOf(s);
      if (id && onTheWayDown(*id, parent)) continue;
      if (!onFound(s)) return false;
      walked.push_back(WalkedDir{id, parent});
      level.push_back(LevelDir{std::move(s), walked.size() - 1});
    }
    return true;
  };
  // Lists the subdirectories of walked[parent], called dir, into level.
  auto takeSubdirs = [&](const std::string& dir, std::size_t parent, std::vector<LevelDir>& level) {
    scratchDirs.clear();
    scratchIds.clear();
    list(dir, scratchDirs, scratchIds);
    return takeListed(parent, level);
  };
  // With threads, the levels below the first are listed side by side: a
  // directory is listed as soon as the walk has taken it, and the walk takes
  // the listings in its own order.
  auto walkOnThreads = [&](unsigned threads) {
    struct Pending {
      std::string Path;
      std::size_t Walked;
      std::int32_t Level;
    };
    std::vector<Pending> first;
    for (LevelDir& c : current) first.push_back(Pending{std::move(c.Path), c.Walked, 1});
    current.clear();
    return RunGrowingInOrder<Pending, ListedDir>(
        std::move(first), threads, kDirsPerClaim,
        [&](const Pending& p) { return reader->Read(p.Path); },
        [&](const Pending& p, ListedDir& listed, auto&& add) {
          scratchDirs.clear();
          scratchIds.clear();
          reader->Take(p.Path, listed, scratchDirs, scratchIds);
          next.clear();
          if (!takeListed(p.Walked, next)) return false;
          // The deepest level is never listed: its directories stay in
          // current, in the walk's order.
          for (LevelDir& d : next) {
            if (p.Level + 1 < depth)
              add(Pending{std::move(d.Path), d.Walked, p.Level + 1});
            else
              current.push_back(std::move(d));
          }
          return true;
        });
  };

  walked.push_back(WalkedDir{cache.IdentityOf(start), 0});
  if (!takeSubdirs(start, 0, current)) return false;
  const unsigned threads = reader != nullptr && depth > 1 && !current.empty() ? reader->Threads() : 1;
  if (threads > 1) {
    if (!walkOnThreads(threads)) return false;
  } else {
    for (std::int32_t level = 1; level < depth && !current.empty(); ++level) {
      for (const LevelDir& c : current)
        if (!takeSubdirs(c.Path, c.Walked, next)) return false;
      current = std::move(next);
      next.clear();
    }
  }
  for (const LevelDir& c : current) onLastLevel(c.Path);
  return true;
}

// StartDir in the long form the walk starts from: no trailing separator.
std::string WalkStart(const std::string& startDir) {
  std::string start = ToLongPath(startDir);
  if (!start.empty() && start.back() == platform::PathDelimiter()) start.pop_back();
  return start;
}

template <typename Sink>
void Collect(TListingCache::Impl& cache, const std::string& mask, const std::string& startDir,
             Sink results, std::int32_t depth, bool acceptDirLinks, bool acceptFileLinks,
             const TDirFoundFunc& onDirFound, const TFileFoundFunc& onFileFound,
             const TEntryProgressFunc& onEntry) {
  TVXStrList dirs;  // sorted with the list's own comparison below
  std::vector<std::string> scratchFiles;

  const std::string start = WalkStart(startDir);
  dirs.Add(start);
  auto found = [&](const std::string& s) {
    const std::string plain = FromLongPath(s);
    dirs.Add(plain);
    return !onDirFound || onDirFound(dirs.Count(), plain);
  };

  // A tree is listed once: the pass that finds a directory's subdirectories
  // also keeps its matching files, under the name the directory list holds.
  // A progress callback may cut a listing short, and the files of a cut
  // listing would be missing: then every directory is listed again for its
  // files, as the walk alone leaves them.
  const bool matchWhileWalking = depth > 0 && !onEntry;
  std::unordered_map<std::string, std::vector<std::string>> matches;
  std::vector<std::string> dirFiles;
  auto keepMatches = [&](const std::string& dir) {
    if (!dirFiles.empty()) matches[dir == start ? dir : FromLongPath(dir)] = std::move(dirFiles);
    dirFiles.clear();
  };
  bool walkedAll = false;
  // Off the walk's thread a directory is listed with the mask the walk's own
  // listings parsed (so an invalid one raised there first) and without the
  // cache's remembered directories.
  const TreeReader reader{
      [&] {
        return !cache.KeepDirs && !cache.Primed &&
                       cache.ParsedMask(mask, MasksCaseSensitive) != nullptr
                   ? cache.WalkThreads
                   : 1u;
      },
      [&](const std::string& dir) {
        ListedDir listed;
        const FilesToMatch files{mask, acceptFileLinks, listed.Files,
                                 cache.ParsedMask(mask, MasksCaseSensitive)};
        Subdirs(cache, AllEntriesPattern(dir), listed.Dirs, acceptDirLinks, {}, &files,
                &listed.Ids);
        // What the listing could not tell (Windows) is asked by name here too.
        for (std::size_t i = 0; i < listed.Dirs.size(); ++i)
          if (!listed.Ids[i].Identified) listed.Ids[i] = {true, DirIdentity(listed.Dirs[i])};
        return listed;
      },
      [&](const std::string& dir, ListedDir& listed, std::vector<std::string>& out,
          std::vector<KnownIdentity>& ids) {
        out = std::move(listed.Dirs);
        ids = std::move(listed.Ids);
        dirFiles = std::move(listed.Files);
        keepMatches(dir);
      }};
  if (matchWhileWalking) {
    walkedAll = WalkSubdirs(
        cache, start, depth,
        [&](const std::string& dir, std::vector<std::string>& out,
            std::vector<KnownIdentity>& ids) {
          const FilesToMatch files{mask, acceptFileLinks, dirFiles};
          Subdirs(cache, AllEntriesPattern(dir), out, acceptDirLinks, {}, &files, &ids);
          keepMatches(dir);
        },
        found,
        [&](const std::string& dir) {
          MatchingFiles(cache, mask, dir, dirFiles, acceptFileLinks);
          keepMatches(dir);
        },
        &reader);
  } else {
    walkedAll = WalkSubdirs(
        cache, start, depth,
        [&](const std::string& dir, std::vector<std::string>& out,
            std::vector<KnownIdentity>& ids) {
          Subdirs(cache, AllEntriesPattern(dir), out, acceptDirLinks, onEntry, nullptr, &ids);
        },
        found, [](const std::string&) {});
  }
  if (!walkedAll) return;

  dirs.Sort(false, 0);
  const std::vector<std::string> sorted = dirs.ToArray();
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    std::vector<std::string>* files = &scratchFiles;
    if (matchWhileWalking) {
      auto it = matches.find(sorted[i]);
      if (it == matches.end()) continue;
      files = &it->second;
    } else {
      scratchFiles.clear();
      MatchingFiles(cache, mask, sorted[i], scratchFiles, acceptFileLinks);
    }
    for (const std::string& f : *files) {
      results.Add(FromLongPath(f));
      if (onFileFound &&
          !onFileFound(dirs.Count(), results.Count(), static_cast<std::int32_t>(i + 1),
                       results.Last()))
        return;
    }
  }
}

}  // namespace

bool AnyFileMatches(TListingCache& Cache, const std::vector<std::string>& Masks,
                    const std::string& StartDir, std::int32_t Depth, bool AcceptDirLinks,
                    bool AcceptFileLinks, const std::function<bool(const std::string&)>& Accept,
                    const std::function<bool()>& KeepGoing) {
  TListingCache::Impl& cache = Cache.Data();
  std::vector<std::string> scratch;
  auto anyIn = [&](const std::string& dir) {
    for (const std::string& mask : Masks) {
      scratch.clear();
      MatchingFiles(cache, mask, dir, scratch, AcceptFileLinks);
      for (const std::string& f : scratch)
        if (!Accept || Accept(FromLongPath(f))) return true;
    }
    return false;
  };
  const std::string start = WalkStart(StartDir);
  if (anyIn(start)) return true;
  // A directory's files are looked at as soon as the walk reaches it.
  bool found = false;
  WalkSubdirs(
      cache, start, Depth,
      [&](const std::string& dir, std::vector<std::string>& out,
          std::vector<KnownIdentity>& ids) {
        Subdirs(cache, AllEntriesPattern(dir), out, AcceptDirLinks, {}, nullptr, &ids);
      },
      [&](const std::string& dir) {
        if (KeepGoing && !KeepGoing()) return false;
        found = anyIn(dir);
        return !found;
      },
      [](const std::string&) {});
  return found;
}

void ListMatchingFiles(const std::string& Mask, const std::string& Dir, TVXStrList& List,
                       bool AcceptLinks) {
  TListingCache cache(false);
  std::vector<std::string> found;
  MatchingFiles(cache.Data(), Mask, Dir, found, AcceptLinks);
  for (const std::string& f : found) List.Add(f);
}

void ListSubdirs(const std::string& Pattern, TVXStrList& List, bool AcceptLinks,
                 const TEntryProgressFunc& OnEntry) {
  TListingCache cache(false);
  std::vector<std::string> found;
  Subdirs(cache.Data(), Pattern, found, AcceptLinks, OnEntry);
  for (const std::string& f : found) List.Add(f);
}

void CollectFiles(const std::string& Mask, const std::string& StartDir, TVXStrList& Results,
                  std::int32_t Depth, bool AcceptDirLinks, bool AcceptFileLinks,
                  const TDirFoundFunc& OnDirFound, const TFileFoundFunc& OnFileFound,
                  const TEntryProgressFunc& OnEntry) {
  TListingCache cache(false);
  Collect(cache.Data(), Mask, StartDir, ListSink{Results}, Depth, AcceptDirLinks,
          AcceptFileLinks, OnDirFound, OnFileFound, OnEntry);
}

void CollectFiles(TListingCache& Cache, const std::string& Mask, const std::string& StartDir,
                  std::vector<std::string>& Results, std::int32_t Depth, bool AcceptDirLinks,
                  bool AcceptFileLinks, const TDirFoundFunc& OnDirFound,
                  const TFileFoundFunc& OnFileFound, const TEntryProgressFunc& OnEntry) {
  Collect(Cache.Data(), Mask, StartDir, VectorSink{Results}, Depth, AcceptDirLinks,
          AcceptFileLinks, OnDirFound, OnFileFound, OnEntry);
}

std::string FoundPathPrefix(const std::string& StartDir) {
  return FromLongPath(WalkStart(StartDir) + Separator());
}

TListingAhead ReadListingAhead(const std::string& StartDir) {
  TListingAhead ahead;
  ahead.data_ = std::make_unique<TListingAhead::Data>();
  // The pattern the walk lists its start directory's files by.
  ahead.data_->Pattern = AllEntriesPattern(WalkStart(StartDir));
  ahead.data_->Dir = ReadDir(ahead.data_->Pattern, false);
  return ahead;
}
