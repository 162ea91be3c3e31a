// The per-file system calls of three workloads, done the way the program does
// them (plain calls on the threads of a pool started beforehand) and batched
// through io_uring (one ring per thread), timed wall and CPU (user + system
// of the whole process, io_uring's kernel workers included):
//   stat  ROOT: statx of every file in ROOT's directories, in chunks of 256
//               names (-c) relative to a directory handle (the status of -l);
//   vi    ROOT: the version block's calls for every *.dll in ROOT: open,
//               fstat, a 4 KiB read at 0, a second one at the resource
//               section when the first did not hold it, close (-vi);
//   walk  ROOT: the tree walk of --depth: each directory opened and listed
//               with getdents64, statx of every entry that may be a
//               directory (its kind and identity); links are not followed.
// Usage: syscall_batch WORKLOAD ROOT [-r REPS] [-t 1,2,15] [-q 32,128,256] [-c CHUNK] [-f] [-s]
//   -f  also rings set up with IORING_SETUP_COOP_TASKRUN | SINGLE_ISSUER and
//       with SINGLE_ISSUER | DEFER_TASKRUN (each ring is set up on its thread);
//   -c  names per status work item (default 256, as the program's chunks);
//   -s  also rings with IORING_SETUP_SQPOLL (a kernel thread polling each
//       ring: run it on its own, its spinning is CPU time of the process).
// Rows are printed as the medians of REPS runs, the methods interleaved.
#include <dirent.h>
#include <fcntl.h>
#include <liburing.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr unsigned kInfoMask = STATX_TYPE | STATX_MODE | STATX_SIZE | STATX_ATIME | STATX_MTIME |
                               STATX_CTIME | STATX_BTIME | STATX_INO;
constexpr std::size_t kWindow = 4096;
constexpr std::size_t kListBuffer = 64 * 1024;

enum class Method { kSync, kUring };

struct Config {
  Method method = Method::kSync;
  unsigned threads = 1;
  unsigned depth = 0;      // ring entries (io_uring only)
  unsigned setupFlags = 0; // IORING_SETUP_* (io_uring only)
  std::string label;
};

// --- The file sets, gathered before anything is timed. ---

struct Chunk {
  std::size_t dir;
  std::size_t first;
  std::size_t count;
};

struct FileSet {
  std::string root;
  std::vector<std::string> dirs;                 // stat: directory paths
  std::vector<std::vector<std::string>> names;   // stat: names per directory
  std::vector<Chunk> chunks;                     // stat: work items
  std::vector<std::string> files;                // vi: full paths
};

std::vector<std::string> ListNames(const std::string& dir) {
  std::vector<std::string> out;
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return out;
  while (const dirent* e = readdir(d)) {
    if (e->d_name[0] == '.') continue;
    out.emplace_back(e->d_name);
  }
  closedir(d);
  std::sort(out.begin(), out.end());
  return out;
}

void GatherStat(FileSet& set, std::size_t chunk) {
  for (const std::string& name : ListNames(set.root)) {
    const std::string dir = set.root + "/" + name;
    struct stat st;
    if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) continue;
    set.dirs.push_back(dir + "/");
    set.names.push_back(ListNames(dir));
  }
  for (std::size_t d = 0; d < set.dirs.size(); ++d) {
    for (std::size_t i = 0; i < set.names[d].size(); i += chunk)
      set.chunks.push_back({d, i, std::min(chunk, set.names[d].size() - i)});
  }
}

void GatherVi(FileSet& set) {
  for (const std::string& name : ListNames(set.root)) {
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".dll") == 0)
      set.files.push_back(set.root + "/" + name);
  }
}

// --- A pool of threads started before the clock runs. ---

class Pool {
 public:
  Pool(unsigned n, std::function<void(unsigned)> setUp) {
    for (unsigned i = 0; i < n; ++i) {
      threads_.emplace_back([this, i, setUp] {
        // As the program's workers: a descriptor table of their own.
        unshare(CLONE_FILES);
        setUp(i);
        Loop(i);
      });
    }
    std::unique_lock lock(mutex_);
    ready_.wait(lock, [&] { return started_ == threads_.size(); });
  }
  ~Pool() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
  }
  void Run(std::function<void(unsigned)> job) {
    std::unique_lock lock(mutex_);
    job_ = std::move(job);
    done_ = 0;
    ++generation_;
    wake_.notify_all();
    ready_.wait(lock, [&] { return done_ == threads_.size(); });
  }

 private:
  void Loop(unsigned index) {
    std::unique_lock lock(mutex_);
    ++started_;
    ready_.notify_all();
    unsigned seen = 0;
    for (;;) {
      wake_.wait(lock, [&] { return stop_ || generation_ != seen; });
      if (stop_) return;
      seen = generation_;
      lock.unlock();
      job_(index);
      lock.lock();
      if (++done_ == threads_.size()) ready_.notify_all();
    }
  }
  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable wake_, ready_;
  std::function<void(unsigned)> job_;
  std::size_t started_ = 0, done_ = 0;
  unsigned generation_ = 0;
  bool stop_ = false;
};

