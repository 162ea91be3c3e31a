#pragma once
// The --path-check report: each piece's line with its coloured states.
#include <vector>

#include "cli/app_params.h"
#include "pathenv/path_check.h"

// One line per piece: the number with -n (as -ld numbers), the piece, the
// list separator and the issues, coloured on a terminal (ok green, warnings
// yellow, errors red). With --json one "path_piece" line per piece (index,
// piece, ok, and states, each with its state code, level and message); with
// -0 the pieces alone, as -ld writes them.
void WritePathCheck(const std::vector<TPathPieceCheck>& checks, const TAppParams& p);
