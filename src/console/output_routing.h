#pragma once
// Where the program's texts go and how they look, decided in one place from
// the command line's choices: what standard output carries (everything, data
// only, nothing; console/output.h), whether colours are written, and whether
// outside text is escaped for a terminal.
#include "console/console.h"
#include "console/output.h"

// Applies content with SetStdOutContent, then the colour mode: Auto means
// colours only where the texts reach standard output on a console or
// terminal, and none when the environment variable NO_COLOR is set and not
// empty or TERM is "dumb"; Always and Never are taken as they are. Outside
// text in the texts is escaped when the stream they reach (standard output,
// or standard error when content is not Everything) is a terminal.
void RouteOutput(TStdOutContent content, TColorMode colors);

// The colour mode that Auto stands for in the current environment: Never
// when NO_COLOR is set and not empty or TERM is "dumb", else Auto.
TColorMode ResolveAutoColorMode(TColorMode colors);
