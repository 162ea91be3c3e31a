/*
 * Turns a file's computed digests into checksum lines. SumsColumns narrows a listing's columns to
 * the digest switches, and SumsLines goes through the algorithms in a fixed order and joins a line
 * for each digest that is both asked for and present.
 */
#include "report/sums_listing.h"

#include "checksums/checksum_line.h"
#include "checksums/verify.h"
#include "text/terminal_safe.h"

namespace {

using checksums::Algorithm;

bool Asked(const TDisplayParams& c, Algorithm algorithm) {
  switch (algorithm) {
    case Algorithm::kCrc32: return c.CalcCrc32;
    case Algorithm::kMd5: return c.CalcMd5;
    case Algorithm::kSha1: return c.CalcSha1;
    case Algorithm::kSha256: return c.CalcSha2;
  }
  return false;
}

}  // namespace

TDisplayParams SumsColumns(const TDisplayParams& Columns) {
  // Starts from the defaults, so a column that is no digest never carries over.
  TDisplayParams digests;
  digests.CalcCrc32 = Columns.CalcCrc32;
  digests.CalcMd5 = Columns.CalcMd5;
  digests.CalcSha1 = Columns.CalcSha1;
  digests.CalcSha2 = Columns.CalcSha2;
  return digests;
}

std::string SumsLines(const TFileExtInfo& Info, const records::FileRecord& Record,
                      const TDisplayParams& Columns, TListingFormat Format, bool TerminalSafe) {
  std::string lines;
  for (const Algorithm algorithm :
       {Algorithm::kMd5, Algorithm::kSha1, Algorithm::kSha256, Algorithm::kCrc32}) {
    if (!Asked(Columns, algorithm)) continue;
    const std::string hex = checksums::ComputedHex(Record.Digests, algorithm);
    if (hex.empty()) continue;
    std::string line = Format == lfGnuSums ? checksums::GnuLine(hex, Info.FileName)
                                           : checksums::BsdLine(algorithm, hex, Info.FileName);
    // The last byte, the line break, is cut off first and put back after, so that TerminalSafeText
    // never sees it.
    if (TerminalSafe) line = TerminalSafeText(line.substr(0, line.size() - 1)) + '\n';
    lines += line;
  }
  return lines;
}
