#pragma once
// What the system runs as a command (-x): the extensions that make a file a
// command on Windows (PATHEXT), the names a command name is tried as, and the
// test a found file passes.
#include <string>
#include <string_view>
#include <vector>

// PATHEXT's extensions in its order, trimmed, empty ones dropped; the
// system's default (.COM;.EXE;.BAT;.CMD;.VBS;.VBE;.JS;.JSE;.WSF;.WSH;.MSC)
// when nothing is left.
std::vector<std::string> CommandExtensions(std::string_view pathext);

// Every mask, each followed, when its own extension (from its last dot) is
// none of extensions, by the mask with each extension appended in order: the
// names cmd tries for a command ("python" is also "python.COM",
// "python.EXE", ...). Letter case is ignored.
std::vector<std::string> WithCommandExtensions(const std::vector<std::string>& masks,
                                               const std::vector<std::string>& extensions);

// Whether the name's extension is one of extensions, letter case ignored.
bool HasCommandExtension(std::string_view name, const std::vector<std::string>& extensions);

// Where the name's extension stands in extensions (letter case ignored):
// the order in which the command search tries it within one directory;
// extensions.size() when it is none of them.
std::size_t CommandExtensionIndex(std::string_view name,
                                  const std::vector<std::string>& extensions);

// What a found file must be for -x: on Windows a name with one of the
// extensions; on both targets a file the current user may run
// (platform::MayExecute).
bool IsCommandFile(const std::string& name, const std::vector<std::string>& extensions);
