#pragma once
// The --explain report: each name's search step by step and the answer.
#include <vector>

#include "cli/app_params.h"
#include "pathenv/explain.h"

namespace report {

// The text form, one block per name: the name, each place of the search
// (skipped with its reason, or the names asked there and what was found),
// then the file that runs (green) and the copies it shadows (dark grey), its
// links hop by hop, its script interpreter, its App Execution Alias, its
// version block and the shadowed copies' differing versions, and the
// shell's closing note; "not found" in red when nothing runs. Names are
// escaped on a terminal. With --json one "explain" line per name holding the
// same facts; with -0 the path of each file that runs.
void WriteExplanations(const std::vector<pathenv::Explanation>& explanations,
                       const TAppParams& p);

}  // namespace report
