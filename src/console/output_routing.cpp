/*
 * Sets what standard output carries, then gives each text stream its colour mode and its escaping.
 */
#include "console/output_routing.h"

#include "platform/process.h"

TColorMode ResolveAutoColorMode(TColorMode colors) {
  if (colors != TColorMode::Auto) return colors;
  if (!platform::GetEnvVar("NO_COLOR").empty() || platform::GetEnvVar("TERM") == "dumb")
    return TColorMode::Never;
  return TColorMode::Auto;
}

void RouteOutput(TStdOutContent content, TColorMode colors) {
  // Comes before the loop because it moves the streams' targets: under DataOnly, Output() is on
  // standard error, so the loop asks about that terminal.
  SetStdOutContent(content);
  colors = ResolveAutoColorMode(colors);
  const bool escapeInColour = colors == TColorMode::Always && content == TStdOutContent::Everything;
  for (TOutputStream* stream : {&Output(), &Messages()}) {
    SetColorMode(colors, *stream);
    const bool terminal =
        stream->Target() == TOutputTarget::StdOut ? StdOutIsTerminal() : StdErrIsTerminal();
    SetOutsideTextEscaping(terminal || escapeInColour, *stream);
  }
}
