#pragma once
// A listing that is written while the search goes on: found files come in
// one at a time, in listing order, and leave in batches, each batch's status
// and records computed on the pool and written in order. A batch leaves as
// soon as it fills or its oldest file has waited a moment, so a reader sees
// lines early and memory holds one batch.
#include <cstddef>
#include <cstdint>
#include <string>

#include "cli/app_params.h"
#include "console/console.h"
#include "records/file_results.h"
#include "report/result_output.h"
#include "support/simple_logger.h"

namespace app {

class ListingStream {
 public:
  ListingStream(const TAppParams& params, TConsoleColors errorColors, TVXSimpleLogger& logger);

  // The next found file. False once the listing was stopped (Ctrl-C).
  bool Add(const std::string& fileName);
  // Writes whatever is still pending. False when Ctrl-C stopped it.
  bool Finish();

  const report::ShownTotals& Totals() const { return writer_.Totals(); }

 private:
  // Writes the pending files; last: no more will come.
  bool WritePending(bool last);

  report::FileListWriter writer_;
  TFileInfoArray pending_;
  std::int64_t oldestPendingMs_ = 0;
  unsigned threads_;
  records::StatusNeed statusNeed_;
  bool stopped_ = false;
};

}  // namespace app
