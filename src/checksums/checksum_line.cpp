#include "checksums/checksum_line.h"

#include <array>

#include "text/ascii.h"

namespace checksums {

namespace {

struct AlgorithmInfo {
  Algorithm Algo;
  std::string_view Tag;
  std::string_view JsonKey;
  std::size_t HexLength;
};

constexpr std::array<AlgorithmInfo, 4> kAlgorithms = {{
    {Algorithm::kCrc32, "CRC32", "crc32", 8},
    {Algorithm::kMd5, "MD5", "md5", 32},
    {Algorithm::kSha1, "SHA1", "sha1", 40},
    {Algorithm::kSha256, "SHA256", "sha256", 64},
}};

const AlgorithmInfo& InfoOf(Algorithm algorithm) {
  return kAlgorithms[static_cast<std::size_t>(algorithm)];
}

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The hex in lower case, none when it is not hex digits alone.
std::optional<std::string> LowerHex(std::string_view hex) {
  if (hex.empty()) return std::nullopt;
  std::string out(hex);
  for (char& c : out) {
    if (!IsHexDigit(c)) return std::nullopt;
    c = AsciiLower(c);
  }
  return out;
}

// An escaped name read back; none for a backslash that escapes nothing
// known. A CR escape ("\r") is read too: newer tools write one.
std::optional<std::string> UnescapeName(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (name[i] != '\\') {
      out += name[i];
      continue;
    }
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

std::optional<ChecksumEntry> Entry(Algorithm algorithm, std::string_view hex,
                                   std::string_view name, bool escaped) {
  if (name.empty()) return std::nullopt;
  std::optional<std::string> lower = DigestHex(algorithm, hex);
  if (!lower) return std::nullopt;
  std::optional<std::string> plain = escaped ? UnescapeName(name) : std::string(name);
  if (!plain) return std::nullopt;
  return ChecksumEntry{algorithm, std::move(*lower), std::move(*plain)};
}

std::optional<ChecksumEntry> ParseBsdLine(std::string_view line, bool escaped) {
  std::size_t tagEnd = 0;
  while (tagEnd < line.size() && line[tagEnd] != ' ' && line[tagEnd] != '(') ++tagEnd;
  const std::string_view tag = line.substr(0, tagEnd);
  std::size_t open = tagEnd;
  while (open < line.size() && line[open] == ' ') ++open;
  const std::size_t close = line.rfind(") = ");
  if (open >= line.size() || line[open] != '(' || close == std::string_view::npos || close <= open)
    return std::nullopt;
  for (const AlgorithmInfo& info : kAlgorithms) {
    if (info.Tag != tag) continue;
    return Entry(info.Algo, line.substr(close + 4), line.substr(open + 1, close - open - 1),
                 escaped);
  }
  return std::nullopt;
}

std::optional<ChecksumEntry> ParseGnuLine(std::string_view line, bool escaped) {
  const std::size_t hexEnd = line.find(' ');
  if (hexEnd == std::string_view::npos || hexEnd + 2 > line.size()) return std::nullopt;
  if (line[hexEnd + 1] != ' ' && line[hexEnd + 1] != '*') return std::nullopt;
  const std::string_view hex = line.substr(0, hexEnd);
  for (const AlgorithmInfo& info : kAlgorithms)
    if (info.HexLength == hex.size()) return Entry(info.Algo, hex, line.substr(hexEnd + 2), escaped);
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

std::optional<ChecksumEntry> ParseChecksumLine(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  const bool escaped = !line.empty() && line.front() == '\\';
  if (escaped) line.remove_prefix(1);
  if (line.empty()) return std::nullopt;
  // A GNU line begins with hex digits and a blank; anything else may be a tag.
  const std::size_t blank = line.find(' ');
  const bool gnu = blank != std::string_view::npos && LowerHex(line.substr(0, blank)).has_value() &&
                   blank + 1 < line.size() && (line[blank + 1] == ' ' || line[blank + 1] == '*');
  return gnu ? ParseGnuLine(line, escaped) : ParseBsdLine(line, escaped);
}

}  // namespace checksums
