#pragma once
// Where the program's texts go and how they look, decided in one place from
// the command line's choices: what standard output carries (everything, data
// only, nothing; console/output.h), and for each of the two text streams,
// Output() and Messages(), whether colours are written and whether outside
// text is escaped for a terminal.
#include "console/console.h"
#include "console/output.h"

// Applies content with SetStdOutContent, then for Output() (on standard
// output, or on standard error when content is not Everything) and for
// Messages() (on standard error) the colour mode and the escaping:
// - Colours: Auto means colours where the stream reaches a console or
//   terminal, and none anywhere when the environment variable NO_COLOR is
//   set and not empty or TERM is "dumb"; Always and Never are taken as they
//   are.
// - Outside text is escaped where the stream reaches a terminal, and under
//   Always when standard output carries everything (colours meant for
//   `less -R`, which shows control bytes as a terminal would). Beside
//   machine-readable data (--json, -0) the bytes stay exact.
void RouteOutput(TStdOutContent content, TColorMode colors);

// The colour mode that Auto stands for in the current environment: Never
// when NO_COLOR is set and not empty or TERM is "dumb", else Auto.
TColorMode ResolveAutoColorMode(TColorMode colors);
