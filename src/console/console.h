#pragma once
// Console colours: the state of the console at program start, colour changes
// and their restore, coloured writes, colour names, the console output code
// page, and a case-blind substring test.
//
// Colours are the 16 console colours: the text colour is the low four bits
// of an attribute, the background the next four. NoColor means "leave this
// colour as it is" wherever a colour is taken. When the stream written to
// does not reach a console every colour operation does nothing visible and
// exactly the text is written.
//
// Two streams take colours, each with a colour state of its own: Output(),
// the program's texts, and Messages(), its messages on standard error
// (console/output.h). The colour calls take the stream to write to, Output()
// unless given; each stream's colours follow the console behind the
// standard stream it reaches (output routing decides them).
//
// Order of colour changes and text is kept by the module itself: on a
// console that changes colours out of band, pending text (also another
// stream's on the same console) is written out before each change. Callers
// never flush for colours.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "console/output.h"

inline constexpr std::uint8_t NoColor = 200;

// The console colour numbers.
namespace ConColor {
inline constexpr std::uint8_t Black = 0;
inline constexpr std::uint8_t DarkBlue = 1;
inline constexpr std::uint8_t DarkGreen = 2;
inline constexpr std::uint8_t DarkCyan = 3;
inline constexpr std::uint8_t DarkRed = 4;
inline constexpr std::uint8_t DarkMagenta = 5;
inline constexpr std::uint8_t DarkYellow = 6;
inline constexpr std::uint8_t Gray = 7;
inline constexpr std::uint8_t DarkGray = 8;
inline constexpr std::uint8_t Blue = 9;
inline constexpr std::uint8_t Green = 10;
inline constexpr std::uint8_t Cyan = 11;
inline constexpr std::uint8_t Red = 12;
inline constexpr std::uint8_t Magenta = 13;
inline constexpr std::uint8_t Yellow = 14;
inline constexpr std::uint8_t White = 15;
}  // namespace ConColor

// A text colour and a background colour; NoColor leaves one unchanged.
struct TConsoleColors {
  std::uint8_t TextColor = NoColor;
  std::uint8_t BgColor = NoColor;
  bool operator==(const TConsoleColors&) const = default;
};

// --- State of a stream's colours ------------------------------------------------
bool ConsoleAvailable(const TOutputStream& to = Output());  // colours reach the stream's console
std::uint16_t DefaultTextAttr(const TOutputStream& to = Output());  // the attribute at program start
std::uint16_t CurrentTextAttr(const TOutputStream& to = Output());  // the attribute last set here
std::uint32_t StartOutputCodePage();        // the console output code page at start
std::uint32_t CurrentOutputCodePage();      // last set here; 0 until the first change

// --- Colour changes -------------------------------------------------------------
// Text colour: low four bits of the current attribute (console only).
void SetTextColor(std::uint8_t color, TOutputStream& to = Output());
// Background colour: bits 4-7 of the current attribute. Applied only on a
// console; without one it changes nothing visible.
void SetBackgroundColor(std::uint8_t color, TOutputStream& to = Output());
// Back to the attribute of program start (console only).
void RestoreDefaultColors(TOutputStream& to = Output());

// Writes text in the colours (NoColor skips a change), then restores the
// default colours. The Ln forms add the line break after the restore, so the
// colour never runs to the end of the console line.
void WriteColoredText(std::string_view text, std::uint8_t textColor, std::uint8_t bgColor,
                      TOutputStream& to = Output());
void WriteColoredText(std::string_view text, TConsoleColors colors, TOutputStream& to = Output());
void WriteColoredTextLn(std::string_view text, std::uint8_t textColor, std::uint8_t bgColor,
                        TOutputStream& to = Output());
void WriteColoredTextLn(std::string_view text, TConsoleColors colors, TOutputStream& to = Output());

// --- Colour names -------------------------------------------------------------
// The colour of an already normalised name ("RED", "LIGHTRED", "DARKGRAY",
// ...), compared exactly; NoColor for a name not in the table.
std::uint8_t ColorByName(std::string_view name);
// A colour tag's specification "text[,background]" to colours: " BG" and
// " FG" removed (exact case), then "_", " ", "-", then ASCII upper case and
// trimmed, then looked up. Empty or unknown names give NoColor.
// "white,dark red" gives {15, 4}; ",blue" gives {NoColor, 9}.
TConsoleColors ParseColorSpec(std::string_view spec);

// --- Code pages -----------------------------------------------------------------
// Sets the console output code page when it differs from the one last set
// here; CurrentOutputCodePage then holds what the console reports. Failures
// are not reported.
void SetConsoleOutputCodePage(std::uint32_t codePage);
// The code page the text streams (Output() and Messages()) encode text for
// (strings are UTF-8).
void SetOutputTextCodePage(std::uint32_t codePage);
// Puts the start code page back. True when the console then reports it (also
// when it was never changed, with no call on the console).
bool RestoreConsoleOutputCodePage();

// --- Text -----------------------------------------------------------------------
// True when searchText occurs in text, letter case ignored (both through
// Utf8ToUpper). An empty searchText gives false.
bool ContainsText(std::string_view text, std::string_view searchText);

// --- Colour mode -------------------------------------------------------------
// Whether colour changes are written to a stream at all, decided for the
// standard stream it reaches now (set the stream's target first). Auto: as
// found at program start (a console or terminal gets them). Always: also
// when that is a pipe or file, as ANSI SGR sequences in the byte stream (a
// Windows console keeps its console attributes). Never: none. Colours
// already pending in the stream are dropped with the change.
enum class TColorMode : std::int32_t { Auto, Always, Never };
void SetColorMode(TColorMode mode, TOutputStream& to = Output());

// Whether standard output / standard error was a console (Windows) / a
// terminal (Linux) at program start, whatever the colour mode.
bool StdOutIsTerminal();
bool StdErrIsTerminal();

// --- Outside text ---------------------------------------------------------------
// Whether text from outside the program (names, version strings) must go
// through TerminalSafeText (text/terminal_safe.h) before it is written to
// the stream: true when the stream reaches a terminal (a console on
// Windows), as recorded at program start, until SetOutsideTextEscaping
// decides otherwise (output routing, and tests).
bool OutsideTextNeedsEscaping(const TOutputStream& to = Output());
void SetOutsideTextEscaping(bool escape, TOutputStream& to = Output());

// --- Test seams -----------------------------------------------------------------
// Makes the module behave as if standard output and standard error were one
// console with the given start attribute (or, available false, no console),
// from the start: the colours of both streams, SetColorMode and the
// *IsTerminal answers follow it. Colour changes then travel in band as ANSI
// SGR sequences on every target (readable through TOutputCapture), or, when
// outOfBand is given, are passed to it instead (after pending text was
// flushed, as on the Windows console). Restore with EndConsoleSimulation.
void SimulateConsoleForTesting(bool available, std::uint16_t startAttr = 0x07,
                               std::function<void(std::uint16_t)> outOfBand = {});
// The same for one standard stream (StdOut or StdErr) alone; the other keeps
// what it was.
void SimulateConsoleForTesting(TOutputTarget target, bool available, std::uint16_t startAttr = 0x07,
                               std::function<void(std::uint16_t)> outOfBand = {});
// Back to the state recorded at program start, for both.
void EndConsoleSimulation();
// The code-page calls of the console go to these instead of the system while
// set: the start code page is then get()'s answer and none has been set yet.
// Empty functions bring back the system calls and the real state.
void SimulateCodePageCallsForTesting(std::function<std::uint32_t()> get,
                                     std::function<bool(std::uint32_t)> set);
