#pragma once
// File information: the name parts, attribute bits, size and three times of
// one file, the lookups they rest on, and attribute bits as letters. All
// times are local time.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/date_time.h"
#include "platform/filesystem.h"

struct TFileInfoRec {
  std::string FullName;  // the name made absolute
  std::string Dir;       // directory part without trailing separator (a root keeps it)
  std::string Path;      // directory part with its trailing separator
  std::string FileName;  // name part
  std::string BaseName;  // FileName without its extension
  std::string Ext;       // extension without the dot
  bool AttrsValid = false;
  std::int32_t Attrs = -1;  // raw attribute bits; -1 when not read
  bool IsHidden = false;    // 0x2
  bool IsSystem = false;    // 0x4
  bool IsReadOnly = false;  // 0x1
  bool IsArchive = false;   // 0x20
  std::int64_t Size = 0;
  TDateTime CreationTime = 0;
  TDateTime LastWriteTime = 0;
  TDateTime LastAccessTime = 0;
  bool ExecuteBit = false;  // Linux: an execute permission bit is set (links followed)
};

// The name part of a path: what follows its last directory or drive
// delimiter (the whole text when it has none).
std::string NamePart(std::string_view name);

// Fills Info for FileName. False (Info in its reset state) when FileName is not
// an existing file; a directory does not count, a symbolic link does (a
// dangling one too). With NamesOnly only the name parts are filled. Never
// opens the file: on Linux attributes, size and times come from one statx
// (two for a symbolic link).
bool GetFileInfo(const std::string& FileName, TFileInfoRec& Info, bool NamesOnly);

// GetFileInfo with NamesOnly false for many files in a row, leaving out the
// name parts (they stay empty): for callers that need only attributes, size
// and times. Consecutive files of one directory share a handle to it.
// Without withTimes the times may stay 0 (platform::FileStatusReader).
class TFileInfoReader {
 public:
  bool Read(const std::string& FileName, TFileInfoRec& Info, bool withTimes = true);

 private:
  platform::FileStatusReader reader_;
};

// The size in bytes: 0 for a missing file, -1 when it cannot be read. Never
// raises.
std::int64_t GetFileSizeByName(const std::string& FileName);

// The creation, last-access and last-write times of exactly FileName, local
// time. False, outputs untouched, when there is no such entry.
bool GetFileTimes(const std::string& FileName, TDateTime& Creation, TDateTime& LastAccess,
                  TDateTime& LastWrite);

// "HSRA" with Placeholder for every clear bit (0x2, 0x4, 0x1, 0x20); Extended
// adds "LCE" (0x400, 0x800, 0x4000).
std::string FileAttrsToStr(std::int32_t Attrs, const std::string& Placeholder, bool Extended);
