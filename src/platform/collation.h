#pragma once
// Locale-aware ordering of texts in the user's default locale, as used for
// sorting string lists. Texts are UTF-8; ill-formed bytes are compared as if
// each were U+FFFD. The system collator is set up on first use only.
#include <string>
#include <string_view>

namespace platform {

// Three-way order of two texts: negative when a sorts before b, 0 when the
// locale ranks them equal, positive otherwise. With ignoreCase, letters that
// differ only in case are equal.
int CompareLocaleText(std::string_view a, std::string_view b, bool ignoreCase);

// A text prepared once for many comparisons (sorting large lists). Its
// contents are the platform's own business: a collation sort key where the
// system offers one whose order is the comparison's, else the text in the
// system's wide form, converted once instead of at every comparison.
struct CollationKey {
  std::string Data;
  std::wstring Wide;
};

// CompareCollationKeys(MakeCollationKey(a, c), MakeCollationKey(b, c), c) has
// the same sign as CompareLocaleText(a, b, c) for every a, b and c.
CollationKey MakeCollationKey(std::string_view text, bool ignoreCase);
int CompareCollationKeys(const CollationKey& a, const CollationKey& b, bool ignoreCase);

}  // namespace platform
