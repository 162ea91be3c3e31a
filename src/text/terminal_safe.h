#pragma once
// Text from outside the program (file and directory names, version strings)
// made harmless for a terminal: a name holding ESC ] 0 ; ... BEL would retitle
// it, one holding ESC [ 2 J would clear it. Safe on any thread.
#include <string>
#include <string_view>

// Text with every C0 control character (tab, CR and LF included), DEL, every
// C1 control U+0080-U+009F and every byte that is not part of well-formed
// UTF-8 written as a visible "\xHH" escape (upper-case hexadecimal; a C1
// control gives the escapes of both its bytes). Everything else, backslashes
// included, is copied unchanged, so an ordinary name comes back as it is.
std::string TerminalSafeText(std::string_view text);
