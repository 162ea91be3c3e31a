#include "platform/collation.h"

#include <windows.h>

#include <string>

#include "platform/windows/wide_string.h"

namespace platform {
namespace {

// CompareStringW over two UTF-16 texts; when the call fails the texts are
// ordered by code units so that sorting still sees a consistent order.
int CompareWide(const wchar_t* a, size_t aLength, const wchar_t* b, size_t bLength,
                bool ignoreCase) {
  const int r = CompareStringW(LOCALE_USER_DEFAULT, ignoreCase ? NORM_IGNORECASE : 0, a,
                               static_cast<int>(aLength), b, static_cast<int>(bLength));
  if (r != 0) return r - CSTR_EQUAL;
  const int c = std::wstring_view(a, aLength).compare(std::wstring_view(b, bLength));
  return (c > 0) - (c < 0);
}

}  // namespace

int CompareLocaleText(std::string_view a, std::string_view b, bool ignoreCase) {
  const std::wstring wa = win::ToWide(a);
  const std::wstring wb = win::ToWide(b);
  return CompareWide(wa.data(), wa.size(), wb.data(), wb.size(), ignoreCase);
}

// The key is the UTF-16 text itself: converting once per text is what sorting
// saves, and comparing keys is exactly the comparison of the texts.
CollationKey MakeCollationKey(std::string_view text, bool /*ignoreCase*/) {
  CollationKey key;
  key.Wide = win::ToWide(text);
  return key;
}

int CompareCollationKeys(const CollationKey& a, const CollationKey& b, bool ignoreCase) {
  return CompareWide(a.Wide.data(), a.Wide.size(), b.Wide.data(), b.Wide.size(), ignoreCase);
}

}  // namespace platform
