#include "search/tree_walk.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "platform/collation.h"
#include "platform/file_identity.h"
#include "support/worker_pool.h"

namespace search {
namespace {

// The identities of the directories on the way down to one directory, its
// own first; siblings share their parent's chain.
struct WayDown {
  std::optional<platform::FileIdentity> Id;
  std::shared_ptr<const WayDown> Up;
};

bool OnTheWayDown(const WayDown* way, const platform::FileIdentity& id) {
  for (; way != nullptr; way = way->Up.get())
    if (way->Id == id) return true;
  return false;
}

enum class NodeState { kWaiting, kListing, kListed };

// A directory found and not visited yet.
struct Node {
  std::string Path;  // long form
  std::string Key;   // the plain form, when it differs from Path
  std::shared_ptr<const WayDown> Way;
  std::int32_t Level = 0;
  NodeState State = NodeState::kWaiting;
  DirScan Listed;
  std::exception_ptr Error;
  // The subdirectories taken: they stay in the frontier until this node has
  // been visited, and their paths never change.
  std::vector<const Node*> Taken;
  Node* Prev = nullptr;            // the frontier's order
  Node* Next = nullptr;
  std::uint64_t Label = 0;         // grows along that order

  const std::string& Plain() const { return Key.empty() ? Path : Key; }
};

// The walk's order: the string list's case-insensitive comparison of plain
// paths, bytes for the ties it leaves.
bool Before(const Node& a, const Node& b) {
  const int order = platform::CompareLocaleText(a.Plain(), b.Plain(), true);
  if (order != 0) return order < 0;
  return a.Plain() < b.Plain();
}

using Children = std::vector<std::unique_ptr<Node>>;

// The directories found and not visited, least first; owns them. Each one
// carries a label that grows along the order, so that the least directory
// still waiting to be listed is found among the waiting ones by integers,
// without walking past those listed or being listed.
class Frontier {
 public:
  Frontier() = default;
  Frontier(const Frontier&) = delete;
  Frontier& operator=(const Frontier&) = delete;
  ~Frontier() {
    while (head_ != nullptr) delete Unlink(head_);
  }

  Node* Head() const { return head_; }
  void PushFront(std::unique_ptr<Node> node) {
    node->Label = head_ != nullptr ? head_->Label / 2 : kLastLabel / 2;
    Node* added = node.release();
    LinkBefore(head_, added);
    if (added->Label == 0) Relabel();
    Wait(added);
  }
  // Takes a node that is not waiting out; the caller owns it again.
  std::unique_ptr<Node> Take(Node* node) { return std::unique_ptr<Node>(Unlink(node)); }
  // Places parent's subdirectories (in the walk's order, all waiting) after
  // it. They follow parent and usually precede what followed it (one
  // comparison); otherwise they are merged into what follows.
  void PlaceAfter(Node* parent, Children& children) {
    if (children.empty()) return;
    Node* cursor = parent->Next;
    std::vector<Node*> placed;
    placed.reserve(children.size());
    for (auto& child : children) placed.push_back(child.release());
    if (cursor == nullptr || Before(*placed.back(), *cursor)) {
      for (Node* child : placed) LinkBefore(cursor, child);
    } else {
      for (Node* child : placed) {
        while (cursor != nullptr && Before(*cursor, *child)) cursor = cursor->Next;
        LinkBefore(cursor, child);
      }
    }
    if (!Label(placed)) Relabel();
    for (Node* child : placed) Wait(child);
  }
  std::size_t WaitingCount() const { return waiting_.size(); }
  // The least waiting node, or null.
  Node* LeastWaiting() const { return waiting_.empty() ? nullptr : waiting_.begin()->second; }
  // A waiting node is being listed now.
  void Claim(Node* node) {
    waiting_.erase({node->Label, node});
    node->State = NodeState::kListing;
  }

 private:
  static constexpr std::uint64_t kLastLabel = ~std::uint64_t{0};