// --- Per-thread rings. ---

struct Ring {
  io_uring ring{};
  bool ok = false;
};

bool SetUpRing(Ring& r, unsigned depth, unsigned flags) {
  io_uring_params p{};
  p.flags = flags;
  if (flags & IORING_SETUP_SQPOLL) p.sq_thread_idle = 1;  // ms of polling after the last entry
  if (io_uring_queue_init_params(depth, &r.ring, &p) < 0) return false;
  r.ok = true;
  return true;
}

io_uring_sqe* Sqe(io_uring& ring) {
  io_uring_sqe* sqe = io_uring_get_sqe(&ring);
  while (sqe == nullptr) {
    io_uring_submit(&ring);
    sqe = io_uring_get_sqe(&ring);
  }
  return sqe;
}

// Submits what is queued, waits for one completion at least and hands every
// completion that is there to take.
template <typename Take>
void Reap(io_uring& ring, Take take) {
  io_uring_submit_and_wait(&ring, 1);
  io_uring_cqe* cqe;
  unsigned head, seen = 0;
  io_uring_for_each_cqe(&ring, head, cqe) {
    ++seen;
    take(*cqe);
  }
  io_uring_cq_advance(&ring, seen);
}

// --- stat ---

void StatSync(const FileSet& set, const Chunk& c, std::uint64_t& sum) {
  const int fd = open(set.dirs[c.dir].c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  for (std::size_t i = c.first; i < c.first + c.count; ++i) {
    struct statx st;
    const char* name = set.names[c.dir][i].c_str();
    if (statx(fd, name, AT_STATX_SYNC_AS_STAT | AT_SYMLINK_NOFOLLOW, kInfoMask, &st) != 0)
      continue;
    if (S_ISLNK(st.stx_mode))
      statx(fd, name, AT_STATX_SYNC_AS_STAT, STATX_TYPE | STATX_MODE | STATX_SIZE, &st);
    sum += st.stx_size;
  }
  close(fd);
}

void StatUring(const FileSet& set, const Chunk& c, Ring& r, unsigned depth, std::uint64_t& sum) {
  const int fd = open(set.dirs[c.dir].c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  std::vector<struct statx> st(c.count);
  std::size_t next = 0, inFlight = 0;
  while (next < c.count || inFlight > 0) {
    while (next < c.count && inFlight < depth) {
      io_uring_sqe* sqe = Sqe(r.ring);
      io_uring_prep_statx(sqe, fd, set.names[c.dir][c.first + next].c_str(),
                          AT_STATX_SYNC_AS_STAT | AT_SYMLINK_NOFOLLOW, kInfoMask, &st[next]);
      sqe->user_data = next;
      ++next;
      ++inFlight;
    }
    Reap(r.ring, [&](const io_uring_cqe& cqe) {
      --inFlight;
      const std::size_t i = cqe.user_data & 0xffffffff;
      if (cqe.res == 0 && !(cqe.user_data >> 32) && S_ISLNK(st[i].stx_mode)) {
        io_uring_sqe* sqe = Sqe(r.ring);  // the link's target, in the same ring
        io_uring_prep_statx(sqe, fd, set.names[c.dir][c.first + i].c_str(),
                            AT_STATX_SYNC_AS_STAT, STATX_TYPE | STATX_MODE | STATX_SIZE, &st[i]);
        sqe->user_data = i | (1ull << 32);
        ++inFlight;
      } else if (cqe.res == 0) {
        sum += st[i].stx_size;
      }
    });
  }
  close(fd);
}

// --- vi ---

std::uint32_t Le32(const std::uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24; }
std::uint16_t Le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

// Where the resource section starts in the file, from the headers in the
// first window; 0 when the window does not tell (the reader would stop).
std::uint64_t ResourceOffset(const std::uint8_t* w, std::size_t n) {
  if (n < 64 || w[0] != 'M' || w[1] != 'Z') return 0;
  const std::uint32_t pe = Le32(w + 0x3C);
  if (pe + 24 + 2 > n) return 0;
  const std::size_t sections = Le16(w + pe + 6), optionalSize = Le16(w + pe + 20);
  const std::uint8_t* opt = w + pe + 24;
  const std::size_t rvaAt = Le16(opt) == 0x20B ? 112 + 16 : 96 + 16;
  if (pe + 24 + rvaAt + 8 > n || optionalSize < rvaAt + 8) return 0;
  const std::uint32_t rva = Le32(opt + rvaAt);
  const std::uint8_t* table = opt + optionalSize;
  for (std::size_t i = 0; i < sections && table + (i + 1) * 40 <= w + n; ++i) {
    const std::uint8_t* h = table + i * 40;
    const std::uint32_t va = Le32(h + 12), size = std::max(Le32(h + 8), Le32(h + 16));
    if (rva >= va && rva < va + size) return Le32(h + 20) + (rva - va);
  }
  return 0;
}

bool NeedsSecondRead(std::uint64_t offset, std::uint64_t fileSize) {
  return offset >= kWindow && offset < fileSize;
}

void ViSync(const std::string& file, bool withFstat, std::uint64_t& sum) {
  const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return;
  std::uint64_t size = UINT64_MAX;
  struct stat st;
  if (withFstat) {
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      close(fd);
      return;
    }
    size = static_cast<std::uint64_t>(st.st_size);
  }
  std::uint8_t w[2][kWindow];
  const ssize_t n = pread(fd, w[0], kWindow, 0);
  if (n > 0) {
    const std::uint64_t at = ResourceOffset(w[0], static_cast<std::size_t>(n));
    if (NeedsSecondRead(at, size)) sum += static_cast<std::uint64_t>(pread(fd, w[1], kWindow, at));
    sum += static_cast<std::uint64_t>(n);
  }
  close(fd);
}

// One file in flight per slot of the ring's registered (direct) descriptor
// table: OPENAT into the slot linked to the first READ; when that is back,
// the second READ (if any) linked to the CLOSE of the slot. The type and
// size the fstat gives come from the listing's own statx in the program.
struct ViSlot {
  std::size_t file = 0;
  int pending = 0;  // completions still due
  bool failed = false;
  struct statx st;
  std::uint8_t w[2][kWindow];
};

constexpr std::uint64_t kOpOpen = 0, kOpRead0 = 1, kOpRead1 = 2, kOpClose = 3, kOpStat = 4;

// withStatx: the type and size asked by name first (fstat has no operation
// on a direct descriptor), linked ahead of the open.
void ViStart(io_uring& ring, ViSlot& s, unsigned slot, const std::string& file, bool withStatx) {
  s.pending = 0;
  if (withStatx) {
    io_uring_sqe* stat = Sqe(ring);
    io_uring_prep_statx(stat, AT_FDCWD, file.c_str(), AT_STATX_SYNC_AS_STAT, STATX_TYPE | STATX_SIZE, &s.st);
    stat->flags |= IOSQE_IO_LINK;
    stat->user_data = std::uint64_t(slot) << 8 | kOpStat;
    ++s.pending;
  }
  io_uring_sqe* open = Sqe(ring);
  // A direct descriptor is never inherited: O_CLOEXEC is refused for it.
  io_uring_prep_openat_direct(open, AT_FDCWD, file.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK, 0, slot);
  open->flags |= IOSQE_IO_LINK;
  open->user_data = std::uint64_t(slot) << 8 | kOpOpen;
  io_uring_sqe* read = Sqe(ring);
  io_uring_prep_read(read, static_cast<int>(slot), s.w[0], kWindow, 0);
  read->flags |= IOSQE_FIXED_FILE;
  read->user_data = std::uint64_t(slot) << 8 | kOpRead0;
  s.pending += 2;
  s.failed = false;
}

void ViFinish(io_uring& ring, ViSlot& s, unsigned slot, std::uint64_t offset) {
  if (offset != 0) {
    io_uring_sqe* read = Sqe(ring);
    io_uring_prep_read(read, static_cast<int>(slot), s.w[1], kWindow, offset);
    read->flags |= IOSQE_FIXED_FILE | IOSQE_IO_LINK;
    read->user_data = std::uint64_t(slot) << 8 | kOpRead1;
    ++s.pending;
  }
  io_uring_sqe* close = Sqe(ring);
  io_uring_prep_close_direct(close, slot);
  close->user_data = std::uint64_t(slot) << 8 | kOpClose;
  ++s.pending;
}

void ViUring(const FileSet& set, std::atomic<std::size_t>& next, Ring& r, unsigned depth,
             bool withStatx, std::vector<ViSlot>& slots, std::uint64_t& sum) {
  const unsigned slotCount = depth / 4;  // up to four entries a file in flight
  std::vector<unsigned> idle;
  for (unsigned i = 0; i < slotCount; ++i) idle.push_back(i);
  unsigned busy = 0;
  bool exhausted = false;
  for (;;) {
    while (!exhausted && !idle.empty()) {
      const std::size_t f = next.fetch_add(1, std::memory_order_relaxed);
      if (f >= set.files.size()) {
        exhausted = true;
        break;
      }
      const unsigned slot = idle.back();
      idle.pop_back();
      slots[slot].file = f;
      ViStart(r.ring, slots[slot], slot, set.files[f], withStatx);
      ++busy;
    }
    if (busy == 0) return;
    Reap(r.ring, [&](const io_uring_cqe& cqe) {
      const unsigned slot = static_cast<unsigned>(cqe.user_data >> 8);
      const std::uint64_t op = cqe.user_data & 0xff;
      ViSlot& s = slots[slot];
      --s.pending;
      if ((op == kOpOpen || op == kOpStat) && cqe.res < 0) s.failed = true;
      if (op == kOpRead0) {
        if (cqe.res > 0) {
          sum += static_cast<std::uint64_t>(cqe.res);
          const std::uint64_t at = ResourceOffset(s.w[0], static_cast<std::size_t>(cqe.res));
          ViFinish(r.ring, s, slot, NeedsSecondRead(at, UINT64_MAX) ? at : 0);
        } else if (!s.failed) {
          ViFinish(r.ring, s, slot, 0);
        }
      }
      if (op == kOpRead1 && cqe.res > 0) sum += static_cast<std::uint64_t>(cqe.res);
      if (s.pending == 0) {
        idle.push_back(slot);
        --busy;
      }
    });
  }
}

// --- walk ---

struct WalkQueue {
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<std::string> dirs;
  std::size_t active = 0;  // directories taken and not yet finished
  bool Take(std::vector<std::string>& out, std::size_t most) {
    std::unique_lock lock(mutex);
    wake.wait(lock, [&] { return !dirs.empty() || active == 0; });
    if (dirs.empty()) return false;
    while (!dirs.empty() && out.size() < most) {
      out.push_back(std::move(dirs.front()));
      dirs.pop_front();
      ++active;
    }
    return true;
  }
  void Finish(std::vector<std::string>& found, std::size_t taken) {
    std::lock_guard lock(mutex);
    for (auto& d : found) dirs.push_back(std::move(d));
    active -= taken;
    wake.notify_all();
  }
};

struct Candidate {
  std::string name;
  bool link;
  bool unknown;  // no type in the listing: a statx of the entry itself first
};

// The entries of the open directory fd that may be directories.
void ListCandidates(int fd, std::vector<char>& buffer, std::vector<Candidate>& out,
                    std::uint64_t& entries) {
  for (;;) {
    const long n = syscall(SYS_getdents64, fd, buffer.data(), buffer.size());
    if (n <= 0) return;
    for (long at = 0; at < n;) {
      const auto* d = reinterpret_cast<const struct dirent64*>(buffer.data() + at);
      at += d->d_reclen;
      if (d->d_ino == 0 || !strcmp(d->d_name, ".") || !strcmp(d->d_name, "..")) continue;
      ++entries;
      if (d->d_type == DT_DIR || d->d_type == DT_LNK || d->d_type == DT_UNKNOWN)
        out.push_back({d->d_name, d->d_type == DT_LNK, d->d_type == DT_UNKNOWN});
    }
  }
}

void WalkSync(WalkQueue& q, std::uint64_t& entries) {
  std::vector<char> buffer(kListBuffer);
  std::vector<std::string> taken, found;
  std::vector<Candidate> candidates;
  while (q.Take(taken, 1)) {
    for (const std::string& dir : taken) {
      const int fd = open(dir.c_str(), O_RDONLY | O_NONBLOCK | O_DIRECTORY | O_CLOEXEC);
      if (fd < 0) continue;
      candidates.clear();
      ListCandidates(fd, buffer, candidates, entries);
      for (const Candidate& c : candidates) {
        struct statx st;
        bool link = c.link;
        if (c.unknown) {
          if (statx(fd, c.name.c_str(), AT_STATX_SYNC_AS_STAT | AT_SYMLINK_NOFOLLOW, STATX_TYPE, &st) != 0)
            continue;
          link = S_ISLNK(st.stx_mode);
          if (!link && !S_ISDIR(st.stx_mode)) continue;
        }
        // Kind and identity of what the entry leads to. Links are looked at
        // but not followed: the figures are about the calls, not link loops.
        if (statx(fd, c.name.c_str(), AT_STATX_SYNC_AS_STAT, STATX_TYPE | STATX_INO, &st) != 0) continue;
        if (S_ISDIR(st.stx_mode) && !link) found.push_back(dir + "/" + c.name);
      }
      close(fd);
    }
    q.Finish(found, taken.size());
    found.clear();
    taken.clear();
  }
}

// The same walk with the statx of a directory's candidates batched through
// the ring (getdents64 has no io_uring operation), and up to eight
// directories opened together with OPENAT.
void WalkUring(WalkQueue& q, Ring& r, unsigned depth, std::uint64_t& entries) {
  std::vector<char> buffer(kListBuffer);
  std::vector<std::string> taken, found;
  std::vector<Candidate> candidates;
  std::vector<int> fds;
  while (q.Take(taken, 8)) {
    fds.assign(taken.size(), -1);
    for (std::size_t i = 0; i < taken.size(); ++i) {
      io_uring_sqe* sqe = Sqe(r.ring);
      io_uring_prep_openat(sqe, AT_FDCWD, taken[i].c_str(), O_RDONLY | O_NONBLOCK | O_DIRECTORY | O_CLOEXEC, 0);
      sqe->user_data = i;
    }
    io_uring_submit_and_wait(&r.ring, static_cast<unsigned>(taken.size()));
    for (std::size_t got = 0; got < taken.size(); ++got) {
      io_uring_cqe* cqe;
      io_uring_wait_cqe(&r.ring, &cqe);
      fds[cqe->user_data] = cqe->res;
      io_uring_cqe_seen(&r.ring, cqe);
    }
    for (std::size_t i = 0; i < taken.size(); ++i) {
      if (fds[i] < 0) continue;
      candidates.clear();
      ListCandidates(fds[i], buffer, candidates, entries);
      // Kind and identity of each candidate; an entry without a type has
      // its own kind asked in the same batch.
      std::vector<struct statx> st(candidates.size()), own(candidates.size());
      std::size_t next = 0, inFlight = 0;
      while (next < candidates.size() || inFlight > 0) {
        while (next < candidates.size() && inFlight + 2 <= depth) {
          const Candidate& c = candidates[next];
          io_uring_sqe* sqe = Sqe(r.ring);
          io_uring_prep_statx(sqe, fds[i], c.name.c_str(), AT_STATX_SYNC_AS_STAT, STATX_TYPE | STATX_INO,
                              &st[next]);
          sqe->user_data = next;
          ++inFlight;
          own[next].stx_mode = c.link ? S_IFLNK : S_IFDIR;
          if (c.unknown) {
            sqe = Sqe(r.ring);
            io_uring_prep_statx(sqe, fds[i], c.name.c_str(), AT_STATX_SYNC_AS_STAT | AT_SYMLINK_NOFOLLOW,
                                STATX_TYPE, &own[next]);
            sqe->user_data = next | (1ull << 32);
            ++inFlight;
          }
          ++next;
        }
        Reap(r.ring, [&](const io_uring_cqe& cqe) {
          --inFlight;
          if (cqe.res != 0) (cqe.user_data >> 32 ? own : st)[cqe.user_data & 0xffffffff].stx_mode = 0;
        });
      }
      for (std::size_t c = 0; c < candidates.size(); ++c) {
        if (S_ISDIR(st[c].stx_mode) && S_ISDIR(own[c].stx_mode))
          found.push_back(taken[i] + "/" + candidates[c].name);
      }
      close(fds[i]);
    }
    q.Finish(found, taken.size());
    found.clear();
    taken.clear();
  }
}

// --- Timing ---

double CpuSeconds() {
  rusage u;
  getrusage(RUSAGE_SELF, &u);
  return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// io_uring's kernel workers serving the given submitting threads: each
// thread's worker pool is named iou-wrk-TID.
unsigned RingWorkers(const std::vector<pid_t>& submitters) {
  unsigned n = 0;
  for (const std::string& task : ListNames("/proc/self/task")) {
    FILE* f = std::fopen(("/proc/self/task/" + task + "/comm").c_str(), "r");
    if (f == nullptr) continue;
    char comm[32] = {};
    if (std::fgets(comm, sizeof comm, f) && !std::strncmp(comm, "iou-wrk-", 8)) {
      const pid_t tid = static_cast<pid_t>(std::atol(comm + 8));
      n += static_cast<unsigned>(std::count(submitters.begin(), submitters.end(), tid));
    }
    std::fclose(f);
  }
  return n;
}

struct Sample {
  double wall, cpu;
  unsigned workers;
  std::uint64_t check;
};

struct Runner {
  const FileSet& set;
  std::string workload;
  Config config;
  Pool* pool = nullptr;
  std::vector<Ring> rings;
  std::vector<std::vector<ViSlot>> slots;
  std::vector<std::uint64_t> sums;
  std::vector<pid_t> tids;

  explicit Runner(const FileSet& s, std::string w, Config c)
      : set(s), workload(std::move(w)), config(std::move(c)), rings(config.threads),
        slots(config.threads), sums(config.threads), tids(config.threads) {
    pool = new Pool(config.threads, [this](unsigned i) {
      tids[i] = gettid();
      if (config.method != Method::kUring) return;
      if (!SetUpRing(rings[i], config.depth, config.setupFlags)) return;
      if (workload.starts_with("vi")) {
        io_uring_register_files_sparse(&rings[i].ring, config.depth / 4);
        slots[i].resize(config.depth / 4);
      }
    });
  }
  ~Runner() {
    delete pool;
    for (Ring& r : rings)
      if (r.ok) io_uring_queue_exit(&r.ring);
  }
  bool Usable() const {
    if (config.method != Method::kUring) return true;
    for (const Ring& r : rings)
      if (!r.ok) return false;
    return true;
  }

  Sample Once() {
    std::atomic<std::size_t> next{0};
    WalkQueue queue;
    queue.dirs.push_back(set.root);
    std::fill(sums.begin(), sums.end(), 0);
    const double cpu0 = CpuSeconds();
    const auto t0 = std::chrono::steady_clock::now();
    pool->Run([&](unsigned i) {
      const bool uring = config.method == Method::kUring;
      if (workload == "stat") {
        for (std::size_t c; (c = next.fetch_add(1, std::memory_order_relaxed)) < set.chunks.size();) {
          if (uring) StatUring(set, set.chunks[c], rings[i], config.depth, sums[i]);
          else StatSync(set, set.chunks[c], sums[i]);
        }
      } else if (workload.starts_with("vi")) {
        if (uring) {
          ViUring(set, next, rings[i], config.depth, workload == "vi-statx", slots[i], sums[i]);
          return;
        }
        for (std::size_t f; (f = next.fetch_add(1, std::memory_order_relaxed)) < set.files.size();)
          ViSync(set.files[f], workload == "vi", sums[i]);
      } else {
        if (uring) WalkUring(queue, rings[i], config.depth, sums[i]);
        else WalkSync(queue, sums[i]);
      }
    });
    const auto t1 = std::chrono::steady_clock::now();
    // The CPU time once a polling thread (SQPOLL) has gone idle, so that its
    // spinning counts for the run that made it spin.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    Sample s{std::chrono::duration<double>(t1 - t0).count(), CpuSeconds() - cpu0, 0, 0};
    for (std::uint64_t v : sums) s.check += v;
    s.workers = RingWorkers(tids);
    return s;
  }
};

std::vector<unsigned> NumberList(const char* text) {
  std::vector<unsigned> out;
  for (const char* p = text; *p;) {
    out.push_back(static_cast<unsigned>(std::strtoul(p, const_cast<char**>(&p), 10)));
    if (*p == ',') ++p;
  }
  return out;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// The ways to measure: the plain calls and the rings, for each thread count.
std::vector<Config> Configs(const std::string& workload, const std::vector<unsigned>& threads,
                            const std::vector<unsigned>& depths, bool flagVariants, bool sqPoll) {
  std::vector<Config> configs;
  for (unsigned t : threads) {
    configs.push_back({Method::kSync, t, 0, 0, "calls"});
    if (workload == "vi") configs.push_back({Method::kSync, t, 0, 0, "calls, no fstat"});
    for (unsigned q : depths) {
      configs.push_back({Method::kUring, t, q, 0, "io_uring"});
      if (workload == "vi") configs.push_back({Method::kUring, t, q, 0, "io_uring +statx"});
      if (flagVariants) {
        configs.push_back({Method::kUring, t, q, IORING_SETUP_COOP_TASKRUN | IORING_SETUP_SINGLE_ISSUER,
                           "io_uring coop+single"});
        configs.push_back({Method::kUring, t, q, IORING_SETUP_SINGLE_ISSUER | IORING_SETUP_DEFER_TASKRUN,
                           "io_uring single+defer"});
      }
      if (sqPoll) configs.push_back({Method::kUring, t, q, IORING_SETUP_SQPOLL, "io_uring sqpoll"});
    }
  }
  return configs;
}

// One row a way: the medians of its rounds.
void PrintRows(const std::string& workload, const std::vector<Runner*>& runners,
               const std::vector<std::vector<Sample>>& samples) {
  std::printf("%-10s %-22s %7s %5s %10s %10s %8s %14s\n", "workload", "method", "threads", "qd",
              "wall ms", "cpu ms", "iou-wrk", "check");
  for (std::size_t i = 0; i < runners.size(); ++i) {
    std::vector<double> wall, cpu;
    unsigned workers = 0;
    for (const Sample& s : samples[i]) {
      wall.push_back(s.wall * 1e3);
      cpu.push_back(s.cpu * 1e3);
      workers = std::max(workers, s.workers);
    }
    const Config& c = runners[i]->config;
    std::printf("%-10s %-22s %7u %5u %10.2f %10.2f %8u %14llu\n", workload.c_str(), c.label.c_str(),
                c.threads, c.depth, Median(wall), Median(cpu), workers,
                static_cast<unsigned long long>(samples[i].back().check));
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s stat|vi|walk ROOT [-r REPS] [-t 1,2,15] [-q 32,128,256] [-c CHUNK] [-f] [-s]\n", argv[0]);
    return 2;
  }
  const std::string workload = argv[1];
  FileSet set;
  set.root = argv[2];
  unsigned reps = 15;
  std::size_t chunk = 256;  // names a status work item holds
  std::vector<unsigned> threads{1, 2, std::thread::hardware_concurrency()};
  std::vector<unsigned> depths{32, 128, 256};
  bool flagVariants = false, sqPoll = false;
  for (int i = 3; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "-r" && i + 1 < argc) reps = static_cast<unsigned>(std::atoi(argv[++i]));
    else if (a == "-t" && i + 1 < argc) threads = NumberList(argv[++i]);
    else if (a == "-q" && i + 1 < argc) depths = NumberList(argv[++i]);
    else if (a == "-f") flagVariants = true;
    else if (a == "-s") sqPoll = true;
    else if (a == "-c" && i + 1 < argc) chunk = std::max(1ul, std::strtoul(argv[++i], nullptr, 10));
  }
  if (workload == "stat") GatherStat(set, chunk);
  else if (workload == "vi") GatherVi(set);
  else if (workload != "walk") return 2;

  const std::vector<Config> configs = Configs(workload, threads, depths, flagVariants, sqPoll);
  std::vector<Runner*> runners;
  for (const Config& c : configs) {
    const std::string w = c.label == "calls, no fstat" ? "vi-nofstat"
                          : c.label == "io_uring +statx" ? "vi-statx"
                                                         : workload;
    auto* r = new Runner(set, w, c);
    if (!r->Usable()) {
      std::printf("# %s t=%u q=%u: ring set-up refused\n", c.label.c_str(), c.threads, c.depth);
      delete r;
      continue;
    }
    runners.push_back(r);
  }
  // Rounds of every configuration in turn, after one warm-up round, so that
  // the machine's moods fall on all of them alike.
  std::vector<std::vector<Sample>> samples(runners.size());
  for (unsigned round = 0; round <= reps; ++round) {
    for (std::size_t i = 0; i < runners.size(); ++i) {
      const Sample s = runners[i]->Once();
      if (round > 0) samples[i].push_back(s);
    }
  }
  PrintRows(workload, runners, samples);
  for (Runner* r : runners) delete r;
  return 0;
}
