/*
 * Tracks the colours and code page of the console behind each standard stream and turns colour
 * changes into console calls or into escape sequences within the written text. A single
 * TConsoleState, built on first use, holds two console sides and two colour states, one each for
 * Output() and Messages(). UseConsoleOf copies a side into a colour state at start, on a change of
 * colour mode and when a simulation begins or ends. The setters then update CurrentAttr and hand
 * it to ApplyAttribute, which picks the way to the screen. Code page calls pass through two
 * functions that tests can replace.
 */
#include "console/console.h"

#include <utility>

#include "console/output.h"
#include "platform/console.h"
#include "support/strings.h"
#include "text/utf8.h"

namespace {

// The console behind one standard stream: as found at program start, or as
// a test says it is.
struct TConsoleSide {
  platform::TStdOutConsoleInfo Start;  // as found at program start
  bool Simulated = false;
  platform::TStdOutConsoleInfo SimulatedStart;
  std::function<void(std::uint16_t)> SimulatedOutOfBand;  // empty: in band

  const platform::TStdOutConsoleInfo& Info() const { return Simulated ? SimulatedStart : Start; }
};

// How colour changes reach the screen through one stream.
struct TColorState {
  bool Available = false;
  std::uint16_t DefaultAttr = 0x07;
  std::uint16_t CurrentAttr = 0x07;
  bool OutOfBand = false;
  std::function<void(std::uint16_t)> OutOfBandHook;  // tests
  // In band: the attribute shown after all bytes written so far, and the
  // one shown before the trailing, not yet followed by text, sequences.
  std::uint16_t ShownAttr = 0x07;
  std::uint16_t RunBaseAttr = 0x07;
  // Taken from the consoles found at program start; UseConsoleOf leaves it alone, so neither a
  // colour mode nor a simulation changes it.
  bool EscapeOutsideText = false;
};

struct TConsoleState {
  TConsoleSide StdOut;
  TConsoleSide StdErr;
  TColorState Texts;     // Output()
  TColorState Messages;  // Messages()

