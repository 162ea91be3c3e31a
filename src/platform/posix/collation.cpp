#include "platform/collation.h"

#include <unicode/ucol.h>
#include <unicode/uloc.h>
#include <unicode/ustring.h>

#include <algorithm>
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
void ToUtf16(std::string_view text, std::u16string& out) {
  out.clear();
  if (text.empty()) return;
  out.resize(text.size());  // never more UTF-16 units than UTF-8 bytes
  // Plain ASCII, the usual case for paths, widens unit by unit.
  size_t ascii = 0;
  while (ascii < text.size() && static_cast<unsigned char>(text[ascii]) < 0x80) {
    out[ascii] = static_cast<char16_t>(text[ascii]);
    ++ascii;
  }
  if (ascii == text.size()) return;
  // The rest starts at a non-ASCII byte, so converting it alone gives what
  // converting the whole text would.
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strFromUTF8WithSub(reinterpret_cast<UChar*>(out.data() + ascii),
                       static_cast<int32_t>(out.size() - ascii), &length, text.data() + ascii,
                       static_cast<int32_t>(text.size() - ascii), 0xFFFD, nullptr, &status);
  if (U_FAILURE(status) && status != U_STRING_NOT_TERMINATED_WARNING) length = 0;
  out.resize(ascii + static_cast<size_t>(length));
}

std::u16string ToUtf16(std::string_view text) {
  std::u16string out;
  ToUtf16(text, out);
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

namespace {

// The sort key of text without its terminating zero, in reused buffers.
void SortKey(const UCollator* collator, std::string_view text, bool ignoreCase,
             std::u16string& units, std::string& key) {
  key.clear();
  if (collator == nullptr) {
    // Big-endian code units compare bytewise in code-unit order.
    for (char16_t unit : FallbackForm(text, ignoreCase)) {
      key.push_back(static_cast<char>(unit >> 8));
      key.push_back(static_cast<char>(unit & 0xFF));
    }
    return;
  }
  ToUtf16(text, units);
  const UChar* source = reinterpret_cast<const UChar*>(units.data());
  const auto sourceLength = static_cast<int32_t>(units.size());
  key.resize(std::max(key.capacity(), units.size() * 4 + 16));
  int32_t n = ucol_getSortKey(collator, source, sourceLength, reinterpret_cast<uint8_t*>(key.data()),
                              static_cast<int32_t>(key.size()));
  if (n > static_cast<int32_t>(key.size())) {
    key.resize(static_cast<size_t>(n));
    n = ucol_getSortKey(collator, source, sourceLength, reinterpret_cast<uint8_t*>(key.data()),
                        static_cast<int32_t>(key.size()));
  }
  // The key ends in a zero byte that no key has inside, so dropping it keeps
  // the bytewise order.
  key.resize(n > 0 ? static_cast<size_t>(n - 1) : 0);
}

}  // namespace

CollationKeys::CollationKeys(const std::vector<std::string_view>& texts, bool ignoreCase)
    : ignoreCase_(ignoreCase) {
  const UCollator* collator = GetCollator(ignoreCase);
  heads_.reserve(texts.size());
  offsets_.reserve(texts.size() + 1);
  offsets_.push_back(0);
  std::u16string units;
  std::string key;
  for (std::string_view text : texts) {
    SortKey(collator, text, ignoreCase, units, key);
    // The head is the first eight bytes, big-endian, zero-padded. A key that
    // ends inside them pads with zeros, which sort before any byte a longer
    // key has there; so with equal heads either both keys end there, equal,
    // or both go on and their tails decide.
    std::uint64_t head = 0;
    for (size_t i = 0; i < 8; ++i)
      head = (head << 8) | (i < key.size() ? static_cast<unsigned char>(key[i]) : 0u);
    heads_.push_back(head);
    if (key.size() > 8) bytes_.append(key, 8, std::string::npos);
    offsets_.push_back(bytes_.size());
  }
}

int CollationKeys::Compare(std::size_t i, std::size_t j) const {
  if (heads_[i] != heads_[j]) return heads_[i] < heads_[j] ? -1 : 1;
  const std::string_view all(bytes_);
  const std::string_view a = all.substr(offsets_[i], offsets_[i + 1] - offsets_[i]);
  const std::string_view b = all.substr(offsets_[j], offsets_[j + 1] - offsets_[j]);
  return Sign(a.compare(b));
}

}  // namespace platform
