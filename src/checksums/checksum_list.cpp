#include "checksums/checksum_list.h"

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <utility>

#include "support/json_reader.h"
#include "support/parallel_work.h"

namespace checksums {

namespace {

constexpr Algorithm kAlgorithms[] = {Algorithm::kCrc32, Algorithm::kMd5, Algorithm::kSha1,
                                     Algorithm::kSha256};

enum class LineOutcome : std::int32_t { kProper, kImproper, kPassedOver };

// What a line gives that is not in the text as it stands: an unescaped
// name, a record's path and digests, hex in lower case, a summary's query.
// Most lines of a large checksum file have none, so that the threads
// reading them allocate nothing (threads that allocate side by side wait for
// each other in the kernel as their heaps grow).
struct OwnedParts {
  std::string Name;
  std::array<std::string, 4> Hex;        // what Digests' views may point into
  std::vector<ExpectedDigest> Digests;   // a file record's
  std::optional<SearchQuery> Query;
};

// What one line gives, read apart from every other line; kept small, since
// every line of the file has one at once. The views point into the text or
// into Owned.
struct ParsedLine {
  LineOutcome Outcome = LineOutcome::kPassedOver;
  bool IsFile = false;    // a checksum line or file record
  bool HasFirst = false;  // First is the line's one digest (a checksum line)
  std::string_view Name;
  std::size_t NameHash = 0;
  ExpectedDigest First;
  std::unique_ptr<OwnedParts> Owned;

  OwnedParts& Own() {
    if (!Owned) Owned = std::make_unique<OwnedParts>();
    return *Owned;
  }
  std::span<const ExpectedDigest> Digests() const {
    if (HasFirst) return {&First, 1};
    if (Owned) return Owned->Digests;
    return {};
  }
};

// A "file" record's path and digests; its null digests (not computed then)
// are left out.
void ReadFileRecord(const TJsonValue& data, ParsedLine& parsed) {
  const TJsonValue* pathValue = data.Find("path");
  std::optional<std::string> path = pathValue ? ReadJsonPath(*pathValue) : std::nullopt;
  parsed.Outcome = LineOutcome::kImproper;
  if (!path || path->empty()) return;
  OwnedParts& owned = parsed.Own();
  for (const Algorithm algo : kAlgorithms) {
    const TJsonValue* value = data.Find(JsonKeyOf(algo));
    if (value == nullptr || value->IsNull()) continue;
    const std::string* text = value->AsString();
    std::optional<std::string> hex = text ? DigestHex(algo, *text) : std::nullopt;
    if (!hex) return;
    std::string& kept = owned.Hex[owned.Digests.size()] = std::move(*hex);
    owned.Digests.push_back(ExpectedDigest{algo, kept});
  }
  owned.Name = std::move(*path);
  parsed.Name = owned.Name;
  parsed.IsFile = true;
  parsed.Outcome = LineOutcome::kProper;
}

void ReadJsonLine(std::string_view line, ParsedLine& parsed) {
  const std::optional<TJsonValue> record = ParseJson(line);
  const TJsonValue* type = record ? record->Find("type") : nullptr;
  const TJsonValue* data = record ? record->Find("data") : nullptr;
  parsed.Outcome = LineOutcome::kImproper;
  if (type == nullptr || !type->IsString() || data == nullptr || !data->IsObject()) return;
  if (*type->AsString() == "file") return ReadFileRecord(*data, parsed);
  const TJsonValue* query = data->Find("query");
  parsed.Outcome = LineOutcome::kPassedOver;
  if (*type->AsString() != "summary" || query == nullptr) return;
  std::optional<SearchQuery> read = ReadQuery(*query);
  parsed.Outcome = read ? LineOutcome::kProper : LineOutcome::kImproper;
  if (read) parsed.Own().Query = std::move(read);
}

void ReadPlainLine(std::string_view line, ParsedLine& parsed) {
  const std::optional<ChecksumLineParts> parts = SplitChecksumLine(line);
  parsed.Outcome = LineOutcome::kImproper;
  if (!parts) return;
  parsed.Name = parts->Name;
  if (parts->Escaped) {
    std::optional<std::string> unescaped = UnescapeName(parts->Name);
    if (!unescaped) return;
    parsed.Name = parsed.Own().Name = std::move(*unescaped);
  }
  parsed.First = ExpectedDigest{parts->Algo, parts->Hex};
  // A digest written in upper case is kept in lower case.
  if (parts->Hex.find_first_of("ABCDEF") != std::string_view::npos)
    parsed.First.Hex = parsed.Own().Hex[0] = *DigestHex(parts->Algo, parts->Hex);
  parsed.HasFirst = true;
  parsed.IsFile = true;
  parsed.Outcome = LineOutcome::kProper;
}

ParsedLine ReadLine(std::string_view line) {
  ParsedLine parsed;
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (!line.empty() && line.front() == '#') return parsed;
  if (!line.empty() && line.front() == '{')
    ReadJsonLine(line, parsed);
  else
    ReadPlainLine(line, parsed);
  if (parsed.IsFile) parsed.NameHash = std::hash<std::string_view>{}(parsed.Name);
  return parsed;
}

// The text cut at line ends into pieces of about kPieceBytes, each read by
// one thread into lines of its own: nothing is allocated or touched per line
// before the threads start.
constexpr std::size_t kPieceBytes = 128 * 1024;

std::vector<std::string_view> Pieces(std::string_view text) {
  std::vector<std::string_view> pieces;
  while (!text.empty()) {
    const std::size_t lineEnd = text.size() <= kPieceBytes ? std::string_view::npos
                                                            : text.find('\n', kPieceBytes);
    const std::size_t end = lineEnd == std::string_view::npos ? text.size() : lineEnd + 1;
    pieces.push_back(text.substr(0, end));
    text.remove_prefix(end);
  }
  return pieces;
}

// The lines of one piece, and beside them their names' hashes (0 for a line
// that names no file), which every thread looks through.
struct PieceLines {
  std::vector<ParsedLine> Lines;
  std::vector<std::size_t> Hashes;
};

PieceLines ReadPiece(std::string_view piece) {
  PieceLines read;
  const auto count = static_cast<std::size_t>(std::count(piece.begin(), piece.end(), '\n')) + 1;
  read.Lines.reserve(count);
  read.Hashes.reserve(count);
  while (!piece.empty()) {
    const std::size_t end = piece.find('\n');
    read.Lines.push_back(ReadLine(piece.substr(0, end)));
    read.Hashes.push_back(read.Lines.back().IsFile ? read.Lines.back().NameHash : 0);
    piece.remove_prefix(end == std::string_view::npos ? piece.size() : end + 1);
  }
  return read;
}

// Every line of the pieces, numbered across them.
class AllLines {
 public:
  explicit AllLines(std::vector<PieceLines>& pieces) : pieces_(pieces) {
    first_.push_back(0);
    for (const auto& piece : pieces_) first_.push_back(first_.back() + piece.Lines.size());
  }
  std::size_t Count() const { return first_.back(); }
  std::size_t PieceCount() const { return pieces_.size(); }
  std::size_t FirstOf(std::size_t piece) const { return first_[piece]; }
  std::vector<ParsedLine>& Piece(std::size_t piece) { return pieces_[piece].Lines; }
  const std::vector<std::size_t>& Hashes(std::size_t piece) const { return pieces_[piece].Hashes; }