  std::uint32_t StartCodePage = 0;
  std::uint32_t CurrentCodePage = 0;
  std::function<std::uint32_t()> GetCodePage;
  std::function<bool(std::uint32_t)> SetCodePage;
  std::uint32_t SavedStartCodePage = 0;  // the real values while the calls are simulated
  std::uint32_t SavedCurrentCodePage = 0;
};

const TConsoleSide* SideOf(const TConsoleState& s, TOutputTarget target) {
  switch (target) {
    case TOutputTarget::StdOut: return &s.StdOut;
    case TOutputTarget::StdErr: return &s.StdErr;
    case TOutputTarget::Discard: break;
  }
  return nullptr;
}

// The stream's colours as the console behind its target gives them.
void UseConsoleOf(TColorState& c, const TConsoleState& s, TOutputTarget target) {
  // Stands in for a target without a console side, such as Discard, so the lines below need no
  // null case.
  static const TConsoleSide kNone;
  const TConsoleSide* found = SideOf(s, target);
  const TConsoleSide& side = found != nullptr ? *found : kNone;
  c.Available = side.Info().IsConsole;
  // All four start out equal, so the first change is measured against the console's own colours,
  // and asking for those same colours writes no sequence.
  c.DefaultAttr = c.CurrentAttr = c.ShownAttr = c.RunBaseAttr = side.Info().Attributes;
  c.OutOfBand = side.Simulated ? static_cast<bool>(side.SimulatedOutOfBand)
                               : platform::TextAttributeIsOutOfBand();
  c.OutOfBandHook = side.Simulated ? side.SimulatedOutOfBand : nullptr;
}

// Hands its own s to UseConsoleOf instead of calling State(), which is still initialising its
// static at this point and must not be entered again. Both sides have to be queried before the
// colour states are derived from them.
TConsoleState MakeStartState() {
  TConsoleState s;
  s.StdOut.Start = platform::QueryStdOutConsole();
  s.StdErr.Start = platform::QueryStdErrConsole();
  // Output() starts on standard output, Messages() on standard error.
  UseConsoleOf(s.Texts, s, TOutputTarget::StdOut);
  UseConsoleOf(s.Messages, s, TOutputTarget::StdErr);
  s.Texts.EscapeOutsideText = s.StdOut.Start.IsConsole;
  s.Messages.EscapeOutsideText = s.StdErr.Start.IsConsole;
  s.StartCodePage = platform::QueryConsoleOutputCodePage();
  return s;
}

// A function-local static is built at the first call, so this also works when the static
// initialiser of another source file gets here first.
TConsoleState& State() {
  static TConsoleState state = MakeStartState();
  return state;
}

// Streams are told apart by address: one that is not Messages() shares the colour state of
// Output().
TColorState& ColorsOf(const TOutputStream& stream) {
  return &stream == &Messages() ? State().Messages : State().Texts;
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

// Shows text written to out from now on in the colours of attr.
void ApplyAttribute(TOutputStream& out, std::uint16_t attr) {
  TColorState& c = ColorsOf(out);
  if (c.OutOfBand) {
    // The text before the change keeps its colours, another stream's on the
    // same console too.
    out.Claim();
    out.Flush();
    if (c.OutOfBandHook)
      c.OutOfBandHook(attr);
    else if (out.Target() == TOutputTarget::StdErr)
      platform::SetStdErrTextAttribute(attr);
    else
      platform::SetStdOutTextAttribute(attr);
    return;
  }
  // Sequences with no text after them replace each other, so only the last
  // one counts; none at all is needed when it brings back what was shown.
  if (!out.EndsWithControl()) c.RunBaseAttr = c.ShownAttr;
  // Example: after text in 0x07, a change to 0x0C puts a sequence in the stream. A change back to
  // 0x07 before more text still finds RunBaseAttr at 0x07, so the sequence is dropped and nothing
  // remains. Bits above the low eight carry no colour here and are left out of the comparison.
  if ((attr & 0xFF) == (c.RunBaseAttr & 0xFF))
    out.DropTrailingControls();
  else
    out.WriteControl(platform::AnsiAttributeSequence(attr, c.DefaultAttr));
  // Needed after a drop as well: the next change that follows text takes this value as its new
  // base.
  c.ShownAttr = attr;
}

struct TColorName {
  std::string_view Name;
  std::uint8_t Color;
};

// A plain name means the bright shade and DARK the dim one: RED is 12, DARKRED 4. The greys break
// the pattern, as GRAY and DARKWHITE are 7, DARKGRAY and LIGHTBLACK 8, and DARKBLACK is plain
// black. Entries must be upper case without separators, since that is the form ColorOfSpecName
// looks up.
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

// The suffixes go first because they are recognised by their leading space. "light black BG"
// becomes "light black", "lightblack", then "LIGHTBLACK", which is 8; with the spaces removed
// first, "BG" would stay on the name and the lookup would fail.
std::uint8_t ColorOfSpecName(std::string_view name) {
  std::string normal = RemoveAll(name, " BG");
  normal = RemoveAll(normal, " FG");
  normal = RemoveChars(normal, {'_', ' ', '-'});
  return ColorByName(UpperTrim(normal));
}

}  // namespace

bool ConsoleAvailable(const TOutputStream& to) { return ColorsOf(to).Available; }
std::uint16_t DefaultTextAttr(const TOutputStream& to) { return ColorsOf(to).DefaultAttr; }
std::uint16_t CurrentTextAttr(const TOutputStream& to) { return ColorsOf(to).CurrentAttr; }
std::uint32_t StartOutputCodePage() { return State().StartCodePage; }
std::uint32_t CurrentOutputCodePage() { return State().CurrentCodePage; }

void SetTextColor(std::uint8_t color, TOutputStream& to) {
  TColorState& c = ColorsOf(to);
  // NoColor must be caught before the masking: 200 & 0x0F is 8, which would come out as dark gray.
  if (color == NoColor || !c.Available) return;
  // Keeps the background and drops the bits above the low eight: 0x1F with colour 10 gives 0x1A.
  c.CurrentAttr = static_cast<std::uint16_t>((c.CurrentAttr & 0xF0) | (color & 0x0F));
  ApplyAttribute(to, c.CurrentAttr);
}

void SetBackgroundColor(std::uint8_t color, TOutputStream& to) {
  TColorState& c = ColorsOf(to);
  if (color == NoColor) return;
  // Recorded even when no console is available, so CurrentTextAttr() shows it; SetTextColor
  // changes nothing in that case. Example: 0x1A with colour 4 gives 0x4A.
  c.CurrentAttr = static_cast<std::uint16_t>((c.CurrentAttr & 0x0F) | ((color << 4) & 0xF0));
  // Without a console the change has no visible effect.
  if (c.Available) ApplyAttribute(to, c.CurrentAttr);
}

void RestoreDefaultColors(TOutputStream& to) {
  TColorState& c = ColorsOf(to);
  if (!c.Available) return;
  // Brings back the whole attribute, including the higher bits that the setters mask away.
  c.CurrentAttr = c.DefaultAttr;
  ApplyAttribute(to, c.CurrentAttr);
}

void WriteColoredText(std::string_view text, std::uint8_t textColor, std::uint8_t bgColor,
                      TOutputStream& to) {
  // No text comes between the two changes, so in band they end up as one sequence: from 0x07,
  // colours 15 and 4 give 0x0F and then 0x4F, and the second replaces the first.
  if (textColor != NoColor) SetTextColor(textColor, to);
  if (bgColor != NoColor) SetBackgroundColor(bgColor, to);
  to.Write(text);
  // Goes to the default colours, not to those in force before the call, so a colour set earlier
  // with SetTextColor ends here too, even when both arguments are NoColor.
  RestoreDefaultColors(to);
}

void WriteColoredText(std::string_view text, TConsoleColors colors, TOutputStream& to) {
  WriteColoredText(text, colors.TextColor, colors.BgColor, to);
}

void WriteColoredTextLn(std::string_view text, std::uint8_t textColor, std::uint8_t bgColor,
                        TOutputStream& to) {
  WriteColoredText(text, textColor, bgColor, to);
  to.WriteLn();
}

void WriteColoredTextLn(std::string_view text, TConsoleColors colors, TOutputStream& to) {
  WriteColoredTextLn(text, colors.TextColor, colors.BgColor, to);
}

std::uint8_t ColorByName(std::string_view name) {
  for (const TColorName& entry : kColorNames)
    if (entry.Name == name) return entry.Color;
  return NoColor;
}

TConsoleColors ParseColorSpec(std::string_view spec) {
  std::string_view textName = spec;
  std::string_view bgName;
  // The first comma splits, later ones stay in the background name: "red,," looks up "," and gets
  // NoColor. Without a comma bgName stays empty, which is not in the table either.
  if (const std::size_t comma = spec.find(','); comma != std::string_view::npos) {
    textName = spec.substr(0, comma);
    bgName = spec.substr(comma + 1);
  }
  return TConsoleColors{ColorOfSpecName(textName), ColorOfSpecName(bgName)};
}

void SetConsoleOutputCodePage(std::uint32_t codePage) {
  TConsoleState& s = State();
  // Compares with what the console last reported, not with what was last asked for. If 65001 was
  // requested and the console answered 437, asking for 65001 again makes a new call.
  if (codePage == s.CurrentCodePage) return;
  SetCodePage(codePage);
  // Read back whether or not the call worked, so a failed change records the page the console
  // really has.
  s.CurrentCodePage = GetCodePage();
}

void SetOutputTextCodePage(std::uint32_t codePage) {
  Output().SetTextCodePage(codePage);
  Messages().SetTextCodePage(codePage);
}

bool RestoreConsoleOutputCodePage() {
  TConsoleState& s = State();
  // Asks the console itself, so a change made without SetConsoleOutputCodePage is undone too.
  if (GetCodePage() == s.StartCodePage) return true;
  if (!SetCodePage(s.StartCodePage)) return false;
  s.CurrentCodePage = GetCodePage();
  // Catches a call that reported success but left the console on another page.
  return s.CurrentCodePage == s.StartCodePage;
}

bool ContainsText(std::string_view text, std::string_view searchText) {
  // find() reports an empty string as present at position 0, so that case needs its own answer.
  if (searchText.empty()) return false;
  return Utf8ToUpper(text).find(Utf8ToUpper(searchText)) != std::string::npos;
}

void SetColorMode(TColorMode mode, TOutputStream& to) {
  TColorState& c = ColorsOf(to);
  // Must come before UseConsoleOf, which resets ShownAttr and RunBaseAttr to the start attribute;
  // a sequence still pending would no longer match them.
  to.DropTrailingControls();
  UseConsoleOf(c, State(), to.Target());
  if (mode == TColorMode::Never) {
    c.Available = false;
  } else if (mode == TColorMode::Always && !c.Available) {
    // SGR sequences in the stream, for the terminal's own colours.
    c.Available = true;
    // There is no console to call here, so changes travel in the stream, measured from 0x07 as the
    // default.
    c.OutOfBand = false;
    c.DefaultAttr = c.CurrentAttr = c.ShownAttr = c.RunBaseAttr = 0x07;
  }
}

bool StdOutIsTerminal() { return State().StdOut.Info().IsConsole; }

bool StdErrIsTerminal() { return State().StdErr.Info().IsConsole; }

bool OutsideTextNeedsEscaping(const TOutputStream& to) { return ColorsOf(to).EscapeOutsideText; }

void SetOutsideTextEscaping(bool escape, TOutputStream& to) { ColorsOf(to).EscapeOutsideText = escape; }

namespace {

// Both streams take their colours anew from the consoles behind them.
void UseConsolesAgain() {
  for (TOutputStream* stream : {&Output(), &Messages()}) {
    stream->DropTrailingControls();
    // This also undoes an earlier SetColorMode: the stream is back to what Auto gives.
    UseConsoleOf(ColorsOf(*stream), State(), stream->Target());
  }
}

void Simulate(TConsoleSide& side, bool available, std::uint16_t startAttr,
              std::function<void(std::uint16_t)> outOfBand) {
  // Start is left untouched, so ending the simulation takes no more than clearing this flag and
  // the hook.
  side.Simulated = true;
  side.SimulatedStart.IsConsole = available;
  side.SimulatedStart.Attributes = startAttr;
  side.SimulatedOutOfBand = std::move(outOfBand);
}

}  // namespace

void SimulateConsoleForTesting(bool available, std::uint16_t startAttr,
                               std::function<void(std::uint16_t)> outOfBand) {
  // The first side gets a copy and the second the original; moving first would leave nothing to
  // pass on.
  Simulate(State().StdOut, available, startAttr, outOfBand);
  Simulate(State().StdErr, available, startAttr, std::move(outOfBand));
  UseConsolesAgain();
}

void SimulateConsoleForTesting(TOutputTarget target, bool available, std::uint16_t startAttr,
                               std::function<void(std::uint16_t)> outOfBand) {
  // A target other than StdErr, Discard included, simulates standard output.
  TConsoleSide& side = target == TOutputTarget::StdErr ? State().StdErr : State().StdOut;
  Simulate(side, available, startAttr, std::move(outOfBand));
  UseConsolesAgain();
}

void EndConsoleSimulation() {
  State().StdOut.Simulated = false;
  State().StdErr.Simulated = false;
  State().StdOut.SimulatedOutOfBand = nullptr;
  State().StdErr.SimulatedOutOfBand = nullptr;
  // The colour states hold copies of the hooks, which may refer to a test's local variables; this
  // replaces those copies too.
  UseConsolesAgain();
}

void SimulateCodePageCallsForTesting(std::function<std::uint32_t()> get,
                                     std::function<bool(std::uint32_t)> set) {
  TConsoleState& s = State();
  // Saves on the first simulation only. Replacing one simulation by another would otherwise store
  // simulated values as the real ones.
  if (!s.GetCodePage) {
    s.SavedStartCodePage = s.StartCodePage;
    s.SavedCurrentCodePage = s.CurrentCodePage;
  }
  s.GetCodePage = std::move(get);
  s.SetCodePage = std::move(set);
  if (s.GetCodePage) {
    s.StartCodePage = s.GetCodePage();
    // With 0 as the current page, the next request for a real page reaches the set function even
    // if the console is already on it.
    s.CurrentCodePage = 0;
  } else {
    // With no simulation active, the values were saved just above, so this puts the same ones
    // back.
    s.StartCodePage = s.SavedStartCodePage;
    s.CurrentCodePage = s.SavedCurrentCodePage;
  }
}
