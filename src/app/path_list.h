#pragma once
// Splitting the PATH value into directories.
#include <string>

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
