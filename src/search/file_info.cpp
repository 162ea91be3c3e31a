#include "search/file_info.h"

#include <string_view>

#include "platform/filesystem.h"
#include "support/strings.h"

namespace {

// Characters that end a directory or drive part: on Windows the backslash,
// the slash and the drive colon; on Linux only the slash, since the others
// are ordinary characters of a file name there.
bool IsDelimiter(char c) {
  if (platform::PathDelimiter() == '/') return c == '/';
  return c == '\\' || c == '/' || c == ':';
}

// Position of the last delimiter, or npos.
std::size_t LastDelimiter(std::string_view name) {
  for (std::size_t i = name.size(); i > 0; --i)
    if (IsDelimiter(name[i - 1])) return i - 1;
  return std::string_view::npos;
}

// The directory part with its trailing delimiter.
std::string PathPart(std::string_view name) {
  const std::size_t pos = LastDelimiter(name);
  return pos == std::string_view::npos ? std::string() : std::string(name.substr(0, pos + 1));
}

// The directory part without its trailing separator, except after a root or
// a drive ("C:\", "/").
std::string DirPart(std::string_view name) {
  std::size_t pos = LastDelimiter(name);
  if (pos == std::string_view::npos) return {};
  std::size_t length = pos + 1;
  if (pos > 0 && name[pos] != ':' && !IsDelimiter(name[pos - 1])) length = pos;
  return std::string(name.substr(0, length));
}

// The name part without its extension; a leading dot starts no extension.
std::string WithoutExt(const std::string& namePart) {
  const std::size_t dot = namePart.rfind('.');
  return dot == std::string::npos || dot == 0 ? namePart : namePart.substr(0, dot);
}

}  // namespace

namespace {

void TakeStatus(const platform::FileStatus& status, TFileInfoRec& Info) {
  if (status.Attrs >= 0) {
    Info.AttrsValid = true;
    Info.Attrs = status.Attrs;
    Info.IsHidden = (status.Attrs & platform::kFileAttrHidden) != 0;
    Info.IsSystem = (status.Attrs & platform::kFileAttrSystem) != 0;
    Info.IsReadOnly = (status.Attrs & platform::kFileAttrReadOnly) != 0;
    Info.IsArchive = (status.Attrs & platform::kFileAttrArchive) != 0;
  }
  Info.Size = status.Size;
  Info.ExecuteBit = status.ExecuteBit;
  if (status.HasTimes) {
    Info.CreationTime = status.Times.Creation;
    Info.LastWriteTime = status.Times.LastWrite;
    Info.LastAccessTime = status.Times.LastAccess;
  }
}

}  // namespace

std::string NamePart(std::string_view name) {
  const std::size_t pos = LastDelimiter(name);
  return std::string(pos == std::string_view::npos ? name : name.substr(pos + 1));
}

bool GetFileInfo(const std::string& FileName, TFileInfoRec& Info, bool NamesOnly) {
  Info = TFileInfoRec{};
  // One query gives existence, attributes, size and times together.
  platform::FileStatus status;
  if (!platform::QueryFileStatus(FileName, status)) return false;

  Info.FullName = platform::ExpandFileName(FileName);
  Info.Dir = DirPart(Info.FullName);
  Info.Path = PathPart(Info.FullName);
  Info.FileName = NamePart(FileName);
  Info.Ext = GetFileExt(FileName, true);
  Info.BaseName = WithoutExt(Info.FileName);
  if (!NamesOnly) TakeStatus(status, Info);
  return true;
}

bool TFileInfoReader::Read(const std::string& FileName, TFileInfoRec& Info, bool withTimes) {
  Info = TFileInfoRec{};
  platform::FileStatus status;
  if (!reader_.Query(FileName, status, withTimes)) return false;
  TakeStatus(status, Info);
  return true;
}

std::int64_t GetFileSizeByName(const std::string& FileName) {
  try {
    if (!platform::FileExists(FileName)) return 0;
    // Read from the file system without opening the data, so a FIFO or a
    // device cannot block and a file locked by another program still answers.
    return platform::GetFileSizeNoOpen(FileName);
  } catch (...) {
    return -1;
  }
}

bool GetFileTimes(const std::string& FileName, TDateTime& Creation, TDateTime& LastAccess,
                  TDateTime& LastWrite) {
  platform::FileTimes times;
  if (!platform::GetEntryTimes(FileName, times)) return false;
  Creation = times.Creation;
  LastAccess = times.LastAccess;
  LastWrite = times.LastWrite;
  return true;
}

std::string FileAttrsToStr(std::int32_t Attrs, const std::string& Placeholder, bool Extended) {
  struct Slot {
    std::int32_t Bit;
    char Letter;
  };
  static constexpr Slot kSlots[] = {
      {platform::kFileAttrHidden, 'H'},       {platform::kFileAttrSystem, 'S'},
      {platform::kFileAttrReadOnly, 'R'},     {platform::kFileAttrArchive, 'A'},
      {platform::kFileAttrReparsePoint, 'L'}, {platform::kFileAttrCompressed, 'C'},
      {platform::kFileAttrEncrypted, 'E'},
  };
  const std::size_t slots = Extended ? 7 : 4;
  std::string out;
  for (std::size_t i = 0; i < slots; ++i) {
    if (Attrs & kSlots[i].Bit)
      out += kSlots[i].Letter;
    else
      out += Placeholder;
  }
  return out;
}
