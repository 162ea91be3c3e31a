/*
 * Writes and reads checksum lines in the GNU and BSD formats, with one table tying each algorithm
 * to its tag, JSON key and hex length. Reading goes in two steps: SplitChecksumLine cuts a line
 * into views without copying, and ParseChecksumLine turns these into owned strings, lowering the
 * hex and unescaping the name. The views hold only as long as the text of the line does. Writing
 * escapes a name and marks the line with a leading backslash, which the reader takes as the sign
 * to unescape.
 */
#include "checksums/checksum_line.h"

#include <array>


namespace checksums {

namespace {

struct AlgorithmInfo {
  Algorithm Algo;
  std::string_view Tag;
  std::string_view JsonKey;
  std::size_t HexLength;
};

// The rows must stay in the order of the Algorithm enumerators, because InfoOf uses the enum value
// as the index. The hex lengths must differ, since a GNU line's algorithm is found by length
// alone.
constexpr std::array<AlgorithmInfo, 4> kAlgorithms = {{
    {Algorithm::kCrc32, "CRC32", "crc32", 8},
    {Algorithm::kMd5, "MD5", "md5", 32},
    {Algorithm::kSha1, "SHA1", "sha1", 40},
    {Algorithm::kSha256, "SHA256", "sha256", 64},
}};

const AlgorithmInfo& InfoOf(Algorithm algorithm) {
  return kAlgorithms[static_cast<std::size_t>(algorithm)];
}

// Every byte's lower-case hex digit, 0 for a byte that is none: a checksum
// file of 100,000 lines has 6.4 million of them to look at.
constexpr std::array<char, 256> kHexDigits = [] {
  // The braces set every entry to 0, which can mark a non-digit because even the digit '0' is
  // stored as its character, not as the number zero.
  std::array<char, 256> digits{};
  for (char c = '0'; c <= '9'; ++c) digits[static_cast<unsigned char>(c)] = c;
  for (char c = 'a'; c <= 'f'; ++c) {
    digits[static_cast<unsigned char>(c)] = c;
    digits[static_cast<unsigned char>(c - 'a' + 'A')] = c;
  }
  return digits;
}();

bool IsHex(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text)
    if (kHexDigits[static_cast<unsigned char>(c)] == 0) return false;
  return true;
}

// The hex in lower case, none when it is not hex digits alone.
std::optional<std::string> LowerHex(std::string_view hex) {
  if (!IsHex(hex)) return std::nullopt;
  std::string out(hex);
  for (char& c : out) c = kHexDigits[static_cast<unsigned char>(c)];
  return out;
}

// The parts of a line whose name is between "(" and the last ") = ".
std::optional<ChecksumLineParts> SplitBsdLine(std::string_view line, bool escaped) {
  std::size_t tagEnd = 0;
  while (tagEnd < line.size() && line[tagEnd] != ' ' && line[tagEnd] != '(') ++tagEnd;
  const std::string_view tag = line.substr(0, tagEnd);
  std::size_t open = tagEnd;
  while (open < line.size() && line[open] == ' ') ++open;
  // Searching from the end lets a name hold the separator itself: in "SHA1 (f(1) = 2) = <hex>" the
  // name is "f(1) = 2".
  const std::size_t close = line.rfind(") = ");
  if (open >= line.size() || line[open] != '(' || close == std::string_view::npos || close <= open)
    return std::nullopt;
  for (const AlgorithmInfo& info : kAlgorithms) {
    if (info.Tag != tag) continue;
    // The separator is four characters long, and the rest of the line must be the hex exactly, so
    // trailing text makes the length check fail.
    const std::string_view hex = line.substr(close + 4);
    if (hex.size() != info.HexLength || !IsHex(hex)) return std::nullopt;
    return ChecksumLineParts{info.Algo, hex, line.substr(open + 1, close - open - 1), escaped};
  }
  return std::nullopt;
}

}  // namespace

