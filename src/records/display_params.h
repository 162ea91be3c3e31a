#pragma once
// The columns a listing shows (and so the values each record computes):
// number, sizes, times, attributes and digests, with the separators between
// them.
#include <string>

struct TDisplayParams {
  std::string ListSeparator;
  std::string DateTimeSeparator;
  bool ShowFileNumbers = false;
  bool ShowFileSizeBytes = false;
  bool ShowFileSize = false;
  bool ShowFileAttrs = false;
  bool ShowFileCreationTime = false;
  bool ShowFileLastWriteTime = false;
  bool ShowFileLastAccessTime = false;
  bool ShowLinkTargets = false;  // a symbolic link's line ends "name -> target", as ls -l writes it
  bool CalcCrc32 = false;
  bool CalcMd5 = false;
  bool CalcSha1 = false;
  bool CalcSha2 = false;
};
