/*
 * Finds commands in writable PATH pieces that stand ahead of a system piece's command of the same
 * name. FindShadowedCommands first sorts the pieces into kinds, then takes each command of a
 * writable piece through the system pieces after it, comparing by CommandKey. Piece order decides
 * everything: a system piece that comes first is never shadowed.
 */
#include "pathenv/path_shadowing.h"

#include <map>
#include <optional>

#include "pathenv/path_list.h"
#include "platform/process.h"
#include "text/utf8.h"

namespace pathenv {

namespace {

enum class PieceKind { kOther, kSystem, kWritable, kWritableByOthers };

PieceKind KindOf(const platform::DirectoryCheck& check) {
  if (check.Kind != platform::DirectoryCheck::kDirectory || !check.Searchable)
    return PieceKind::kOther;
  const platform::DirWriters& w = check.Writers;
  // Tested before ownership, so a system directory that others may write counts as writable, not
  // as system.
  if (!w.FileAdders.empty() || !w.OtherOwner.empty()) return PieceKind::kWritableByOthers;
  // Tested before AddableByUser, so a system directory stays one even when the current user could
  // add to it.
  if (check.OwnedBySystem) return PieceKind::kSystem;
  return check.AddableByUser ? PieceKind::kWritable : PieceKind::kOther;
}

// The name the command search asks for: "tool" for "Tool.EXE" on Windows.
std::string CommandKey(const std::string& name) {
  if (!platform::CommandsHaveExtensions()) return name;
  const std::size_t dot = name.rfind('.');
  // Only the last extension goes: "a.tar.gz" becomes "A.TAR". A name whose only dot leads it is
  // kept whole, or its key would be empty.
  return Utf8ToUpper(dot == std::string::npos || dot == 0 ? name : name.substr(0, dot));
}

}  // namespace

std::vector<ShadowFinding> FindShadowedCommands(const std::vector<std::string>& pieces,
                                                const DirInspector& inspector) {
  std::vector<PieceKind> kinds;
  for (const std::string& piece : pieces)
    kinds.push_back(piece.empty() ? PieceKind::kOther : KindOf(inspector.Check(piece)));
  std::vector<ShadowFinding> findings;
  // The system pieces' commands, read only when a writable piece comes first.
  std::vector<std::optional<std::map<std::string, std::string>>> systemCommands(pieces.size());
  auto commandsOf = [&](std::size_t j) -> const std::map<std::string, std::string>& {
    // The optional tells "not read yet" from "read and empty", so each system piece is listed at
    // most once.
    if (!systemCommands[j]) {
      systemCommands[j].emplace();
      for (const std::string& name : inspector.Commands(pieces[j]))
        systemCommands[j]->emplace(CommandKey(name), WithTrailingDelimiter(pieces[j]) + name);
    }
    return *systemCommands[j];
  };
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (kinds[i] != PieceKind::kWritable && kinds[i] != PieceKind::kWritableByOthers) continue;
    for (const std::string& name : inspector.Commands(pieces[i])) {
      for (std::size_t j = i + 1; j < pieces.size(); ++j) {
        if (kinds[j] != PieceKind::kSystem) continue;
        const auto& commands = commandsOf(j);
        const auto found = commands.find(CommandKey(name));
        if (found == commands.end()) continue;
        findings.push_back(ShadowFinding{
            kinds[i] == PieceKind::kWritableByOthers ? Severity::kUnsafe : Severity::kWarning,
            static_cast<std::int32_t>(i) + 1, static_cast<std::int32_t>(j) + 1,
            WithTrailingDelimiter(pieces[i]) + name, found->second});
        // The nearest system piece is enough: one command in one writable piece gives at most one
        // finding.
        break;
      }
    }
  }
  return findings;
}

}  // namespace pathenv
