#include "platform/collation.h"

#include <unicode/ucol.h>
#include <unicode/uloc.h>
#include <unicode/ustring.h>

#include <cstring>
#include <memory>
#include <string>

namespace platform {
namespace {

// The collator of the default locale, opened on first use so that runs that
// sort nothing never load collation data.
class Collator {
 public:
  explicit Collator(bool ignoreCase) {
    UErrorCode status = U_ZERO_ERROR;
    // The C and POSIX locales map to a code-point tailoring in which case
    // differences are primary; the root order is the neutral linguistic one.
    const char* locale = uloc_getDefault();
    if (locale == nullptr || std::strncmp(locale, "en_US_POSIX", 11) == 0) locale = "";
    collator_ = ucol_open(locale, &status);
    if (U_FAILURE(status)) {
      if (collator_ != nullptr) ucol_close(collator_);
      collator_ = nullptr;
      return;
    }
    // Ignoring case: letters, then accents, count; case does not.
    if (ignoreCase) ucol_setStrength(collator_, UCOL_SECONDARY);
  }
  ~Collator() {
    if (collator_ != nullptr) ucol_close(collator_);
  }
  Collator(const Collator&) = delete;
  Collator& operator=(const Collator&) = delete;

  const UCollator* Get() const { return collator_; }

 private:
  UCollator* collator_ = nullptr;
};

const UCollator* GetCollator(bool ignoreCase) {
  if (ignoreCase) {
    static const Collator secondary(true);
    return secondary.Get();
  }
  static const Collator tertiary(false);
  return tertiary.Get();
}

// UTF-8 to UTF-16, each ill-formed sequence becoming U+FFFD.
std::u16string ToUtf16(std::string_view text) {
  std::u16string out;
  if (text.empty()) return out;
  out.resize(text.size());  // never more UTF-16 units than UTF-8 bytes
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strFromUTF8WithSub(reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()),
                       &length, text.data(), static_cast<int32_t>(text.size()), 0xFFFD, nullptr,
                       &status);
  if (U_FAILURE(status) && status != U_STRING_NOT_TERMINATED_WARNING) length = 0;
  out.resize(static_cast<size_t>(length));
  return out;
}

// Without a collator the texts are ordered by UTF-16 code units, case folded
// first when case is ignored; the keys below follow the same order.
std::u16string FallbackForm(std::string_view text, bool ignoreCase) {
  std::u16string units = ToUtf16(text);
  if (!ignoreCase || units.empty()) return units;
  std::u16string folded(units.size() * 3, u'\0');
  UErrorCode status = U_ZERO_ERROR;
  const int32_t n = u_strFoldCase(reinterpret_cast<UChar*>(folded.data()),
                                  static_cast<int32_t>(folded.size()),
                                  reinterpret_cast<const UChar*>(units.data()),
                                  static_cast<int32_t>(units.size()), U_FOLD_CASE_DEFAULT, &status);
  if (U_FAILURE(status) && status != U_STRING_NOT_TERMINATED_WARNING) return units;
  folded.resize(static_cast<size_t>(n));
  return folded;
}

int Sign(int value) { return (value > 0) - (value < 0); }

}  // namespace

int CompareLocaleText(std::string_view a, std::string_view b, bool ignoreCase) {
  const UCollator* collator = GetCollator(ignoreCase);
  if (collator == nullptr) return Sign(FallbackForm(a, ignoreCase).compare(FallbackForm(b, ignoreCase)));
  const std::u16string ua = ToUtf16(a);
  const std::u16string ub = ToUtf16(b);
  const UCollationResult r =
      ucol_strcoll(collator, reinterpret_cast<const UChar*>(ua.data()), static_cast<int32_t>(ua.size()),
                   reinterpret_cast<const UChar*>(ub.data()), static_cast<int32_t>(ub.size()));
  return r == UCOL_LESS ? -1 : (r == UCOL_GREATER ? 1 : 0);
}

CollationKey MakeCollationKey(std::string_view text, bool ignoreCase) {
  CollationKey key;
  const UCollator* collator = GetCollator(ignoreCase);
  if (collator == nullptr) {
    // Big-endian code units compare bytewise in code-unit order.
    for (char16_t unit : FallbackForm(text, ignoreCase)) {
      key.Data.push_back(static_cast<char>(unit >> 8));
      key.Data.push_back(static_cast<char>(unit & 0xFF));
    }
    return key;
  }
  const std::u16string units = ToUtf16(text);
  const UChar* source = reinterpret_cast<const UChar*>(units.data());
  const int32_t sourceLength = static_cast<int32_t>(units.size());
  key.Data.resize(units.size() * 4 + 16);
  int32_t n = ucol_getSortKey(collator, source, sourceLength,
                              reinterpret_cast<uint8_t*>(key.Data.data()),
                              static_cast<int32_t>(key.Data.size()));
  if (n > static_cast<int32_t>(key.Data.size())) {
    key.Data.resize(static_cast<size_t>(n));
    n = ucol_getSortKey(collator, source, sourceLength, reinterpret_cast<uint8_t*>(key.Data.data()),
                        static_cast<int32_t>(key.Data.size()));
  }
  // The key ends in a zero byte that no key has inside, so dropping it keeps
  // the bytewise order.
  key.Data.resize(n > 0 ? static_cast<size_t>(n - 1) : 0);
  return key;
}

int CompareCollationKeys(const CollationKey& a, const CollationKey& b, bool /*ignoreCase*/) {
  return Sign(a.Data.compare(b.Data));
}

}  // namespace platform
