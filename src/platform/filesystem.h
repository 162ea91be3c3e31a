#pragma once
// File-system services for the search: directory enumeration, attribute bits,
// file times in local time, sizes read without opening a file's data, full
// path names and existence tests.
//
// Windows reports all of this itself. Linux builds the same vocabulary from
// statx: 0x10 directory (following symbolic links), 0x400 symbolic link,
// 0x2 hidden (name begins with '.'), 0x1 read-only (no write permission bit),
// 0x800 / 0x4000 from the compressed / encrypted statx attributes, 0x80 when
// none of these applies. A symbolic link exists, and has attributes and times,
// in its own right (a dangling one too); its size follows it. The creation
// time is the birth time where the file system records one, else the
// status-change time. No call here opens a file for its data, so a FIFO or a
// device never blocks a listing.
//
// Threads: every function may be called from any thread; an object
// (DirectoryListing, FileStatusReader) is used by one thread at a time.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/date_time.h"
#include "platform/file_identity.h"

namespace platform {

// Attribute bits, numbered as Windows numbers them.
inline constexpr std::int32_t kFileAttrReadOnly = 0x1;
inline constexpr std::int32_t kFileAttrHidden = 0x2;
inline constexpr std::int32_t kFileAttrSystem = 0x4;
inline constexpr std::int32_t kFileAttrDirectory = 0x10;
inline constexpr std::int32_t kFileAttrArchive = 0x20;
inline constexpr std::int32_t kFileAttrNormal = 0x80;
inline constexpr std::int32_t kFileAttrReparsePoint = 0x400;
inline constexpr std::int32_t kFileAttrCompressed = 0x800;
inline constexpr std::int32_t kFileAttrEncrypted = 0x4000;

// The directory separator: '\' on Windows, '/' on Linux.
char PathDelimiter();

// What turns a path into its long form: "\\?\" on Windows; empty on Linux,
// where the long form of a path is the path itself.
std::string_view LongPathPrefix();

// Whether two found names that differ only in letter case name the same file:
// true on Windows, false on Linux.
bool FileNamesIgnoreCase();

// Whether the system's command search finds a command whatever the letter
// case of the name it is given: true on Windows; false on Linux, where the
// shells look up exactly the name typed.
bool CommandNamesIgnoreCase();

// The three times of a file, local time.
struct FileTimes {
  TDateTime Creation = 0;
  TDateTime LastAccess = 0;
  TDateTime LastWrite = 0;
};

// One entry of a directory listing.
struct DirEntry {
  std::string Name;  // Windows: the long name as UTF-8; Linux: the bytes as stored
  // Attribute bits. Windows delivers all of them with the entry. Linux knows
  // only what the entry type tells: kFileAttrDirectory and
  // kFileAttrReparsePoint, and nothing else, once KindPending is false.
  std::int32_t Attrs = 0;
  // Linux: whether the entry is a directory is not known yet (a symbolic link
  // whose target decides, or a file system that reports no entry types).
  // ResolveEntryKind settles it with one statx, so entries that no mask
  // matches cost no metadata call.
  bool KindPending = false;
  // Set by DirectoryListing::Identify: Identity is what the entry leads to
  // (nothing when that cannot be read). While Identified is false, nobody
  // has asked.
  bool Identified = false;
  std::optional<FileIdentity> Identity;
};

// Lists every entry of one directory, hidden and system ones included, in
// the order the system delivers them. The pattern is the directory, the
// separator and '*' ("C:\Tools\*", "/usr/bin/*", "/*" for the root): Windows
// hands it to FindFirstFileW; Linux opens the directory (one open, no stat)
// and reads its records with getdents64, delivering "." and ".." and leaving
// out deleted records (inode 0) as readdir does.
//
// The single-name form: a pattern whose last part is a name other than '*'
// ("C:\Tools\tool.exe", "/usr/bin/python3") asks the directory for that
// name instead of reading its entries, so a directory that may be searched
// but not read still answers, as it answers the command search. Linux: one
// statx of exactly that name (never a glob), delivering at most that entry.
// Windows: FindFirstFileW/FindNextFileW of the pattern, every entry they
// hand back (names compared without regard to case; a short 8.3 name leads
// to its long one). Either way the listing is not open when no entry is.
class DirectoryListing {
 public:
  explicit DirectoryListing(const std::string& pattern);
  ~DirectoryListing();
  DirectoryListing(const DirectoryListing&) = delete;
  DirectoryListing& operator=(const DirectoryListing&) = delete;

