// A pass-through file system that waits a fixed time before answering every
// lookup, status, open, directory read and data read: a stand-in for a
// network share, where each of those is a round trip. The kernel is told to
// keep no names, attributes or data between opens, so each one does reach
// here. It counts the requests it answers, by kind: with --counts=FILE, each
// SIGUSR1 writes the counts so far to FILE (written aside, then renamed, so
// a reader never sees half of it), one "kind count" line each. In the
// high-level API a lookup of a name arrives as a getattr of its path, so
// "getattr" counts lookups and status requests together. Bench and test
// fixture (bench/slow_storage.sh, tests/e2e/test_slow_share.py).
//
//   latency_fs SOURCE MOUNTPOINT [DELAY_US] [--counts=FILE] [fuse options...]
#define FUSE_USE_VERSION 31
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <fuse.h>
#include <limits.h>
#include <signal.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

static const char* source;
static long delay_us = 1000;

enum Kind { kGetAttr, kReadLink, kAccess, kOpenDir, kReadDir, kOpen, kRead, kKinds };
static const char* const kKindNames[kKinds] = {"getattr", "readlink", "access", "opendir",
                                               "readdir", "open",     "read"};
static atomic_long counts[kKinds];
static const char* counts_file;

// Async-signal-safe: formats by hand and uses only open, write, rename.
static void WriteCounts(int signal) {
  (void)signal;
  char aside[PATH_MAX];
  size_t n = strlen(counts_file);
  if (n + 5 > sizeof aside) return;
  memcpy(aside, counts_file, n);
  memcpy(aside + n, ".new", 5);
  const int fd = open(aside, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return;
  for (int k = 0; k < kKinds; ++k) {
    char line[64];
    size_t len = strlen(kKindNames[k]);
    memcpy(line, kKindNames[k], len);
    line[len++] = ' ';
    char digits[24];
    int d = 0;
    long value = atomic_load(&counts[k]);
    do digits[d++] = (char)('0' + value % 10), value /= 10;
    while (value > 0);
    while (d > 0) line[len++] = digits[--d];
    line[len++] = '\n';
    if (write(fd, line, len) != (ssize_t)len) break;
  }
  close(fd);
  rename(aside, counts_file);
}

static void RoundTrip(enum Kind kind) {
  atomic_fetch_add(&counts[kind], 1);
  struct timespec ts = {delay_us / 1000000, (delay_us % 1000000) * 1000};
  while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
}

static void Real(char* out, const char* path) { snprintf(out, PATH_MAX, "%s%s", source, path); }

static void* Init(struct fuse_conn_info* conn, struct fuse_config* cfg) {
  (void)conn;
  cfg->entry_timeout = 0;
  cfg->attr_timeout = 0;
  cfg->negative_timeout = 0;
  cfg->kernel_cache = 0;  // data read again after each open
  cfg->use_ino = 1;
  return NULL;
}

static int GetAttr(const char* path, struct stat* st, struct fuse_file_info* fi) {
  char real[PATH_MAX];
  RoundTrip(kGetAttr);
  if (fi != NULL) return fstat((int)fi->fh, st) == 0 ? 0 : -errno;
  Real(real, path);
  return lstat(real, st) == 0 ? 0 : -errno;
}

static int ReadLink(const char* path, char* buf, size_t size) {
  char real[PATH_MAX];
  RoundTrip(kReadLink);
  Real(real, path);
  const ssize_t n = readlink(real, buf, size - 1);
  if (n < 0) return -errno;
  buf[n] = '\0';
  return 0;
}

static int Access(const char* path, int mask) {
  char real[PATH_MAX];
  RoundTrip(kAccess);
  Real(real, path);
  return access(real, mask) == 0 ? 0 : -errno;
}

static int OpenDir(const char* path, struct fuse_file_info* fi) {
  char real[PATH_MAX];
  RoundTrip(kOpenDir);
  Real(real, path);
  DIR* dir = opendir(real);
  if (dir == NULL) return -errno;
  fi->fh = (uint64_t)(uintptr_t)dir;
  return 0;
}

static int ReadDir(const char* path, void* buf, fuse_fill_dir_t fill, off_t offset,
                   struct fuse_file_info* fi, enum fuse_readdir_flags flags) {
  (void)path, (void)offset, (void)flags;
  DIR* dir = (DIR*)(uintptr_t)fi->fh;
  RoundTrip(kReadDir);
  rewinddir(dir);
  struct dirent* entry;
  while ((entry = readdir(dir)) != NULL) {
    struct stat st = {0};
    st.st_ino = entry->d_ino;
    st.st_mode = (mode_t)DTTOIF(entry->d_type);
    if (fill(buf, entry->d_name, &st, 0, 0)) break;
  }
  return 0;
}

static int ReleaseDir(const char* path, struct fuse_file_info* fi) {
  (void)path;
  closedir((DIR*)(uintptr_t)fi->fh);
  return 0;
}

static int Open(const char* path, struct fuse_file_info* fi) {
  char real[PATH_MAX];
  RoundTrip(kOpen);
  Real(real, path);
  const int fd = open(real, fi->flags);
  if (fd < 0) return -errno;
  fi->fh = (uint64_t)fd;
  return 0;
}

static int Read(const char* path, char* buf, size_t size, off_t offset,
                struct fuse_file_info* fi) {
  (void)path;
  RoundTrip(kRead);
  const ssize_t n = pread((int)fi->fh, buf, size, offset);
  return n < 0 ? -errno : (int)n;
}

static int Release(const char* path, struct fuse_file_info* fi) {
  (void)path;
  close((int)fi->fh);
  return 0;
}

static const struct fuse_operations kOperations = {
    .init = Init,
    .getattr = GetAttr,
    .readlink = ReadLink,
    .access = Access,
    .opendir = OpenDir,
    .readdir = ReadDir,
    .releasedir = ReleaseDir,
    .open = Open,
    .read = Read,
    .release = Release,
};

int main(int argc, char* argv[]) {
  if (argc < 3) {
    fprintf(stderr, "usage: %s SOURCE MOUNTPOINT [DELAY_US] [--counts=FILE] [fuse options...]\n",
            argv[0]);
    return 2;
  }
  static char real[PATH_MAX];
  if (realpath(argv[1], real) == NULL) {
    perror(argv[1]);
    return 1;
  }
  source = real;
  int first = 3;
  if (argc > 3 && argv[3][0] != '-') delay_us = atol(argv[3]), first = 4;
  if (first < argc && strncmp(argv[first], "--counts=", 9) == 0) {
    counts_file = argv[first++] + 9;
    struct sigaction action = {0};
    action.sa_handler = WriteCounts;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGUSR1, &action, NULL);
  }
  // fuse_main sees: program, mount point, the options after ours.
  char* args[64] = {argv[0], argv[2]};
  int count = 2;
  for (int i = first; i < argc && count < 63; ++i) args[count++] = argv[i];
  return fuse_main(count, args, &kOperations, NULL);
}
