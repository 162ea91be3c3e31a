// A pass-through file system that waits a fixed time before answering every
// lookup, status, open, directory read and data read: a stand-in for a
// network share, where each of those is a round trip. The kernel is told to
// keep no names, attributes or data between opens, so each one does reach
// here. Bench fixture only (bench/slow_storage.sh builds and mounts it).
//
//   latency_fs SOURCE MOUNTPOINT [DELAY_US] [fuse options...]
#define FUSE_USE_VERSION 31
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <fuse.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

static const char* source;
static long delay_us = 1000;

static void RoundTrip(void) {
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
  RoundTrip();
  if (fi != NULL) return fstat((int)fi->fh, st) == 0 ? 0 : -errno;
  Real(real, path);
  return lstat(real, st) == 0 ? 0 : -errno;
}

static int ReadLink(const char* path, char* buf, size_t size) {
  char real[PATH_MAX];
  RoundTrip();
  Real(real, path);
  const ssize_t n = readlink(real, buf, size - 1);
  if (n < 0) return -errno;
  buf[n] = '\0';
  return 0;
}

static int Access(const char* path, int mask) {
  char real[PATH_MAX];
  RoundTrip();
  Real(real, path);
  return access(real, mask) == 0 ? 0 : -errno;
}

static int OpenDir(const char* path, struct fuse_file_info* fi) {
  char real[PATH_MAX];
  RoundTrip();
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
  RoundTrip();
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
  RoundTrip();
  Real(real, path);
  const int fd = open(real, fi->flags);
  if (fd < 0) return -errno;
  fi->fh = (uint64_t)fd;
  return 0;
}

static int Read(const char* path, char* buf, size_t size, off_t offset,
                struct fuse_file_info* fi) {
  (void)path;
  RoundTrip();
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
    fprintf(stderr, "usage: %s SOURCE MOUNTPOINT [DELAY_US] [fuse options...]\n", argv[0]);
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
  // fuse_main sees: program, mount point, the options after ours.
  char* args[64] = {argv[0], argv[2]};
  int count = 2;
  for (int i = first; i < argc && count < 63; ++i) args[count++] = argv[i];
  return fuse_main(count, args, &kOperations, NULL);
}