std::string_view TagOf(Algorithm algorithm) { return InfoOf(algorithm).Tag; }
std::string_view JsonKeyOf(Algorithm algorithm) { return InfoOf(algorithm).JsonKey; }
std::size_t HexLengthOf(Algorithm algorithm) { return InfoOf(algorithm).HexLength; }

std::optional<std::string> DigestHex(Algorithm algorithm, std::string_view hex) {
  if (hex.size() != HexLengthOf(algorithm)) return std::nullopt;
  return LowerHex(hex);
}

bool NeedsEscape(std::string_view name) {
  return name.find_first_of("\\\n") != std::string_view::npos;
}

std::string EscapeName(std::string_view name) {
  std::string out;
  out.reserve(name.size() + 8);
  for (const char c : name) {
    if (c == '\\')
      out += "\\\\";
    else if (c == '\n')
      out += "\\n";
    else
      out += c;
  }
  return out;
}

std::string NameForVerdict(std::string_view name) {
  return name.find('\n') != std::string_view::npos ? "\\" + EscapeName(name) : std::string(name);
}

std::string GnuLine(std::string_view hex, std::string_view name) {
  const bool escape = NeedsEscape(name);
  std::string line = escape ? "\\" : "";
  line += hex;
  line += "  ";
  line += escape ? EscapeName(name) : std::string(name);
  line += '\n';
  return line;
}

std::string BsdLine(Algorithm algorithm, std::string_view hex, std::string_view name) {
  const bool escape = NeedsEscape(name);
  std::string line = escape ? "\\" : "";
  line += TagOf(algorithm);
  line += " (";
  line += escape ? EscapeName(name) : std::string(name);
  line += ") = ";
  line += hex;
  line += '\n';
  return line;
}

std::optional<std::string> UnescapeName(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (name[i] != '\\') {
      out += name[i];
      continue;
    }
    // Steps onto the character after the backslash; a backslash at the very end has none, and the
    // name is refused.
    if (++i >= name.size()) return std::nullopt;
    switch (name[i]) {
      case '\\': out += '\\'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      default: return std::nullopt;
    }
  }
  return out;
}

std::optional<ChecksumLineParts> SplitChecksumLine(std::string_view line) {
  // The CR goes first, or it would count as part of a GNU name or of a BSD line's hex.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  // The mark has to come off before the format is told, since a backslash is no hex digit and
  // would hide a GNU line.
  const bool escaped = !line.empty() && line.front() == '\\';
  if (escaped) line.remove_prefix(1);
  // A GNU line begins with hex digits and a blank; anything else may be a tag.
  const std::size_t blank = line.find(' ');
  const bool gnu = blank != std::string_view::npos && IsHex(line.substr(0, blank)) &&
                   blank + 1 < line.size() && (line[blank + 1] == ' ' || line[blank + 1] == '*');
  std::optional<ChecksumLineParts> parts;
  if (!gnu) {
    parts = SplitBsdLine(line, escaped);
  } else {
    // Hex of a length no algorithm has, such as six digits, leaves parts empty, and the line is
    // refused below.
    for (const AlgorithmInfo& info : kAlgorithms)
      if (info.HexLength == blank)
        parts = ChecksumLineParts{info.Algo, line.substr(0, blank), line.substr(blank + 2),
                                  escaped};
  }
  if (!parts || parts->Name.empty()) return std::nullopt;
  return parts;
}

std::optional<ChecksumEntry> ParseChecksumLine(std::string_view line) {
  const std::optional<ChecksumLineParts> parts = SplitChecksumLine(line);
  if (!parts) return std::nullopt;
  std::optional<std::string> name =
      parts->Escaped ? UnescapeName(parts->Name) : std::string(parts->Name);
  if (!name) return std::nullopt;
  // SplitChecksumLine has already checked that the hex is digits alone, so LowerHex gives a value
  // here.
  return ChecksumEntry{parts->Algo, *LowerHex(parts->Hex), std::move(*name)};
}

}  // namespace checksums
