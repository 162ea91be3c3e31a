#pragma once
// The --path-check report: each piece's line with its coloured states.
#include <vector>

#include "cli/app_params.h"
#include "pathenv/path_check.h"
#include "pathenv/path_shadowing.h"
#include "support/json_writer.h"

namespace report {

// A state as a JSON object: state (its code), severity and message.
void WriteJsonState(TJsonWriter& w, const pathenv::PathIssue& issue);

// One line per piece: the number with -n (as -ld numbers), the piece, the
// list separator and the states, coloured on a terminal by severity (ok
// green, warnings yellow, unsafe and broken red, notes plain). With --json
// one "path_piece" line per piece (index, piece, ok when every state is ok,
// the gravest severity, and states, each with its state code, level,
// severity and message); with -0 the pieces alone, as -ld writes them.
void WritePathCheck(const std::vector<pathenv::PathPieceCheck>& checks, const TAppParams& p);

// The shadowing audit after the pieces: "PATH shadows SHADOWED" per finding,
// red when unsafe, yellow for a warning; with --json one "shadow" line each
// (piece, path, shadowed_piece, shadowed, severity, message); nothing with -0.
// What is wrong with the stored PATH values themselves (Windows' system and
// user PATH), after the pieces: one yellow line each; with --json one
// "path_value" line each (state, severity, message); nothing with -0.
void WritePathValueIssues(const std::vector<pathenv::PathIssue>& issues, const TAppParams& p);

void WriteShadowFindings(const std::vector<pathenv::ShadowFinding>& findings,
                         const TAppParams& p);

}  // namespace report
