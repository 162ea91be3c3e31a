#include "console/console.h"

#include <utility>

#include "console/output.h"
#include "platform/console.h"
#include "support/strings.h"
#include "text/utf8.h"

namespace {

struct TConsoleState {
  bool Available = false;
  std::uint16_t DefaultAttr = 0x07;
  std::uint16_t CurrentAttr = 0x07;
  std::uint32_t StartCodePage = 0;
  std::uint32_t CurrentCodePage = 0;

  // How colour changes reach the screen.
  bool OutOfBand = false;
  std::function<void(std::uint16_t)> OutOfBandHook;  // tests
  // In band: the attribute shown after all bytes written so far, and the
  // one shown before the trailing, not yet followed by text, sequences.
  std::uint16_t ShownAttr = 0x07;
  std::uint16_t RunBaseAttr = 0x07;

  std::function<std::uint32_t()> GetCodePage;
  std::function<bool(std::uint32_t)> SetCodePage;
  std::uint32_t SavedStartCodePage = 0;  // the real values while the calls are simulated
  std::uint32_t SavedCurrentCodePage = 0;

  platform::TStdOutConsoleInfo Start;
  bool EscapeOutsideText = false;
};

void UseRealConsole(TConsoleState& s) {
  s.Available = s.Start.IsConsole;
  s.DefaultAttr = s.CurrentAttr = s.ShownAttr = s.RunBaseAttr = s.Start.Attributes;
  s.OutOfBand = platform::TextAttributeIsOutOfBand();
  s.OutOfBandHook = {};
}

TConsoleState MakeStartState() {
  TConsoleState s;
  s.Start = platform::QueryStdOutConsole();
  UseRealConsole(s);
  s.EscapeOutsideText = s.Start.IsConsole;
  s.StartCodePage = platform::QueryConsoleOutputCodePage();
  return s;
}

TConsoleState& State() {
  static TConsoleState state = MakeStartState();
  return state;
}

// The console's state is read when the program starts, before any output.
const bool startStateRead = (State(), true);

std::uint32_t GetCodePage() {
  const TConsoleState& s = State();
  return s.GetCodePage ? s.GetCodePage() : platform::QueryConsoleOutputCodePage();
}

bool SetCodePage(std::uint32_t codePage) {
  const TConsoleState& s = State();
  return s.SetCodePage ? s.SetCodePage(codePage) : platform::ChangeConsoleOutputCodePage(codePage);
}

// Shows text written from now on in the colours of attr.
void ApplyAttribute(std::uint16_t attr) {
  TConsoleState& s = State();
  TOutputStream& out = Output();
  if (s.OutOfBand) {
    out.Flush();  // the text before the change keeps its colours
    if (s.OutOfBandHook)
      s.OutOfBandHook(attr);
    else
      platform::SetStdOutTextAttribute(attr);
    return;
  }
  // Sequences with no text after them replace each other, so only the last
  // one counts; none at all is needed when it brings back what was shown.
  if (!out.EndsWithControl()) s.RunBaseAttr = s.ShownAttr;
  if ((attr & 0xFF) == (s.RunBaseAttr & 0xFF))
    out.DropTrailingControls();
  else
    out.WriteControl(platform::AnsiAttributeSequence(attr, s.DefaultAttr));
  s.ShownAttr = attr;
}

struct TColorName {
  std::string_view Name;
  std::uint8_t Color;
};

constexpr TColorName kColorNames[] = {
    {"RED", ConColor::Red},
    {"LIGHTRED", ConColor::Red},
    {"DARKRED", ConColor::DarkRed},
    {"GREEN", ConColor::Green},
    {"LIGHTGREEN", ConColor::Green},
    {"DARKGREEN", ConColor::DarkGreen},
    {"BLUE", ConColor::Blue},
    {"LIGHTBLUE", ConColor::Blue},
    {"DARKBLUE", ConColor::DarkBlue},
    {"BLACK", ConColor::Black},
    {"DARKBLACK", ConColor::Black},
    {"WHITE", ConColor::White},
    {"LIGHTWHITE", ConColor::White},
    {"GRAY", ConColor::Gray},
    {"LIGHTGRAY", ConColor::Gray},
    {"DARKWHITE", ConColor::Gray},
    {"DARKGRAY", ConColor::DarkGray},
    {"LIGHTBLACK", ConColor::DarkGray},
    {"CYAN", ConColor::Cyan},
    {"LIGHTCYAN", ConColor::Cyan},
    {"DARKCYAN", ConColor::DarkCyan},
    {"MAGENTA", ConColor::Magenta},
    {"LIGHTMAGENTA", ConColor::Magenta},
    {"DARKMAGENTA", ConColor::DarkMagenta},
    {"YELLOW", ConColor::Yellow},
    {"LIGHTYELLOW", ConColor::Yellow},
    {"DARKYELLOW", ConColor::DarkYellow},
};

std::uint8_t ColorOfSpecName(std::string_view name) {
  std::string normal = RemoveAll(name, " BG");
  normal = RemoveAll(normal, " FG");
  normal = RemoveChars(normal, {'_', ' ', '-'});
  return ColorByName(UpperTrim(normal));
}

}  // namespace

bool ConsoleAvailable() { return State().Available; }
std::uint16_t DefaultTextAttr() { return State().DefaultAttr; }
std::uint16_t CurrentTextAttr() { return State().CurrentAttr; }
std::uint32_t StartOutputCodePage() { return State().StartCodePage; }
std::uint32_t CurrentOutputCodePage() { return State().CurrentCodePage; }

