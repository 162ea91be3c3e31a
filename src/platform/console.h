#pragma once
// Standard output and standard error and the console behind them: raw
// writes, whether each is a console, its text attribute (the 16-colour
// text/background pair of the Windows console character attributes) and the
// console's output code page.
//
// A colour change reaches the screen one of two ways. On the Windows console
// it is a call on the console that applies to text written after it, so text
// still held in a buffer must be written out first ("out of band"). On a
// terminal it is an ANSI SGR sequence that travels inside the byte stream
// itself ("in band"), so it is written into the same buffer as the text.
//
// Threads: the writes and the console's attribute and code page belong to
// the one thread that writes the output; the queries of what standard output
// and standard error are, AnsiAttributeSequence and Utf8ToCodePage may be
// called from any thread.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Writes all bytes to standard output, retrying short writes. False when the
// system refuses them (a closed pipe, a full disk, a closed standard output);
// reason then receives the system's text for it ("No space left on device"),
// when given. Nothing is reported. Under Linux's default SIGPIPE a write to a
// pipe nobody reads ends the process quietly before this returns.
bool WriteStdOut(std::string_view bytes, std::string* reason = nullptr);

// Writes all bytes to standard error; false when that fails (then nothing
// more can be said about it).
bool WriteStdErr(std::string_view bytes);

// The line break this target's text uses ("\r\n" on Windows, "\n" on Linux).
std::string_view StdOutLineBreak();

struct TStdOutConsoleInfo {
  bool IsConsole = false;          // standard output is a console (Windows) / a terminal (Linux)
  std::uint16_t Attributes = 0x07; // the text attribute in force; a terminal's own colours read as 0x07
};

// Windows: GetConsoleScreenBufferInfo on the standard output handle (its
// success means a console, and gives the attribute). Linux: isatty.
TStdOutConsoleInfo QueryStdOutConsole();

// Whether standard error is a console (Windows) / a terminal (Linux).
bool StdErrIsTerminal();
// The same as QueryStdOutConsole, for standard error.
TStdOutConsoleInfo QueryStdErrConsole();

// Whether standard output and standard error reach one file, pipe, terminal
// or console (`2>&1`), so that the order of what is written to the two is
// the order a reader sees. Linux: the same device and inode. Windows: both
// a console, one handle, or one disk file (volume and file index).
bool StdOutSharesStdErr();

// True when this target changes colours out of band (the Windows console).
bool TextAttributeIsOutOfBand();

// Out-of-band change: SetConsoleTextAttribute on standard output / standard
// error. Linux has no such call and returns false.
bool SetStdOutTextAttribute(std::uint16_t attribute);
bool SetStdErrTextAttribute(std::uint16_t attribute);

// In-band change (portable): the SGR sequence that shows text in the colours
// of `attribute` on a terminal whose own colours are `startAttribute`. The
// start attribute itself is "\x1b[0m"; otherwise one sequence sets both
// colours, a colour equal to the start one as the terminal default (39/49),
// the others by the console numbers: 1 dark blue 34, 2 32, 3 36, 4 dark red
// 31, 5 35, 6 33, 7 37, 8 90, 9 blue 94, 10 92, 11 96, 12 red 91, 13 95,
// 14 93, 15 97, 0 30, backgrounds +10. Bits above the low eight are ignored.
std::string AnsiAttributeSequence(std::uint16_t attribute, std::uint16_t startAttribute);

// The console's output code page (GetConsoleOutputCP; 0 when there is no
// console). Linux: always 65001, terminals being taken as UTF-8.
std::uint32_t QueryConsoleOutputCodePage();
// SetConsoleOutputCP. Linux: succeeds and changes nothing.
bool ChangeConsoleOutputCodePage(std::uint32_t codePage);

// UTF-8 text converted to the given code page (characters it lacks become its
// default character). Code page 65001, and a code page this system cannot
// convert to, give the text unchanged.
std::string Utf8ToCodePage(std::string_view utf8, std::uint32_t codePage);

}  // namespace platform
