#pragma once
// The form of a name every file service hands to the system: the "\\?\" long
// form of a full drive path, as the directory listing uses, so that a file
// deeper than 260 characters (or named like a device, "aux.txt") is the same
// file to every call. Windows-only; used by the implementations in this
// folder. May be called from any thread.
#include <string>
#include <string_view>

namespace platform::win {

// "C:\dir\file" (or "C:/dir//./x/../file") becomes L"\\?\C:\dir\file": "/" as
// "\", repeated separators, "." and ".." folded first, since the long form
// turns the system's own folding off. Names that begin with two separators
// (network paths, names already in long or device form) and relative names
// are converted as they stand.
std::wstring LongPathForm(std::string_view name);

// The final path of a file or directory, links and junctions resolved, in its
// plain form ("C:\...", "\\server\share\..."); empty when it cannot be read.
std::string RealPath(const std::string& name);

}  // namespace platform::win
