#pragma once
// The two plain checksum-line formats the checksum tools write and read:
//
//   GNU  "<hex>  <name>"          (md5sum, sha1sum, sha256sum; the algorithm
//                                  follows from the length of the hex)
//   BSD  "<TAG> (<name>) = <hex>" (sha256sum --tag, rhash --bsd)
//
// In both, a name holding a backslash or a line break is written escaped
// ("\\" and "\n") and the line then begins with a backslash, so that every
// name can be read back exactly. Hex is written in lower case and read in
// either.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace checksums {

enum class Algorithm : std::int32_t { kCrc32, kMd5, kSha1, kSha256 };

// "CRC32", "MD5", "SHA1", "SHA256": the BSD tag.
std::string_view TagOf(Algorithm algorithm);
// The key of a --json record: "crc32", "md5", "sha1", "sha256".
std::string_view JsonKeyOf(Algorithm algorithm);
// The digits of its hex: 8, 32, 40, 64.
std::size_t HexLengthOf(Algorithm algorithm);

// The hex in lower case when it is hex digits alone, as many as the
// algorithm's digest has; none otherwise.
std::optional<std::string> DigestHex(Algorithm algorithm, std::string_view hex);

// Whether a name must be escaped: it holds a backslash or a line break.
bool NeedsEscape(std::string_view name);
// The name with "\" written "\\" and a line break "\n".
std::string EscapeName(std::string_view name);
// The name as a verdict line of a check shows it ("<name>: OK"), as
// sha256sum -c does: escaped, and preceded by "\", when it holds a line
// break; as it is otherwise (a backslash alone keeps the line whole).
std::string NameForVerdict(std::string_view name);

// "<hex>  <name>\n" (with "\" in front when the name needs escaping).
std::string GnuLine(std::string_view hex, std::string_view name);
// "<TAG> (<name>) = <hex>\n" (likewise).
std::string BsdLine(Algorithm algorithm, std::string_view hex, std::string_view name);

// One checksum a line gives.
struct ChecksumEntry {
  Algorithm Algo = Algorithm::kSha256;
  std::string Hex;   // lower case
  std::string Name;  // unescaped
};

// The parts of one line in either format, as ParseChecksumLine finds them:
// views into the line, the hex as it stands (hex digits, as many as the
// algorithm's digest has) and the name as written (escaped when Escaped).
struct ChecksumLineParts {
  Algorithm Algo = Algorithm::kSha256;
  std::string_view Hex;
  std::string_view Name;  // never empty
  bool Escaped = false;   // the line began with "\"
};
std::optional<ChecksumLineParts> SplitChecksumLine(std::string_view line);

// An escaped name read back ("\\" a backslash, "\n" a line break, "\r" a
// CR, which newer tools write); none for a backslash that escapes nothing.
std::optional<std::string> UnescapeName(std::string_view name);

// The entry of one line in either format (without its line break; one CR at
// its end, from a file written on Windows, is dropped); none when the line is
// in neither. A GNU line has two characters between hex and name: a blank,
// then a blank (text mode) or "*" (binary mode, the same on these systems).
// A BSD tag may be followed by blanks before "(" (rhash pads them), and the
// name ends at the last ") = ". Tags: CRC32, MD5, SHA1, SHA256, with the hex
// length that fits them. An escaped line's name must unescape.
std::optional<ChecksumEntry> ParseChecksumLine(std::string_view line);

}  // namespace checksums
