#pragma once
// The options whose values have rules of their own, each applied to the
// parameters as its row in the option table says (cli/option_row.h). Every
// one returns the message of a bad value in Applied::Error, exactly as the
// user sees it.
#include "cli/option_row.h"

namespace cli {

// -l: numbers, size, last write time, attributes and summary on.
Applied ApplyLongFormat(const GivenOption& given, TAppParams& params);
// -of: s|simple, l|long (as -l), f|full (every column and the summary).
Applied ApplyOutFormat(const GivenOption& given, TAppParams& params);
// -lm: the file-count limit.
Applied ApplyLimit(const GivenOption& given, TAppParams& params);
// -j: the thread count.
Applied ApplyJobs(const GivenOption& given, TAppParams& params);
// -sb: the column to sort by; no value sorts by name.
Applied ApplySortBy(const GivenOption& given, TAppParams& params);
// -sd: the sorting order; without a column to sort by it gives a hint.
Applied ApplySortDirection(const GivenOption& given, TAppParams& params);
// -husc: a 1|0 value, none meaning 1.
Applied ApplyHighlightCase(const GivenOption& given, TAppParams& params);
// -hn: no file type highlighted (the single types' options may follow).
Applied ApplyHighlightNone(const GivenOption& given, TAppParams& params);
// --var: the environment variable whose directories are searched.
Applied ApplyDirsVar(const GivenOption& given, TAppParams& params);
// --dir: the directories to search instead, every value in order.
Applied ApplyGivenDirs(const GivenOption& given, TAppParams& params);
// --depth: how deep below each directory to search.
Applied ApplyDepth(const GivenOption& given, TAppParams& params);
// --color: when to colour.
Applied ApplyColor(const GivenOption& given, TAppParams& params);
// --json: JSON Lines.
Applied ApplyJson(const GivenOption& given, TAppParams& params);
// -0: NUL-terminated names; an error after --json.
Applied ApplyPrint0(const GivenOption& given, TAppParams& params);
// --sums: gnu|bsd checksum lines; an error after --json or -0.
Applied ApplySums(const GivenOption& given, TAppParams& params);
// --check: the checksum files to verify, every value in order.
Applied ApplyCheck(const GivenOption& given, TAppParams& params);

}  // namespace cli