void SetTextColor(std::uint8_t color) {
  TConsoleState& s = State();
  if (color == NoColor || !s.Available) return;
  s.CurrentAttr = static_cast<std::uint16_t>((s.CurrentAttr & 0xF0) | (color & 0x0F));
  ApplyAttribute(s.CurrentAttr);
}

void SetBackgroundColor(std::uint8_t color) {
  TConsoleState& s = State();
  if (color == NoColor) return;
  s.CurrentAttr = static_cast<std::uint16_t>((s.CurrentAttr & 0x0F) | ((color << 4) & 0xF0));
  // Without a console the change has no visible effect.
  if (s.Available) ApplyAttribute(s.CurrentAttr);
}

void RestoreDefaultColors() {
  TConsoleState& s = State();
  if (!s.Available) return;
  s.CurrentAttr = s.DefaultAttr;
  ApplyAttribute(s.CurrentAttr);
}

void WriteColoredText(std::string_view text, std::uint8_t textColor, std::uint8_t bgColor) {
  if (textColor != NoColor) SetTextColor(textColor);
  if (bgColor != NoColor) SetBackgroundColor(bgColor);
  Output().Write(text);
  RestoreDefaultColors();
}

void WriteColoredText(std::string_view text, TConsoleColors colors) {
  WriteColoredText(text, colors.TextColor, colors.BgColor);
}

void WriteColoredTextLn(std::string_view text, std::uint8_t textColor, std::uint8_t bgColor) {
  WriteColoredText(text, textColor, bgColor);
  Output().WriteLn();
}

void WriteColoredTextLn(std::string_view text, TConsoleColors colors) {
  WriteColoredTextLn(text, colors.TextColor, colors.BgColor);
}

std::uint8_t ColorByName(std::string_view name) {
  for (const TColorName& entry : kColorNames)
    if (entry.Name == name) return entry.Color;
  return NoColor;
}

TConsoleColors ParseColorSpec(std::string_view spec) {
  std::string_view textName = spec;
  std::string_view bgName;
  if (const std::size_t comma = spec.find(','); comma != std::string_view::npos) {
    textName = spec.substr(0, comma);
    bgName = spec.substr(comma + 1);
  }
  return TConsoleColors{ColorOfSpecName(textName), ColorOfSpecName(bgName)};
}

void SetConsoleOutputCodePage(std::uint32_t codePage) {
  TConsoleState& s = State();
  if (codePage == s.CurrentCodePage) return;
  SetCodePage(codePage);
  s.CurrentCodePage = GetCodePage();
}

void SetOutputTextCodePage(std::uint32_t codePage) { Output().SetTextCodePage(codePage); }

bool RestoreConsoleOutputCodePage() {
  TConsoleState& s = State();
  if (GetCodePage() == s.StartCodePage) return true;
  if (!SetCodePage(s.StartCodePage)) return false;
  s.CurrentCodePage = GetCodePage();
  return s.CurrentCodePage == s.StartCodePage;
}

bool ContainsText(std::string_view text, std::string_view searchText) {
  if (searchText.empty()) return false;
  return Utf8ToUpper(text).find(Utf8ToUpper(searchText)) != std::string::npos;
}

void SetColorMode(TColorMode mode) {
  TConsoleState& s = State();
  Output().DropTrailingControls();
  UseRealConsole(s);
  if (mode == TColorMode::Never) {
    s.Available = false;
  } else if (mode == TColorMode::Always && !s.Start.IsConsole) {
    // SGR sequences in the stream, for the terminal's own colours.
    s.Available = true;
    s.OutOfBand = false;
    s.DefaultAttr = s.CurrentAttr = s.ShownAttr = s.RunBaseAttr = 0x07;
  }
}

bool StdOutIsTerminal() { return State().Start.IsConsole; }

bool OutsideTextNeedsEscaping() { return State().EscapeOutsideText; }

void SetOutsideTextEscaping(bool escape) { State().EscapeOutsideText = escape; }

void SimulateConsoleForTesting(bool available, std::uint16_t startAttr,
                               std::function<void(std::uint16_t)> outOfBand) {
  TConsoleState& s = State();
  Output().DropTrailingControls();
  s.Available = available;
  s.DefaultAttr = s.CurrentAttr = s.ShownAttr = s.RunBaseAttr = startAttr;
  s.OutOfBand = static_cast<bool>(outOfBand);
  s.OutOfBandHook = std::move(outOfBand);
}

void EndConsoleSimulation() {
  Output().DropTrailingControls();
  UseRealConsole(State());
}

void SimulateCodePageCallsForTesting(std::function<std::uint32_t()> get,
                                     std::function<bool(std::uint32_t)> set) {
  TConsoleState& s = State();
  if (!s.GetCodePage) {
    s.SavedStartCodePage = s.StartCodePage;
    s.SavedCurrentCodePage = s.CurrentCodePage;
  }
  s.GetCodePage = std::move(get);
  s.SetCodePage = std::move(set);
  if (s.GetCodePage) {
    s.StartCodePage = s.GetCodePage();
    s.CurrentCodePage = 0;
  } else {
    s.StartCodePage = s.SavedStartCodePage;
    s.CurrentCodePage = s.SavedCurrentCodePage;
  }
}