 private:
  std::vector<PieceLines>& pieces_;
  std::vector<std::size_t> first_;
};

constexpr std::size_t kNoLine = static_cast<std::size_t>(-1);
// The fewest lines whose names one thread looks after.
constexpr std::size_t kLinesPerShare = 8192;

// A name's entry in the table of first lines: open addressing, the hash
// beside the line number.
struct FirstLineSlot {
  std::size_t Hash;
  std::size_t Line;
  std::string_view Name;
};

// The first lines of the names one thread looks after, in its own part of
// the table (slots, which it fills first).
void FirstLinesOfShare(AllLines& lines, std::size_t share, std::size_t shares,
                       std::span<FirstLineSlot> slots, std::vector<std::size_t>& firstLine) {
  std::uninitialized_fill(slots.begin(), slots.end(), FirstLineSlot{0, kNoLine, {}});
  const std::size_t mask = slots.size() - 1;
  for (std::size_t p = 0; p < lines.PieceCount(); ++p) {
    const std::vector<ParsedLine>& piece = lines.Piece(p);
    const std::vector<std::size_t>& hashes = lines.Hashes(p);
    for (std::size_t k = 0; k < piece.size(); ++k) {
      if (hashes[k] % shares != share) continue;
      const ParsedLine& line = piece[k];
      if (!line.IsFile) continue;
      for (std::size_t i = (line.NameHash / shares) & mask;; i = (i + 1) & mask) {
        FirstLineSlot& slot = slots[i];
        if (slot.Line == kNoLine) {
          slot = FirstLineSlot{line.NameHash, lines.FirstOf(p) + k, line.Name};
          break;
        }
        if (slot.Hash != line.NameHash || slot.Name != line.Name) continue;
        firstLine[lines.FirstOf(p) + k] = slot.Line;
        break;
      }
    }
  }
}

// For every file line that repeats a name, the number of the first line
// with it (kNoLine for the others: a name's first line, a line that names no
// file). Only repeats are written, so that threads seldom write into the
// same cache line. The names are shared out among the threads by their
// hashes, each with its own part of one table, so that no two threads touch
// the same entry; the table is made once, and filled by the threads, since
// threads that map memory of their own side by side wait for each other in
// the kernel.
std::vector<std::size_t> FirstLinesOfNames(AllLines& lines, unsigned threads) {
  std::vector<std::size_t> firstLine(lines.Count(), kNoLine);
  // A short list is not worth waking threads for.
  const std::size_t shares = std::clamp<std::size_t>(lines.Count() / kLinesPerShare, 1,
                                                     std::max(threads, 1u));
  std::size_t perShare = 16;
  while (perShare < 2 * lines.Count() / shares + 16) perShare *= 2;
  std::allocator<FirstLineSlot> allocator;
  const std::unique_ptr<FirstLineSlot, std::function<void(FirstLineSlot*)>> table(
      allocator.allocate(perShare * shares),
      [&](FirstLineSlot* p) { allocator.deallocate(p, perShare * shares); });
  ForEachChunk(shares, threads, 1, [&](std::size_t share, std::size_t) {
    FirstLinesOfShare(lines, share, shares,
                      std::span<FirstLineSlot>(table.get() + share * perShare, perShare),
                      firstLine);
  });
  return firstLine;
}

// Moves what the line owns into the list's storage, where it stays put, and
// points the line's views there.
void KeepOwned(ParsedLine& line, ChecksumList::Storage& held) {
  if (!line.Owned) return;
  OwnedParts& owned = *line.Owned;
  if (line.Name.data() == owned.Name.data())
    line.Name = held.Texts.emplace_back(std::move(owned.Name));
  if (line.HasFirst && line.First.Hex.data() == owned.Hex[0].data())
    line.First.Hex = held.Texts.emplace_back(std::move(owned.Hex[0]));
  for (std::size_t k = 0; k < owned.Digests.size(); ++k)
    owned.Digests[k].Hex = held.Texts.emplace_back(std::move(owned.Hex[k]));
}

// The items in the order of their first lines, with the counts of the
// lines; gives every file line's item, and in start where each item's
// digests go (its end is the next one's start).
std::vector<std::size_t> NumberItems(AllLines& lines, const std::vector<std::size_t>& firstLine,
                                     ChecksumList& list, std::vector<std::size_t>& start) {
  std::vector<std::size_t> itemOf(lines.Count(), kNoLine);
  start.assign(1, 0);
  start.reserve(lines.Count() + 1);
  list.Items.reserve(lines.Count());
  for (std::size_t p = 0; p < lines.PieceCount(); ++p) {
    std::vector<ParsedLine>& piece = lines.Piece(p);
    for (std::size_t k = 0; k < piece.size(); ++k) {
      ParsedLine& line = piece[k];
      if (line.Outcome == LineOutcome::kImproper) ++list.ImproperLines;
      if (line.Outcome != LineOutcome::kProper) continue;
      ++list.ProperLines;
      if (line.Owned && line.Owned->Query) list.Query = std::move(line.Owned->Query);
      if (!line.IsFile) continue;
      KeepOwned(line, *list.Held);
      const std::size_t number = lines.FirstOf(p) + k;
      if (firstLine[number] == kNoLine) {
        list.Items.push_back(CheckItem{line.Name, {}});
        start.push_back(0);
        itemOf[number] = list.Items.size() - 1;
      } else {
        itemOf[number] = itemOf[firstLine[number]];
      }
      start[itemOf[number] + 1] += line.Digests().size();
    }
  }
  for (std::size_t i = 1; i < start.size(); ++i) start[i] += start[i - 1];
  return itemOf;
}

// Every line's digests laid out item after item in the list's storage, each
// item's in the order of its lines.
void LayOutDigests(AllLines& lines, const std::vector<std::size_t>& itemOf,
                   const std::vector<std::size_t>& start, ChecksumList& list) {
  std::vector<ExpectedDigest>& digests = list.Held->Digests;
  digests.resize(start.back());
  std::vector<std::size_t> next(start.begin(), start.end() - 1);
  for (std::size_t p = 0; p < lines.PieceCount(); ++p) {
    const std::vector<ParsedLine>& piece = lines.Piece(p);
    for (std::size_t k = 0; k < piece.size(); ++k) {
      const std::size_t item = itemOf[lines.FirstOf(p) + k];
      if (item == kNoLine) continue;
      for (const ExpectedDigest& digest : piece[k].Digests()) digests[next[item]++] = digest;
    }
  }
  for (std::size_t item = 0; item < list.Items.size(); ++item)
    list.Items[item].Expected = std::span<const ExpectedDigest>(digests.data() + start[item],
                                                                start[item + 1] - start[item]);
}

}  // namespace

ChecksumList ReadChecksumList(ChecksumText text, unsigned threads) {
  ChecksumList list;
  list.Held->Text = std::move(text);
  const std::vector<std::string_view> pieces = Pieces(list.Held->Text.Bytes());
  std::vector<PieceLines> parsed(pieces.size());
  ForEachChunk(pieces.size(), threads, 1, [&](std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) parsed[i] = ReadPiece(pieces[i]);
  });
  AllLines lines(parsed);
  std::vector<std::size_t> start;
  const std::vector<std::size_t> itemOf = NumberItems(lines, FirstLinesOfNames(lines, threads),
                                                      list, start);
  LayOutDigests(lines, itemOf, start, list);
  // Letting the lines go is work too (each free of a line that owns
  // something), done on the threads as well.
  ForEachChunk(parsed.size(), threads, 1, [&](std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) PieceLines().Lines.swap(parsed[i].Lines);
  });
  return list;
}

}  // namespace checksums
