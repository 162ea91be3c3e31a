#pragma once
// The collator's order of ASCII-only texts, without ICU: most paths are
// plain ASCII, and for them the root collation (and every language that
// leaves ASCII as the root has it) is a simple table, so a walk or a sort of
// such names never has to load ICU. Used only by the implementations in this
// folder; collation_test.cpp checks the table against ICU itself.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace platform::posix {

// The languages (ISO 639 codes) whose collation orders ASCII exactly as the
// root collation does: no contraction, no tailored letter, no upper case
// first among the ASCII characters.
std::span<const std::string_view> RootAsciiLanguages();

// Whether ICU's default locale, as ICU derives it from the POSIX locale
// name (LC_ALL, else LC_MESSAGES, else LANG, in a program that never calls
// setlocale; null when none is set), is certainly one of those languages.
// Anything unusual (a modifier, a script, a variant) answers false.
bool PosixLocaleOrdersAsciiAsRoot(const char* posixLocale);

// The same for this process's environment; decided once.
bool DefaultLocaleOrdersAsciiAsRoot();

bool IsAscii(std::string_view text);

// CompareLocaleText's answer in such a locale for two ASCII texts: control
// characters other than \t..\r are ignored, the others ordered by the root
// table; letters differing only in case are equal with ignoreCase, else
// lower case first (a difference that counts only when nothing else
// differs).
int CompareRootAscii(std::string_view a, std::string_view b, bool ignoreCase);

// A sort key for an ASCII text whose bytewise order is CompareRootAscii's
// (a byte per counted character, then without ignoreCase a 0x01 and a byte
// for the case of each), written to key, which must hold
// RootAsciiSortKeyCapacity bytes; returns its length. No byte of it is zero.
std::size_t RootAsciiSortKey(std::string_view text, bool ignoreCase, std::uint8_t* key);

// The longest key RootAsciiSortKey can write for a text of that length.
constexpr std::size_t RootAsciiSortKeyCapacity(std::size_t textLength) { return 2 * textLength + 1; }

}  // namespace platform::posix
