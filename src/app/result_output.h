#pragma once
// The end of a search run: the shown files with their colours and version
// blocks, the summary and the numbered error list.
#include <cstdint>

#include "app/app_params.h"
#include "app/file_results.h"
#include "console/console.h"
#include "support/simple_logger.h"

struct TShownTotals {
  std::int64_t FileCount = 0;
  std::int64_t TotalSize = 0;  // of the shown files whose size is known
};

// Writes one line (and, with -vi, the version block) for every entry from
// the 1-based position FirstShown on, numbered from 1.
TShownTotals WriteFileList(const TFileInfoArray& Files, std::int64_t FirstShown,
                           std::int32_t SizeWidth, const TAppParams& Params,
                           TConsoleColors ErrorColors, TVXSimpleLogger& Logger);

// "Files:", "Total size:" and "Elapsed time:" (the global timer stops here).
void WriteSummary(const TShownTotals& Totals);

// "Errors: N" in the error colours, then every logged error, numbered.
void WriteErrorList(const TVXSimpleLogger& Logger, TConsoleColors ErrorColors);
