#include "console/output_routing.h"

#include "platform/console.h"
#include "platform/process.h"

TColorMode ResolveAutoColorMode(TColorMode colors) {
  if (colors != TColorMode::Auto) return colors;
  if (!platform::GetEnvVar("NO_COLOR").empty() || platform::GetEnvVar("TERM") == "dumb")
    return TColorMode::Never;
  return TColorMode::Auto;
}

void RouteOutput(TStdOutContent content, TColorMode colors) {
  SetStdOutContent(content);
  const bool toStdOut = content == TStdOutContent::Everything;
  colors = ResolveAutoColorMode(colors);
  // The console module knows only standard output: texts sent to standard
  // error get colours only when asked for outright.
  if (colors == TColorMode::Auto && !toStdOut) colors = TColorMode::Never;
  SetColorMode(colors);
  SetOutsideTextEscaping(toStdOut ? StdOutIsTerminal() : platform::StdErrIsTerminal());
}
