#pragma once
// Splitting the PATH value into directories, and telling when two spellings
// name one directory.
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "support/str_list.h"

// Appends the pieces of text between separators to list, each trimmed. An
// empty piece between two separators, or before the first one, is appended;
// a trailing empty piece is not: "a; b;;c;" gives a, b, "", c.
void SplitStrToList(const std::string& text, TVXStrList& list, const std::string& separator);

// A PATH value split at the platform's list separator (";" on Windows, ":"
// on Linux) into list.
void SplitPathToList(const std::string& pathValue, TVXStrList& list);

// dir with the platform's directory delimiter appended unless it already
// ends with "\" or "/".
std::string WithTrailingDelimiter(const std::string& dir);

// dir without its trailing directory delimiter, unless that is the root's
// ("/", "C:\"), which keeps it.
std::string WithoutTrailingDelimiter(const std::string& dir);

// The pieces of a PATH value as the system's own command search reads them:
// split at the list separator, each trimmed, empty pieces kept (a trailing
// one too: "a:" ends in the current directory to a Linux shell). On Windows
// a separator inside double quotes splits nothing and a piece in double
// quotes loses that one pair ("C:\Tools;x" is one directory).
std::vector<std::string> SplitSearchPath(const std::string& pathValue);

// The spelling under which two names of one directory compare equal:
// repeated separators folded, "." dropped, "name/.." folded away, a trailing
// delimiter added. Lexical: symbolic links are not resolved. On Windows "/"
// counts as "\", the drive, UNC or "\\?\" prefix is kept as it stands, and
// letter case is folded unless caseSensitive; on Linux letter case always
// counts, as it does for file names there.
std::string DirIdentityKey(std::string_view dir, bool caseSensitive);

namespace pathenv {

// Appends directories to a list, each unless a directory with the same
// DirIdentityKey is there already: the first spelling stays.
class DirListBuilder {
 public:
  DirListBuilder(TVXStrList& dirs, bool caseSensitive);
  // False when the directory was in the list already.
  bool Add(const std::string& dir);

 private:
  TVXStrList& dirs_;
  bool caseSensitive_;
  std::unordered_set<std::string> keys_;
};

}  // namespace pathenv
