#pragma once
// UTF-8 text routines shared by every room of the program, the platform layer
// included; they touch no shared state and are safe on any thread. Every
// string is a UTF-8 byte string; a "character" is one sequence as delimited
// by Utf8SeqLength. Bytes that do not start a well-formed sequence count as
// one-byte characters and are carried through every routine unchanged.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "text/ascii.h"

// Byte length (1 to 4) of the character that starts at p. The text must be
// terminated by a byte that is not a continuation byte (a std::string's NUL
// is): the routine stops reading at the first byte that does not continue the
// sequence, so it never reads past such a terminator.
int Utf8SeqLength(const char* p);

// The same, bounded by the end of text; pos must be below text.size().
int Utf8SeqLength(std::string_view text, std::size_t pos);

// Number of characters in text.
std::size_t Utf8CodePointCount(std::string_view text);

// The bytes of the index-th character (1-based); empty when index is 0 or
// beyond the count.
std::string Utf8CharAt(std::string_view text, std::size_t index);

// Whether b continues a multi-byte sequence (binary 10xxxxxx).
inline bool Utf8IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Byte length (1 to 4) of the well-formed UTF-8 character at text[pos], or 0
// when the bytes there are not one: a stray continuation byte, a lead byte
// that cannot start a character, a truncated sequence, an overlong form, a
// surrogate or a code point above U+10FFFF. pos must be below text.size().
std::size_t Utf8WellFormedLength(std::string_view text, std::size_t pos);

// Whether all of text is well-formed UTF-8.
bool Utf8IsWellFormed(std::string_view text);

// Writes the UTF-8 form of the code point cp (at most U+10FFFF) to out, which
// must hold 4 bytes; returns the byte length written.
int Utf8Encode(std::uint32_t cp, char* out);

// Appends the UTF-8 form of the code point cp (at most U+10FFFF) to out.
void Utf8Append(std::string& out, std::uint32_t cp);

// The program's general lower-case conversion: the Unicode simple lower-case
// mapping inside the Latin, Greek, Cyrillic, Armenian, Georgian, Glagolitic,
// Coptic, letter-like, Roman-numeral, circled and full-width capital blocks.
// The character count never changes; the byte length may.
std::string Utf8ToLower(std::string_view text);

// The program's general upper-case conversion: 'a'-'z', and the two-byte
// characters U+00DF to U+045F by their simple upper-case mapping (U+00DF gives
// "SS"). Everything else is copied unchanged.
std::string Utf8ToUpper(std::string_view text);

// Lower-cases the one character of length len at p (as Utf8ToLower would)
// into out, which must hold 4 bytes; returns the byte length written. For
// matchers that fold names character by character without allocating.
int Utf8LowerChar(const char* p, int len, char* out);
