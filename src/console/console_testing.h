#pragma once
// Helpers for tests that check what reaches standard output and standard
// error: a simulated console, readable colour sequences, and the platform's
// line breaks.
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

#include "console/console.h"
#include "console/output.h"
#include "platform/console.h"

// Colour pairs in test failure messages, as {text,background}.
inline void PrintTo(const TConsoleColors& colors, std::ostream* os) {
  *os << '{' << int(colors.TextColor) << ',' << int(colors.BgColor) << '}';
}

namespace console_testing {

// Standard output and standard error behave as one console (or as no
// console) while this lives; or, given a target, that one alone.
class ScopedConsole {
 public:
  explicit ScopedConsole(bool available = true, std::uint16_t startAttr = 0x07,
                         std::function<void(std::uint16_t)> outOfBand = {}) {
    SimulateConsoleForTesting(available, startAttr, std::move(outOfBand));
  }
  ScopedConsole(TOutputTarget target, bool available, std::uint16_t startAttr = 0x07) {
    SimulateConsoleForTesting(target, available, startAttr);
  }
  ~ScopedConsole() { EndConsoleSimulation(); }
  ScopedConsole(const ScopedConsole&) = delete;
  ScopedConsole& operator=(const ScopedConsole&) = delete;
};

// The bytes with each SGR sequence ESC [ ... m shown as {...}.
inline std::string Readable(std::string_view bytes) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\x1b' && i + 1 < bytes.size() && bytes[i + 1] == '[') {
      const std::size_t end = bytes.find('m', i + 2);
      if (end != std::string_view::npos) {
        out += '{';
        out.append(bytes.substr(i + 2, end - i - 2));
        out += '}';
        i = end;
        continue;
      }
    }
    out += bytes[i];
  }
  return out;
}

// Text written with CR LF as standard output receives it on this platform.
inline std::string Native(std::string_view crlfText) {
  const std::string_view lineBreak = platform::StdOutLineBreak();
  std::string out;
  for (std::size_t i = 0; i < crlfText.size(); ++i) {
    if (crlfText[i] == '\r' && i + 1 < crlfText.size() && crlfText[i + 1] == '\n') {
      out.append(lineBreak);
      ++i;
    } else {
      out += crlfText[i];
    }
  }
  return out;
}

}  // namespace console_testing
