#pragma once
// The walk through a directory tree: every directory down to a depth, in the
// order a search reports them, with memory bounded by the tree's depth and
// fan-out, not by its number of paths.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "search/dir_scan.h"

namespace search {

// A directory as the walk hands it on.
struct WalkStep {
  const std::string& Path;  // long form, no trailing separator
  std::int32_t Level;       // 0 for the start directory
  std::int32_t Number;      // 1 for the start directory, then in walk order
};

struct WalkHooks {
  // Lists dir (long form, no trailing separator): its subdirectories when
  // withSubdirs (false at the deepest level), with what the listing knows of
  // their identities, and whatever files the caller keeps. The start
  // directory is listed on the walk's thread; the others on the walk's thread
  // too while Threads() is 1, else on the pool's threads, where List must
  // touch nothing shared.
  std::function<void(const std::string& dir, std::int32_t level, bool withSubdirs, DirScan& out)>
      List;
  // Asked once, after the start directory is listed: how many threads list
  // the other directories ahead of the walk. Empty: one.
  std::function<unsigned()> Threads;
  // On the walk's thread, for every subdirectory taken (its plain path), just
  // before the directory it lies in is visited; false ends the walk.
  std::function<bool(const std::string& plainDir)> OnDirFound;
  // On the walk's thread, every directory in walk order with its listing;
  // false ends the walk.
  std::function<bool(const WalkStep& step, DirScan& listed)> Visit;
  // When set, the walk ends soon after it becomes true: between directories,
  // and a listing between its entries.
  const std::atomic<bool>* Stop = nullptr;
};

// Walks start (long form, no trailing separator) and its subdirectories down
// to depth levels: start first, then every other directory in ascending
// order of its plain path under the case-insensitive comparison string lists
// sort by (TVXStrList::Sort), paths the comparison ranks equal in byte order.
// A subdirectory that leads back to a directory on the way down (same
// identity: a link loop) is never taken, so a loop ends the descent; a
// directory that cannot be listed has no subdirectories. Every directory
// sorts before the directories below it (its path is their prefix, and the
// separator weighs in every comparison), so the least directory not yet
// visited is always among the subdirectories found so far: the walk keeps
// only those, each with the identities on its way down (shared with its
// siblings), and lists ahead only a bounded window of them. False when a hook
// or Stop ended the walk. What List raises passes out in its directory's turn.
bool WalkTree(const std::string& start, std::int32_t depth, const WalkHooks& hooks);

}  // namespace search
