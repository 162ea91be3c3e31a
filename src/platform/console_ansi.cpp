// The in-band form of a colour change, shared by both targets: terminals on
// Linux, and tests that read colour changes out of the byte stream.
#include "platform/console.h"

namespace platform {

namespace {

// SGR foreground code of each console colour number.
constexpr int kForeground[16] = {30, 34, 32, 36, 31, 35, 33, 37, 90, 94, 92, 96, 91, 95, 93, 97};

}  // namespace

std::string AnsiAttributeSequence(std::uint16_t attribute, std::uint16_t startAttribute) {
  const unsigned attr = attribute & 0xFFu;
  const unsigned start = startAttribute & 0xFFu;
  if (attr == start) return "\x1b[0m";
  const unsigned text = attr & 0x0Fu;
  const unsigned back = attr >> 4;
  // A colour the terminal started with is its own default, which need not be
  // the nominal gray on black.
  const int textCode = text == (start & 0x0Fu) ? 39 : kForeground[text];
  const int backCode = back == (start >> 4) ? 49 : kForeground[back] + 10;
  return "\x1b[" + std::to_string(textCode) + ';' + std::to_string(backCode) + 'm';
}

}  // namespace platform
