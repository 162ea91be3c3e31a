/*
 * Tells for each piece of the process's PATH which stored value holds it, and reports flaws in the
 * stored values themselves. TracePathOrigins turns the system and the user value into sets of
 * DirIdentityKey keys and looks each piece up in both. It goes over the pieces twice, because
 * origin notes are written only if at least one piece matched, which is not known until the last
 * lookup.
 */
#include "pathenv/path_origin.h"

#include <unordered_set>

#include "pathenv/path_list.h"
#include "support/strings.h"

namespace pathenv {

namespace {

constexpr std::size_t kLongestValue = 2047;  // what setx and older tools keep

// Any two percent signs count, whatever stands between them; a single one, as in "50%", does not.
bool HoldsVariable(std::string_view text) {
  const std::size_t first = text.find('%');
  return first != std::string_view::npos && text.find('%', first + 1) != std::string_view::npos;
}

std::unordered_set<std::string> KeysOf(
    const platform::StoredEnvValue& value,
    const std::function<std::string(std::string_view)>& expand) {
  std::unordered_set<std::string> keys;
  if (!value.Present) return keys;
  // Only an expandable value goes through expand. Any other keeps its %...% literally, so such a
  // piece matches only a process piece that still holds the same text.
  const std::string text = value.Expandable ? expand(value.Raw) : value.Raw;
  for (const std::string& piece : SplitSearchPath(text))
    if (!piece.empty()) keys.insert(DirIdentityKey(WithTrailingDelimiter(piece), false));
  return keys;
}

void AddValueIssues(const char* which, const platform::StoredEnvValue& value,
                    std::vector<PathIssue>& issues) {
  if (!value.Present) return;
  if (!value.Expandable && HoldsVariable(value.Raw))
    issues.push_back({Severity::kWarning, "reg-sz-unexpanded",
                      std::string(which) + " PATH is REG_SZ and holds %...%, which is never "
                                           "expanded: make it REG_EXPAND_SZ"});
  // Exactly 2047 still passes; 2048 is the first length reported.
  if (value.Raw.size() > kLongestValue)
    issues.push_back({Severity::kWarning, "too-long",
                      std::string(which) + " PATH is " +
                          FormatThousands(static_cast<std::int64_t>(value.Raw.size())) +
                          " characters long, more than 2,047: some tools cut it"});
}

}  // namespace

PathOrigins TracePathOrigins(const std::vector<std::string>& pieces,
                             const platform::StoredEnvValue& system,
                             const platform::StoredEnvValue& user,
                             const std::function<std::string(std::string_view)>& expand) {
  PathOrigins origins;
  AddValueIssues("the system", system, origins.ValueIssues);
  AddValueIssues("the user", user, origins.ValueIssues);
  const auto systemKeys = KeysOf(system, expand), userKeys = KeysOf(user, expand);
  bool& anyStored = origins.AnyStored;
  std::vector<std::pair<bool, bool>> found;
  for (const std::string& piece : pieces) {
    const std::string key = DirIdentityKey(WithTrailingDelimiter(piece), false);
    // The empty test mirrors the one in KeysOf: without it an empty piece would match a stored
    // root directory.
    found.emplace_back(!piece.empty() && systemKeys.count(key) > 0,
                       !piece.empty() && userKeys.count(key) > 0);
    anyStored = anyStored || found.back().first || found.back().second;
  }
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    std::vector<PathIssue> issues;
    const auto [inSystem, inUser] = found[i];
    if (anyStored) {
      if (inSystem) issues.push_back({Severity::kNote, "from-system", "from the system PATH"});
      if (inUser) issues.push_back({Severity::kNote, "from-user", "from the user PATH"});
      if (!inSystem && !inUser)
        issues.push_back({Severity::kNote, "process-only", "this process only"});
      // Comes on top of the two origin notes, so a piece held by both values carries three issues.
      if (inSystem && inUser)
        issues.push_back({Severity::kWarning, "in-both", "in both the system and the user PATH"});
    }
    // Stands outside the anyStored test, because an unexpanded piece is worth a warning wherever
    // it came from.
    if (HoldsVariable(pieces[i]))
      issues.push_back({Severity::kWarning, "unexpanded", "holds %...%, never expanded"});
    // Pushed even when empty, so that PieceIssues[i] always belongs to pieces[i].
    origins.PieceIssues.push_back(std::move(issues));
  }
  return origins;
}

}  // namespace pathenv
