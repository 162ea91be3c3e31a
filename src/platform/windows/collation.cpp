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

// Windows compares texts, not keys: every text is converted once into one
// block, and the heads stay 0 so that every comparison asks the system.
CollationKeys::CollationKeys(const std::vector<std::string_view>& texts, bool ignoreCase)
    : ignoreCase_(ignoreCase), heads_(texts.size(), 0) {
  offsets_.reserve(texts.size() + 1);
  offsets_.push_back(0);
  for (std::string_view text : texts) {
    wide_ += win::ToWide(text);
    offsets_.push_back(wide_.size());
  }
}

int CollationKeys::Compare(std::size_t i, std::size_t j) const {
  return CompareWide(wide_.data() + offsets_[i], offsets_[i + 1] - offsets_[i], wide_.data() + offsets_[j],
                     offsets_[j + 1] - offsets_[j], ignoreCase_);
}

}  // namespace platform
