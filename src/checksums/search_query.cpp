/*
 * Carries a search's settings between the program's parameters, a SearchQuery and the JSON object
 * in a listing's summary record. Going out, QueryOf gathers the settings and WriteQuery writes
 * them; coming back, ReadQuery checks the object and ApplyQuery puts the result into the
 * parameters. Reading is strict: one missing or ill-typed member refuses the whole query, so a
 * baseline is not compared with a different search. One table of digest names serves both
 * directions.
 */
#include "checksums/search_query.h"

#include <utility>

#include "pathenv/dir_list.h"

namespace checksums {

namespace {

// The digests in the order of the listing's columns, with their JSON keys.
struct DigestFlag {
  const char* Key;
  // Points to the member of SearchQuery, so one loop can read or set whichever flag the key names.
  bool SearchQuery::*Field;
};
// WriteQuery emits the keys in this order; ReadDigests accepts them in any order. A new digest
// needs its row here to be written and read.
constexpr DigestFlag kDigestFlags[] = {{"crc32", &SearchQuery::Crc32},
                                       {"md5", &SearchQuery::Md5},
                                       {"sha1", &SearchQuery::Sha1},
                                       {"sha256", &SearchQuery::Sha256}};

void WritePaths(TJsonWriter& w, const std::vector<std::string>& paths) {
  w.BeginArray();
  for (const std::string& path : paths) WriteJsonPath(w, path);
  w.EndArray();
}

// None for a missing member, a non-array or a single bad element. An empty array gives an empty
// vector, which both callers refuse themselves.
std::optional<std::vector<std::string>> ReadPaths(const TJsonValue* value) {
  if (value == nullptr || !value->IsArray()) return std::nullopt;
  std::vector<std::string> paths;
  for (const TJsonValue& element : value->Elements()) {
    std::optional<std::string> path = ReadJsonPath(element);
    if (!path) return std::nullopt;
    paths.push_back(std::move(*path));
  }
  return paths;
}

// Leaves field untouched on failure. A number does not pass for a boolean: 0 is refused, not read
// as false.
bool ReadBool(const TJsonValue& object, const char* key, bool& field) {
  const TJsonValue* value = object.Find(key);
  if (value == nullptr || !value->AsBool()) return false;
  field = *value->AsBool();
  return true;
}

// "var" and "dirs": exactly one of them says where the search went.
bool ReadPlaces(const TJsonValue& object, SearchQuery& query) {
  const TJsonValue* var = object.Find("var");
  const TJsonValue* dirs = object.Find("dirs");
  // Both keys must be present even though one is null; equal nullness means neither place or both
  // were given.
  if (var == nullptr || dirs == nullptr || var->IsNull() == dirs->IsNull()) return false;
  if (!var->IsNull()) {
    if (!var->IsString() || var->AsString()->empty()) return false;
    query.Var = *var->AsString();
    return true;
  }
  // Var keeps its default here, since the object does not say which variable was set aside.
  std::optional<std::vector<std::string>> given = ReadPaths(dirs);
  if (!given || given->empty()) return false;
  query.Dirs = std::move(*given);
  return true;
}

// Only ever switches flags on, so query must come in with them off. An empty array is valid and
// means no digests; a repeated key changes nothing.
bool ReadDigests(const TJsonValue* digests, SearchQuery& query) {
  if (digests == nullptr || !digests->IsArray()) return false;
  for (const TJsonValue& element : digests->Elements()) {
    const std::string* key = element.AsString();
    bool known = false;
    for (const DigestFlag& flag : kDigestFlags) {
      if (key == nullptr || *key != flag.Key) continue;
      query.*flag.Field = known = true;
    }
    // An unknown name such as "sha512" refuses the query instead of being dropped, as does an
    // element that is not a string.
    if (!known) return false;
  }
  return true;
}

}  // namespace

SearchQuery QueryOf(const TAppParams& p) {
  SearchQuery query;
  query.Masks = p.Masks->ToArray();
  query.Var = p.DirsVarName;
  // Made absolute so that a later check finds the same directories from another working directory.
  query.Dirs = GivenDirsInFull(p.GivenDirs).ToArray();
  query.CurrentDir = p.SearchCurrentDir;
  query.Depth = p.RecurseDepth;
  query.CaseSensitive = p.CaseSensitive;
  query.Executables = p.CommandsOnly;
  query.Conflicts = p.ShowConflicts;
  query.Crc32 = p.CalcCrc32;
  query.Md5 = p.CalcMd5;
  query.Sha1 = p.CalcSha1;
  query.Sha256 = p.CalcSha2;
  return query;
}

void WriteQuery(TJsonWriter& w, const SearchQuery& query) {
  w.BeginObject().Key("masks");
  WritePaths(w, query.Masks);
  w.Key("var");
  // Dirs alone decides which place is written. With directories given, Var is not recorded and
  // reads back as "PATH".
  if (query.Dirs.empty())
    w.String(query.Var);
  else
    w.Null();
  w.Key("dirs");
  if (query.Dirs.empty())
    w.Null();
  else
    WritePaths(w, query.Dirs);
  w.Key("current_dir").Bool(query.CurrentDir).Key("depth").Int(query.Depth);
  w.Key("case_sensitive").Bool(query.CaseSensitive).Key("executables").Bool(query.Executables);
  w.Key("conflicts").Bool(query.Conflicts).Key("digests").BeginArray();
  for (const DigestFlag& flag : kDigestFlags)
    if (query.*flag.Field) w.String(flag.Key);
  w.EndArray().EndObject();
}

std::optional<SearchQuery> ReadQuery(const TJsonValue& value) {
  SearchQuery query;
  std::optional<std::vector<std::string>> masks = ReadPaths(value.Find("masks"));
  if (!masks || masks->empty()) return std::nullopt;
  query.Masks = std::move(*masks);
  const TJsonValue* depth = value.Find("depth");
  // The range is checked before the cast to 16 bits, where 65536 would turn into 0.
  if (depth == nullptr || !depth->AsInt() || *depth->AsInt() < 0 || *depth->AsInt() > 65535)
    return std::nullopt;
  query.Depth = static_cast<std::uint16_t>(*depth->AsInt());
  // A failure part way leaves query half filled, but it is local and is dropped with the return.
  if (!ReadPlaces(value, query) || !ReadBool(value, "current_dir", query.CurrentDir) ||
      !ReadBool(value, "case_sensitive", query.CaseSensitive) ||
      !ReadBool(value, "executables", query.Executables) ||
      !ReadBool(value, "conflicts", query.Conflicts) || !ReadDigests(value.Find("digests"), query))
    return std::nullopt;
  return query;
}

void ApplyQuery(const SearchQuery& query, TAppParams& p) {
  p.Masks->FromArray(query.Masks);
  p.DirsVarName = query.Var;
  // Assigned even when empty: that clears directories params already held, so the search goes by
  // the variable again.
  p.GivenDirs = query.Dirs;
  p.SearchCurrentDir = query.CurrentDir;
  p.RecurseDepth = query.Depth;
  p.CaseSensitive = query.CaseSensitive;
  p.CommandsOnly = query.Executables;
  p.ShowConflicts = query.Conflicts;
  p.CalcCrc32 = query.Crc32;
  p.CalcMd5 = query.Md5;
  p.CalcSha1 = query.Sha1;
  p.CalcSha2 = query.Sha256;
}

}  // namespace checksums
