#include "checksums/checksum_list.h"

#include <unordered_map>
#include <utility>

#include "support/json_reader.h"

namespace checksums {

namespace {

constexpr Algorithm kAlgorithms[] = {Algorithm::kCrc32, Algorithm::kMd5, Algorithm::kSha1,
                                     Algorithm::kSha256};

enum class LineOutcome : std::int32_t { kProper, kImproper, kPassedOver };

// Collects the items, one per name.
class ListBuilder {
 public:
  explicit ListBuilder(ChecksumList& list) : list_(list) {}

  CheckItem& ItemOf(const std::string& name) {
    const auto [it, added] = index_.emplace(name, list_.Items.size());
    if (added) list_.Items.push_back(CheckItem{name, {}});
    return list_.Items[it->second];
  }

 private:
  ChecksumList& list_;
  std::unordered_map<std::string, std::size_t> index_;
};

// A "file" record's path and digests; its null digests (not computed then)
// are left out.
LineOutcome ReadFileRecord(const TJsonValue& data, ListBuilder& builder) {
  const TJsonValue* pathValue = data.Find("path");
  const std::optional<std::string> path = pathValue ? ReadJsonPath(*pathValue) : std::nullopt;
  if (!path || path->empty()) return LineOutcome::kImproper;
  std::vector<ExpectedDigest> expected;
  for (const Algorithm algo : kAlgorithms) {
    const TJsonValue* value = data.Find(JsonKeyOf(algo));
    if (value == nullptr || value->IsNull()) continue;
    const std::string* text = value->AsString();
    std::optional<std::string> hex = text ? DigestHex(algo, *text) : std::nullopt;
    if (!hex) return LineOutcome::kImproper;
    expected.push_back(ExpectedDigest{algo, std::move(*hex)});
  }
  CheckItem& item = builder.ItemOf(*path);
  for (ExpectedDigest& digest : expected) item.Expected.push_back(std::move(digest));
  return LineOutcome::kProper;
}

LineOutcome ReadJsonLine(std::string_view line, ChecksumList& list, ListBuilder& builder) {
  const std::optional<TJsonValue> record = ParseJson(line);
  const TJsonValue* type = record ? record->Find("type") : nullptr;
  const TJsonValue* data = record ? record->Find("data") : nullptr;
  if (type == nullptr || !type->IsString() || data == nullptr || !data->IsObject())
    return LineOutcome::kImproper;
  if (*type->AsString() == "file") return ReadFileRecord(*data, builder);
  const TJsonValue* query = data->Find("query");
  if (*type->AsString() != "summary" || query == nullptr) return LineOutcome::kPassedOver;
  list.Query = ReadQuery(*query);
  return list.Query ? LineOutcome::kProper : LineOutcome::kImproper;
}

LineOutcome ReadLine(std::string_view line, ChecksumList& list, ListBuilder& builder) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (!line.empty() && line.front() == '#') return LineOutcome::kPassedOver;
  if (!line.empty() && line.front() == '{') return ReadJsonLine(line, list, builder);
  std::optional<ChecksumEntry> entry = ParseChecksumLine(line);
  if (!entry) return LineOutcome::kImproper;
  builder.ItemOf(entry->Name).Expected.push_back(ExpectedDigest{entry->Algo, std::move(entry->Hex)});
  return LineOutcome::kProper;
}

}  // namespace

ChecksumList ReadChecksumList(std::string_view text) {
  ChecksumList list;
  ListBuilder builder(list);
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    switch (ReadLine(line, list, builder)) {
      case LineOutcome::kProper: ++list.ProperLines; break;
      case LineOutcome::kImproper: ++list.ImproperLines; break;
      case LineOutcome::kPassedOver: break;
    }
  }
  return list;
}

}  // namespace checksums
