// File-system services on Windows: the Find*File enumeration, attribute and
// full-path calls, and sizes through a handle that asks for no data access.
#include "platform/filesystem.h"

#include <windows.h>

#include "platform/usable_name.h"
#include "platform/windows/system_error.h"
#include "platform/windows/system_time.h"
#include "platform/windows/long_path.h"
#include "platform/windows/wide_string.h"

namespace platform {

char PathDelimiter() { return '\\'; }

std::string_view LongPathPrefix() { return "\\\\?\\"; }

bool FileNamesIgnoreCase() { return true; }

bool CommandNamesIgnoreCase() { return true; }

namespace {

TDateTime LocalTime(const FILETIME& utc) {
  FILETIME local;
  SYSTEMTIME st;
  if (!FileTimeToLocalFileTime(&utc, &local) || !FileTimeToSystemTime(&local, &st)) return 0;
  return win::SystemTimeToDateTime(st);
}

DWORD Attributes(const std::string& name) {
  if (!UsableName(name)) return INVALID_FILE_ATTRIBUTES;
  return GetFileAttributesW(win::LongPathForm(name).c_str());
}

}  // namespace

struct DirectoryListing::State {
  HANDLE find = INVALID_HANDLE_VALUE;
  WIN32_FIND_DATAW data{};
  bool havePending = false;  // data holds the entry FindFirstFileW returned
  bool haveCurrent = false;  // data and name hold the entry Advance moved to
  std::string name;          // its name as UTF-8
};

DirectoryListing::DirectoryListing(const std::string& pattern) : state_(new State) {
  if (!UsableName(pattern)) return;
  state_->find = FindFirstFileW(win::LongPathForm(pattern).c_str(), &state_->data);
  state_->havePending = state_->find != INVALID_HANDLE_VALUE;
}

DirectoryListing::~DirectoryListing() {
  if (state_->find != INVALID_HANDLE_VALUE) FindClose(state_->find);
}

void DirectoryListing::Identify(DirEntry&) {}

bool DirectoryListing::IsOpen() const { return state_->find != INVALID_HANDLE_VALUE; }

bool DirectoryListing::Advance(std::string_view& name) {
  state_->haveCurrent = false;
  if (state_->find == INVALID_HANDLE_VALUE) return false;
  if (state_->havePending) {
    state_->havePending = false;
  } else if (!FindNextFileW(state_->find, &state_->data)) {
    return false;
  }
  state_->name = win::FromWide(state_->data.cFileName);
  state_->haveCurrent = true;
  name = state_->name;
  return true;
}

void DirectoryListing::Fill(DirEntry& entry) {
  if (!state_->haveCurrent) return;
  entry.Name = state_->name;
  entry.Attrs = static_cast<std::int32_t>(state_->data.dwFileAttributes);
  entry.KindPending = false;
  entry.Identified = false;
  entry.Identity.reset();
}

bool DirectoryListing::Next(DirEntry& entry) {
  std::string_view name;
  if (!Advance(name)) return false;
  Fill(entry);
  return true;
}

void ResolveEntryKind(const std::string&, DirEntry&) {
  // The enumeration delivers every attribute bit with the entry.
}

bool FileExists(const std::string& name) {
  const DWORD attrs = Attributes(name);
  return attrs != INVALID_FILE_ATTRIBUTES && (attrs & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool DirectoryExists(const std::string& name) {
  const DWORD attrs = Attributes(name);
  return attrs != INVALID_FILE_ATTRIBUTES && (attrs & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool DirectoryExists(const std::string& name, std::optional<FileIdentity>& identity) {
  identity.reset();
  if (!DirectoryExists(name)) return false;
  identity = GetFileIdentity(name);
  return true;
}

std::string DirectoryUseError(const std::string& dir, bool toList) {
  // Without its trailing separator a file is named as a file ("not a
  // directory"), not as a path that goes on through it.
  std::string named = dir;
  if (named.size() > 1 && (named.back() == '\\' || named.back() == '/') &&
      named[named.size() - 2] != ':')
    named.pop_back();
  const DWORD attrs = Attributes(named);
  if (attrs == INVALID_FILE_ATTRIBUTES)
    return win::SystemErrorText(UsableName(dir) ? GetLastError() : ERROR_FILE_NOT_FOUND);
  if ((attrs & FILE_ATTRIBUTE_DIRECTORY) == 0) return win::SystemErrorText(ERROR_DIRECTORY);
  if (!toList) return {};
  const char last = dir.back();
  const std::string pattern = dir + (last == '\\' || last == '/' ? "*" : "\\*");
  WIN32_FIND_DATAW data{};
  HANDLE find = FindFirstFileW(win::LongPathForm(pattern).c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return win::SystemErrorText(GetLastError());
  FindClose(find);
  return {};
}

std::int32_t GetFileAttrs(const std::string& name) {
  const DWORD attrs = Attributes(name);
  return attrs == INVALID_FILE_ATTRIBUTES ? -1 : static_cast<std::int32_t>(attrs);
}

std::int64_t GetFileSizeNoOpen(const std::string& name) {
  if (!UsableName(name)) return -1;
  HANDLE h = CreateFileW(win::LongPathForm(name).c_str(), 0,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return -1;
  DWORD high = 0;
  const DWORD low = GetFileSize(h, &high);
  const bool ok = !(low == INVALID_FILE_SIZE && GetLastError() != NO_ERROR);
  CloseHandle(h);
  if (!ok) return -1;
  return static_cast<std::int64_t>((static_cast<std::uint64_t>(high) << 32) | low);
}

bool GetEntryTimes(const std::string& name, FileTimes& times) {
  if (!UsableName(name)) return false;
  WIN32_FIND_DATAW data{};
  HANDLE h = FindFirstFileW(win::LongPathForm(name).c_str(), &data);
  if (h == INVALID_HANDLE_VALUE) return false;
  times.Creation = LocalTime(data.ftCreationTime);
  times.LastAccess = LocalTime(data.ftLastAccessTime);
  times.LastWrite = LocalTime(data.ftLastWriteTime);
  FindClose(h);
  return true;
}

bool QueryFileStatus(const std::string& name, FileStatus& status) {
  // One call gives attributes, size and times; a link's size is its
  // target's, so links (and files this call refuses) take the longer way.
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (UsableName(name) &&
      GetFileAttributesExW(win::LongPathForm(name).c_str(), GetFileExInfoStandard, &data)) {
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return false;
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
      status.Attrs = static_cast<std::int32_t>(data.dwFileAttributes);
      status.Size = static_cast<std::int64_t>(
          (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow);
      status.Times.Creation = LocalTime(data.ftCreationTime);
      status.Times.LastAccess = LocalTime(data.ftLastAccessTime);
      status.Times.LastWrite = LocalTime(data.ftLastWriteTime);
      status.HasTimes = true;
      return true;
    }
  }
  const DWORD attrs = Attributes(name);
  if (attrs == INVALID_FILE_ATTRIBUTES || (attrs & FILE_ATTRIBUTE_DIRECTORY) != 0) return false;
  status.Attrs = static_cast<std::int32_t>(attrs);
  status.Size = GetFileSizeNoOpen(name);
  FileTimes times;
  status.HasTimes = GetEntryTimes(name, times);
  status.Times = status.HasTimes ? times : FileTimes{};
  return true;
}

struct FileStatusReader::State {};

FileStatusReader::FileStatusReader() = default;
FileStatusReader::~FileStatusReader() = default;

bool FileStatusReader::Query(const std::string& name, FileStatus& status, bool) {
  // The times come with the attributes in the same call: nothing to leave out.
  return QueryFileStatus(name, status);
}

bool MayExecute(const std::string& name) {
  if (!UsableName(name)) return false;
  // The command search of cmd and CreateProcess picks the first file with a
  // command extension; its access rights decide only whether the start then
  // succeeds, so they do not decide which file is the one that runs.
  const DWORD attrs = GetFileAttributesW(win::LongPathForm(name).c_str());
  return attrs != INVALID_FILE_ATTRIBUTES && (attrs & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::string ExpandFileName(const std::string& name) {
  if (!UsableName(name)) return {};
  const std::wstring wide = win::ToWide(name);
  DWORD size = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  for (int attempt = 0; size != 0 && attempt < 3; ++attempt) {
    std::wstring buffer(size, L'\0');
    const DWORD n = GetFullPathNameW(wide.c_str(), size, buffer.data(), nullptr);
    if (n == 0) break;
    if (n < size) {
      buffer.resize(n);
      return win::FromWide(buffer);
    }
    size = n;  // the current directory changed in between: try the new length
  }
  return name;
}

}  // namespace platform