  // False when the listing could not be started (missing directory, a file,
  // no access, a symbolic-link loop; in the single-name form, no such
  // entry): there is nothing to list.
  bool IsOpen() const;
  // Fills entry with the next entry; false when there is none left.
  bool Next(DirEntry& entry);
  // Next in two steps, for a caller that wants only some of the entries:
  // Advance moves to the next entry and gives its name (valid until the
  // listing moves on or ends), false when there is none left; Fill then fills
  // entry for it as Next would. An entry passed over costs no copy.
  bool Advance(std::string_view& name);
  void Fill(DirEntry& entry);
  // For an entry this listing delivered that is, or may be, a directory:
  // settles its kind (as ResolveEntryKind) and reads the identity of what it
  // leads to, following links. Linux asks relative to the open directory, one
  // statx for the entry, so the path is not walked again. Windows has no
  // handle of the directory here and leaves the entry as it is (Identified
  // false): callers then ask GetFileIdentity by name. Other entries are left
  // alone.
  void Identify(DirEntry& entry);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// Settles the directory bit of an entry delivered by the listing of pattern
// (dir + separator + '*'). Does nothing when the kind is already known.
void ResolveEntryKind(const std::string& pattern, DirEntry& entry);

// An existing entry that is not a directory. A symbolic link counts by itself
// (a dangling one too); one that leads to a directory is a directory.
bool FileExists(const std::string& name);

// An existing directory, following symbolic links.
bool DirectoryExists(const std::string& name);

// DirectoryExists, with the directory's identity (as GetFileIdentity reads
// it) set in identity, or reset when there is none to read. Linux learns both
// from one statx; Windows reads the attributes and then, for a directory, its
// identity through a handle.
bool DirectoryExists(const std::string& name, std::optional<FileIdentity>& identity);

// Why dir cannot be used as a search uses it, in the system's words; empty
// when it can. Either way dir must be an existing directory (links
// followed). toList: its listing can start (Linux: it opens for reading;
// Windows: FindFirstFileW of its entries starts); otherwise names in it can
// be looked up (Linux: this user may search it).
std::string DirectoryUseError(const std::string& dir, bool toList);

// The attribute bits of name, or -1 when they cannot be read.
std::int32_t GetFileAttrs(const std::string& name);

// The size in bytes, following symbolic links, without opening the data:
// statx on Linux; on Windows a handle with no data access that shares read,
// write and delete. -1 when it cannot be read (a dangling link, no access).
std::int64_t GetFileSizeNoOpen(const std::string& name);

// The creation, last-access and last-write times of the entry named exactly
// `name` (never a wildcard pattern on Linux), local time, milliseconds
// included. False when there is no such entry; times is then untouched.
bool GetEntryTimes(const std::string& name, FileTimes& times);

// What the file-information record needs, from as few calls as the target
// allows: one statx on Linux, a second one for a symbolic link's target.
struct FileStatus {
  std::int32_t Attrs = -1;   // -1: not readable
  std::int64_t Size = -1;    // -1: not readable
  bool HasTimes = false;
  FileTimes Times;
  // Linux: the file (a symbolic link's target) has an execute permission bit
  // for its owner, group or others. Always false on Windows, where a name's
  // extension makes it a program.
  bool ExecuteBit = false;
};

// Fills status for name; false (status untouched) when name is not an existing
// file in the sense of FileExists.
bool QueryFileStatus(const std::string& name, FileStatus& status);

// QueryFileStatus for a run of names, with the same answers. Consecutive names
// in one directory share a handle to that directory (Linux: an O_PATH
// descriptor, which opens no data, opened for the second of them), so each
// costs only a short lookup.
class FileStatusReader {
 public:
  FileStatusReader();
  ~FileStatusReader();
  FileStatusReader(const FileStatusReader&) = delete;
  FileStatusReader& operator=(const FileStatusReader&) = delete;

  // Without withTimes the times may be left out (HasTimes false): Linux then
  // neither asks for them nor converts them to local time, so a run that
  // shows no time never reads the time zone.
  bool Query(const std::string& name, FileStatus& status, bool withTimes = true);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// Whether the current user may run name as a program. Linux: name leads
// (links followed) to a regular file that the effective user may execute
// (faccessat with AT_EACCESS, so root needs an execute bit too). Windows: name
// is a file, not a directory, as the command search takes it; which
// extensions make a command is the caller's concern. May be called from any
// thread.
bool MayExecute(const std::string& name);

// name made absolute against the current directory: GetFullPathNameW on
// Windows; on Linux lexically, with "." and ".." folded and symbolic links
// left unresolved.
std::string ExpandFileName(const std::string& name);

}  // namespace platform