  void Wait(Node* node) { waiting_.emplace(node->Label, node); }
  // Labels the nodes just placed (in order; each run of them between two
  // labelled neighbours spread over the gap between these); false when a gap
  // ran out.
  bool Label(const std::vector<Node*>& placed) {
    for (std::size_t begin = 0; begin < placed.size();) {
      std::size_t end = begin + 1;
      while (end < placed.size() && placed[end - 1]->Next == placed[end]) ++end;
      const std::uint64_t low = placed[begin]->Prev->Label;
      const Node* after = placed[end - 1]->Next;
      const std::uint64_t high = after != nullptr ? after->Label : kLastLabel;
      const std::uint64_t step = (high - low) / (end - begin + 1);
      if (step == 0) return false;
      for (std::size_t i = begin; i < end; ++i) placed[i]->Label = low + step * (i - begin + 1);
      begin = end;
    }
    return true;
  }
  // Spreads the labels evenly again: the gap the next directories were to go
  // in had run out.
  void Relabel() {
    std::size_t count = 0;
    for (Node* n = head_; n != nullptr; n = n->Next) ++count;
    const std::uint64_t step = kLastLabel / (count + 1);
    waiting_.clear();
    std::uint64_t label = 0;
    for (Node* n = head_; n != nullptr; n = n->Next) {
      n->Label = label += step;
      if (n->State == NodeState::kWaiting) Wait(n);
    }
  }
  // Links node before next (at the end when next is null).
  void LinkBefore(Node* next, Node* node) {
    node->Next = next;
    node->Prev = next != nullptr ? next->Prev : tail_;
    if (node->Prev != nullptr)
      node->Prev->Next = node;
    else
      head_ = node;
    if (next != nullptr)
      next->Prev = node;
    else
      tail_ = node;
  }
  Node* Unlink(Node* node) {
    if (node->State == NodeState::kWaiting) waiting_.erase({node->Label, node});
    if (node->Prev != nullptr)
      node->Prev->Next = node->Next;
    else
      head_ = node->Next;
    if (node->Next != nullptr)
      node->Next->Prev = node->Prev;
    else
      tail_ = node->Prev;
    node->Prev = node->Next = nullptr;
    return node;
  }

  Node* head_ = nullptr;
  Node* tail_ = nullptr;
  std::set<std::pair<std::uint64_t, Node*>> waiting_;
};

// Lists node (on any thread) and makes its subdirectories, those on the way
// down left out, in the walk's order. What List raises is kept for node's
// turn.
Children ListNode(Node& node, std::int32_t depth, const WalkHooks& hooks) {
  Children children;
  try {
    const bool withSubdirs = node.Level < depth;
    hooks.List(node.Path, node.Level, withSubdirs, node.Listed);
    std::vector<std::string>& names = node.Listed.Subdirs;
    for (std::size_t i = 0; i < names.size(); ++i) {
      std::string path = node.Path + Separator() + names[i];
      const KnownIdentity& known = node.Listed.Ids[i];
      const auto id = known.Identified ? known.Id : DirIdentity(path);
      if (id && OnTheWayDown(node.Way.get(), *id)) continue;
      auto child = std::make_unique<Node>();
      child->Key = FromLongPath(path);
      if (child->Key == path) child->Key.clear();
      child->Path = std::move(path);
      child->Way = std::make_shared<const WayDown>(WayDown{id, node.Way});
      child->Level = node.Level + 1;
      children.push_back(std::move(child));
    }
    names.clear();
    node.Listed.Ids.clear();
    std::sort(children.begin(), children.end(),
              [](const auto& a, const auto& b) { return Before(*a, *b); });
    for (const auto& child : children) node.Taken.push_back(child.get());
  } catch (...) {
    node.Error = std::current_exception();
    node.Taken.clear();
    children.clear();
  }
  return children;
}

// Hands a visited node on; false when a hook ends the walk.
bool Visit(Node& node, std::int32_t number, const WalkHooks& hooks) {
  if (node.Error) std::rethrow_exception(node.Error);
  if (hooks.OnDirFound)
    for (const Node* dir : node.Taken)
      if (!hooks.OnDirFound(dir->Plain())) return false;
  return hooks.Visit(WalkStep{node.Path, node.Level, number}, node.Listed);
}

// A thread lists up to this many directories ahead of the walk: enough that
// a directory slow to list holds up no thread...
constexpr std::size_t kAheadPerThread = 128;
// ...while the files kept by the listings ahead stay few enough to take
// little memory, however large the directories.
constexpr std::size_t kMostFilesAhead = 1 << 16;
// A directory is some microseconds of work: with many waiting, a thread
// takes several at a time.
constexpr std::size_t kDirsPerClaim = 8;

// The walk with threads listing the least directories not listed yet, ahead
// of the walk's own thread, which visits them in order.
class ParallelWalk {
 public:
  ParallelWalk(Frontier& frontier, std::int32_t depth, const WalkHooks& hooks, unsigned threads)
      : frontier_(frontier), depth_(depth), hooks_(hooks),
        window_(kAheadPerThread * threads), threads_(threads) {}

