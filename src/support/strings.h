#pragma once
// Small string and number helpers shared by the rooms. Strings are UTF-8 byte
// strings; lengths and positions count bytes, positions are 1-based.
// "Trimming" removes leading and trailing bytes of code 32 or less.
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// Removes bytes of code <= 32 from both ends / the start / the end.
std::string Trim(std::string_view s);
std::string TrimLeft(std::string_view s);
std::string TrimRight(std::string_view s);

// Splits s at every sep, left to right. Inner empty items remain, a trailing
// empty item is dropped; an empty s gives no item; an empty sep or one that
// does not occur gives the one item s.
std::vector<std::string> SplitStr(std::string_view s, std::string_view sep);

// s with ASCII a-z turned into A-Z (nothing else changes), then trimmed.
std::string UpperTrim(std::string_view s);

// 1-based position of the first '0'-'9' in s; 0 when there is none.
std::int32_t FirstDigitPos(std::string_view s);

// The extension of fileName from its last '.', dot included (or removed with
// removeDot); empty when the last '\', '/', ':' or '.' is not such a dot, or
// the dot begins the name ("C:\dir\.profile").
std::string GetFileExt(std::string_view fileName, bool removeDot);

// The replacement rule of the three helpers below: occurrences are found left
// to right without overlapping, always at character boundaries, and the
// inserted text is not searched again. With ignoreCase both texts are compared
// after Utf8ToUpper; otherwise bytes compare exactly. An empty searched text
// changes nothing.

// Removes every occurrence of each byte of chars, in the order given.
std::string RemoveChars(std::string_view s, const std::vector<char>& chars, bool ignoreCase = false);
// Removes every occurrence of sub.
std::string RemoveAll(std::string_view s, std::string_view sub, bool ignoreCase = false);
// Replaces every occurrence of oldText by newText.
std::string ReplaceAll(std::string_view s, std::string_view oldText, std::string_view newText,
                       bool ignoreCase = false);

// s preceded by ch repeated until it is len bytes long; never truncated.
std::string PadLeft(std::string_view s, std::int32_t len, char ch = ' ');

// " 5 bytes", "1.50 KB", "1024.00 KB", "5.00 GB": below 1024 the byte count
// at least two wide followed by bytesSuffix, above it two decimals and the
// unit. The decimal separator is always '.'.
std::string FormatFileSize(std::int64_t size, std::string_view bytesSuffix);

// Decimal digits in groups of three separated by sep: 1234567 -> "1 234 567".
std::string FormatThousands(std::int64_t value, char sep = ' ');
std::string FormatThousands(std::int32_t value, char sep = ' ');
// Other integer types (std::size_t counts...) without ambiguity or wrapping.
std::string FormatThousandsUnsigned(std::uint64_t value, char sep = ' ');
template <std::integral T>
  requires(!std::same_as<T, std::int64_t> && !std::same_as<T, std::int32_t> && !std::same_as<T, bool>)
std::string FormatThousands(T value, char sep = ' ') {
  if constexpr (std::is_signed_v<T>)
    return FormatThousands(static_cast<std::int64_t>(value), sep);
  else
    return FormatThousandsUnsigned(static_cast<std::uint64_t>(value), sep);
}

// Decimal digits with a leading '-' for negative values, no padding.
std::string IntToText(std::int32_t value);
