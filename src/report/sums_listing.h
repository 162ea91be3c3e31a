#pragma once
// The listing as checksum lines (--sums): a found file's digests in the GNU
// or BSD form of checksums/checksum_line.h, lower-case hex.
#include <string>

#include "cli/app_enums.h"
#include "records/display_params.h"
#include "records/file_record.h"
#include "records/file_results.h"

// The digests of Columns alone: what a record of the --sums listing computes.
TDisplayParams SumsColumns(const TDisplayParams& Columns);

// The lines of one file for Format (lfGnuSums or lfBsdSums): with gnu the
// one digest asked for; with bsd one line per digest asked for, MD5, SHA1,
// SHA256, CRC32 in that order. A digest that could not be computed has no
// line (the record's errors say why); "" when none could. With TerminalSafe
// each line is made safe for a terminal (text/terminal_safe.h) after its
// name was escaped, its line break kept.
std::string SumsLines(const TFileExtInfo& Info, const records::FileRecord& Record,
                      const TDisplayParams& Columns, TListingFormat Format, bool TerminalSafe);