  // Visits from number on; nullopt when no thread could be had.
  std::optional<bool> Run(std::int32_t number) {
    TWorkerPool::TLoan workers = TWorkerPool::Shared().Lend(threads_, [this] { WorkerLoop(); });
    if (!workers.Granted()) return std::nullopt;
    const Joiner joiner{*this, workers};
    return Consume(number);
  }

 private:
  struct Joiner {
    ParallelWalk& walk;
    TWorkerPool::TLoan& workers;
    ~Joiner() {
      {
        std::lock_guard guard(walk.mutex_);
        walk.quit_ = true;
      }
      walk.workReady_.notify_all();
      workers.Return();
    }
  };

  std::size_t Room() const {
    if (filesAhead_ >= kMostFilesAhead) return 0;
    return window_ > inFlight_ ? window_ - inFlight_ : 0;
  }
  // How many directories a claim takes now (lock held): a whole claim, or,
  // while the walk waits, a share of what there is.
  std::size_t ClaimSize() const {
    const std::size_t waiting = frontier_.WaitingCount();
    const std::size_t most = std::min(waiting, Room());
    if (starving_) return std::min(most, std::max<std::size_t>(waiting / threads_, 1));
    return most >= kDirsPerClaim ? kDirsPerClaim : 0;
  }

  // Claims up to count waiting directories, least first (lock held).
  void Claim(std::size_t count, std::vector<Node*>& claimed) {
    claimed.clear();
    while (claimed.size() < count) {
      Node* node = frontier_.LeastWaiting();
      if (node == nullptr) break;
      frontier_.Claim(node);
      claimed.push_back(node);
    }
    inFlight_ += claimed.size();
  }

  // Lists what was claimed, one directory after another, and places each
  // one's subdirectories as soon as it is listed: the walk often wants them
  // next. A thread takes on the first of them at once (followDown), so it
  // follows the walk's way down instead of leaving it to the walk's own
  // thread. The lock
  // is released while listing (held on entry and on return).
  void ListClaimed(std::unique_lock<std::mutex>& lock, std::vector<Node*>& claimed,
                   bool followDown) {
    for (std::size_t k = 0; k < claimed.size(); ++k) {
      Node* node = claimed[k];
      lock.unlock();
      Children children = ListNode(*node, depth_, hooks_);
      lock.lock();
      const bool any = !children.empty();
      frontier_.PlaceAfter(node, children);
      filesAhead_ += node->Listed.Files.size();
      node->State = NodeState::kListed;
      if (starving_ && node == frontier_.Head()) listed_.notify_one();
      Node* first = any ? node->Next : nullptr;
      if (followDown && first != nullptr && first->State == NodeState::kWaiting && Room() > 0 && !quit_) {
        frontier_.Claim(first);
        ++inFlight_;
        claimed.insert(claimed.begin() + static_cast<std::ptrdiff_t>(k) + 1, first);
      }
    }
  }

  void WorkerLoop() {
    std::vector<Node*> claimed;
    std::unique_lock lock(mutex_);
    for (;;) {
      ++idle_;
      workReady_.wait(lock, [this] { return quit_ || ClaimSize() > 0; });
      --idle_;
      if (quit_) return;
      Claim(ClaimSize(), claimed);
      ListClaimed(lock, claimed, true);
      WakeWorkers();
    }
  }

  // Wakes idle workers for the claims there are (lock held).
  void WakeWorkers() {
    const std::size_t size = ClaimSize();
    if (idle_ == 0 || size == 0) return;
    const std::size_t claims = std::min(frontier_.WaitingCount(), Room()) / size;
    const std::size_t wanted = std::min<std::size_t>(idle_, claims);
    for (std::size_t i = 0; i < wanted; ++i) workReady_.notify_one();
  }

  // Takes the directories at the head that are listed (their order is
  // final: whatever is placed later follows a directory not listed yet),
  // listing the head itself when nobody has taken it.
  void TakeListed(std::vector<std::unique_ptr<Node>>& ready) {
    std::unique_lock lock(mutex_);
    Node* head = frontier_.Head();
    if (head == nullptr) return;
    starving_ = true;
    while (head->State == NodeState::kListing && !Stopped(hooks_.Stop)) {
      WakeWorkers();
      listed_.wait_for(lock, std::chrono::milliseconds(20));
    }
    if (head->State == NodeState::kListing) {  // stopped
      starving_ = false;
      return;
    }
    if (head->State == NodeState::kWaiting) {
      std::vector<Node*> claimed;
      Claim(1, claimed);
      // While this thread lists the head, idle threads take shares of the
      // rest, however few there are: a level of a few slow directories (a
      // share's) is then listed side by side, not one after another.
      WakeWorkers();
      ListClaimed(lock, claimed, false);
    }
    starving_ = false;
    while (frontier_.Head() != nullptr && frontier_.Head()->State == NodeState::kListed &&
           ready.size() < kDirsPerClaim * threads_)
      ready.push_back(frontier_.Take(frontier_.Head()));
    inFlight_ -= ready.size();
    for (const auto& node : ready) filesAhead_ -= node->Listed.Files.size();
    WakeWorkers();
  }

  bool Consume(std::int32_t number) {
    std::vector<std::unique_ptr<Node>> ready;
    for (;;) {
      ready.clear();
      TakeListed(ready);
      if (Stopped(hooks_.Stop)) return false;
      if (ready.empty()) return true;
      for (const auto& node : ready)
        if (Stopped(hooks_.Stop) || !Visit(*node, number++, hooks_)) return false;
    }
  }

  Frontier& frontier_;
  const std::int32_t depth_;
  const WalkHooks& hooks_;
  const std::size_t window_;
  const unsigned threads_;
  std::mutex mutex_;
  std::condition_variable workReady_;  // a claim to take, or the end
  std::condition_variable listed_;     // the head was listed
  // Guarded by mutex_, as is the frontier: the directories listing or
  // listed and not visited, and the files those listed keep.
  std::size_t inFlight_ = 0;
  std::size_t filesAhead_ = 0;
  unsigned idle_ = 0;
  bool starving_ = false;              // the walk waits for the head
  bool quit_ = false;
};

}  // namespace

bool WalkTree(const std::string& start, std::int32_t depth, const WalkHooks& hooks) {
  Frontier frontier;
  {
    auto root = std::make_unique<Node>();
    root->Path = start;
    root->Way = std::make_shared<const WayDown>(WayDown{DirIdentity(start), nullptr});
    frontier.PushFront(std::move(root));
  }
  std::int32_t number = 1;
  bool threadsAsked = false;
  while (Node* head = frontier.Head()) {
    if (Stopped(hooks.Stop)) return false;
    if (head->State == NodeState::kWaiting) {
      frontier.Claim(head);
      Children children = ListNode(*head, depth, hooks);
      frontier.PlaceAfter(head, children);
      head->State = NodeState::kListed;
    }
    std::unique_ptr<Node> node = frontier.Take(head);
    if (!threadsAsked) {
      threadsAsked = true;
      const unsigned threads = hooks.Threads && !node->Error ? hooks.Threads() : 1;
      if (threads > 1 && frontier.Head() != nullptr) {
        if (!Visit(*node, number++, hooks)) return false;
        ParallelWalk walk(frontier, depth, hooks, threads);
        if (const std::optional<bool> done = walk.Run(number)) return *done;
        continue;  // no thread to be had: on alone
      }
    }
    if (!Visit(*node, number++, hooks)) return false;
  }
  return true;
}

}  // namespace search
