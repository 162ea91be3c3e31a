#include "platform/collation.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/posix/icu_library.h"
#include "platform/posix/root_ascii_order.h"

namespace platform {
namespace {

using posix::IcuFunctions;

// The collator of the default locale, opened on first use so that runs that
// sort nothing, or only ASCII names in a locale that orders them as the root
// collation does (posix/root_ascii_order.h), never load ICU.
class Collator {
 public:
  explicit Collator(bool ignoreCase) : icu_(posix::RequireIcu()) {
    UErrorCode status = U_ZERO_ERROR;
    // The C and POSIX locales map to a code-point tailoring in which case
    // differences are primary; the root order is the neutral linguistic one.
    const char* locale = icu_.LocGetDefault();
    if (locale == nullptr || std::strncmp(locale, "en_US_POSIX", 11) == 0) locale = "";
    collator_ = icu_.ColOpen(locale, &status);
    if (U_FAILURE(status)) {
      if (collator_ != nullptr) icu_.ColClose(collator_);
      collator_ = nullptr;
      return;
    }
    // Ignoring case: letters, then accents, count; case does not.
    if (ignoreCase) icu_.ColSetStrength(collator_, UCOL_SECONDARY);
  }
  ~Collator() {
    if (collator_ != nullptr) icu_.ColClose(collator_);
  }
  Collator(const Collator&) = delete;
  Collator& operator=(const Collator&) = delete;

  const UCollator* Get() const { return collator_; }

 private:
  const IcuFunctions& icu_;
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

// UTF-8 to UTF-16 into out, grown as needed but never cleared (a sort
// converts one text per item); returns the number of units. Each ill-formed
// sequence becomes U+FFFD.
size_t ToUtf16(std::string_view text, std::vector<UChar>& out) {
  // Never more UTF-16 units than UTF-8 bytes.
  if (out.size() < text.size()) out.resize(text.size());
  // Plain ASCII, the usual case for paths, widens unit by unit: find where
  // it ends, eight bytes at a time, then widen it in one simple loop.
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  size_t ascii = 0;
  for (std::uint64_t word = 0; ascii + 8 <= text.size(); ascii += 8) {
    std::memcpy(&word, bytes + ascii, 8);
    if (word & 0x8080808080808080ULL) break;
  }
  while (ascii < text.size() && bytes[ascii] < 0x80) ++ascii;
  UChar* units = out.data();
  for (size_t i = 0; i < ascii; ++i) units[i] = bytes[i];
  if (ascii == text.size()) return ascii;
  // The rest starts at a non-ASCII byte, so converting it alone gives what
  // converting the whole text would.
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  const IcuFunctions& icu = posix::RequireIcu();
  icu.StrFromUtf8WithSub(out.data() + ascii, static_cast<int32_t>(text.size() - ascii), &length,
                         text.data() + ascii, static_cast<int32_t>(text.size() - ascii), 0xFFFD,
                         nullptr, &status);
  if (U_FAILURE(status) && status != U_STRING_NOT_TERMINATED_WARNING) length = 0;
  return ascii + static_cast<size_t>(length);
}

// Without a collator the texts are ordered by UTF-16 code units, case folded
// first when case is ignored; the keys below follow the same order.
std::u16string FallbackForm(std::string_view text, bool ignoreCase) {
  std::vector<UChar> buffer;
  const size_t n = ToUtf16(text, buffer);
  std::u16string units(reinterpret_cast<const char16_t*>(buffer.data()), n);
  if (!ignoreCase || units.empty()) return units;
  std::u16string folded(units.size() * 3, u'\0');
  UErrorCode status = U_ZERO_ERROR;
  const IcuFunctions& icu = posix::RequireIcu();
  const int32_t length = icu.StrFoldCase(reinterpret_cast<UChar*>(folded.data()),
                                         static_cast<int32_t>(folded.size()),
                                         reinterpret_cast<const UChar*>(units.data()),
                                         static_cast<int32_t>(units.size()), U_FOLD_CASE_DEFAULT, &status);
  if (U_FAILURE(status) && status != U_STRING_NOT_TERMINATED_WARNING) return units;
  folded.resize(static_cast<size_t>(length));
  return folded;
}

int Sign(int value) { return (value > 0) - (value < 0); }

}  // namespace

int CompareLocaleText(std::string_view a, std::string_view b, bool ignoreCase) {
  if (posix::DefaultLocaleOrdersAsciiAsRoot() && posix::IsAscii(a) && posix::IsAscii(b))
    return posix::CompareRootAscii(a, b, ignoreCase);
  const UCollator* collator = GetCollator(ignoreCase);
  if (collator == nullptr) return Sign(FallbackForm(a, ignoreCase).compare(FallbackForm(b, ignoreCase)));
  std::vector<UChar> ua, ub;
  const size_t na = ToUtf16(a, ua);
  const size_t nb = ToUtf16(b, ub);
  const UCollationResult r = posix::RequireIcu().ColStrcoll(collator, ua.data(), static_cast<int32_t>(na),
                                                            ub.data(), static_cast<int32_t>(nb));
  return r == UCOL_LESS ? -1 : (r == UCOL_GREATER ? 1 : 0);
}

namespace {

// The sort key of text, without its terminating zero, into key (grown as
// needed, never cleared); returns its length.
size_t SortKey(const UCollator* collator, std::string_view text, bool ignoreCase,
               std::vector<UChar>& units, std::vector<uint8_t>& key) {
  if (collator == nullptr) {
    // Big-endian code units compare bytewise in code-unit order.
    const std::u16string form = FallbackForm(text, ignoreCase);
    if (key.size() < form.size() * 2) key.resize(form.size() * 2);
    for (size_t i = 0; i < form.size(); ++i) {
      key[2 * i] = static_cast<uint8_t>(form[i] >> 8);
      key[2 * i + 1] = static_cast<uint8_t>(form[i] & 0xFF);
    }
    return form.size() * 2;
  }
  const auto length = static_cast<int32_t>(ToUtf16(text, units));
  if (key.size() < static_cast<size_t>(length) * 4 + 16) key.resize(static_cast<size_t>(length) * 4 + 16);
  const IcuFunctions& icu = posix::RequireIcu();
  int32_t n = icu.ColGetSortKey(collator, units.data(), length, key.data(), static_cast<int32_t>(key.size()));
  if (n > static_cast<int32_t>(key.size())) {
    key.resize(static_cast<size_t>(n));
    n = icu.ColGetSortKey(collator, units.data(), length, key.data(), static_cast<int32_t>(key.size()));
  }
  // The key ends in a zero byte that no key has inside, so dropping it keeps
  // the bytewise order.
  return n > 0 ? static_cast<size_t>(n - 1) : 0;
}

}  // namespace

CollationKeys::CollationKeys(const std::vector<std::string_view>& texts, bool ignoreCase)
    : ignoreCase_(ignoreCase) {
  // Keys of both kinds cannot be mixed: one text that is not ASCII puts
  // every key in the collator's hands.
  const bool rootAscii = posix::DefaultLocaleOrdersAsciiAsRoot() &&
                         std::all_of(texts.begin(), texts.end(), posix::IsAscii);
  const UCollator* collator = rootAscii ? nullptr : GetCollator(ignoreCase);
  heads_.reserve(texts.size());
  offsets_.reserve(texts.size() + 1);
  offsets_.push_back(0);
  size_t textBytes = 0;
  for (std::string_view text : texts) textBytes += text.size();
  bytes_.reserve(textBytes);  // a key's tail is about as long as its text
  std::vector<UChar> units;
  std::vector<uint8_t> key;
  for (std::string_view text : texts) {
    size_t length;
    if (rootAscii) {
      if (key.size() < posix::RootAsciiSortKeyCapacity(text.size()))
        key.resize(posix::RootAsciiSortKeyCapacity(text.size()));
      length = posix::RootAsciiSortKey(text, ignoreCase, key.data());
    } else {
      length = SortKey(collator, text, ignoreCase, units, key);
    }
    // The head is the first eight bytes, big-endian, zero-padded. A key that
    // ends inside them pads with zeros, which sort before any byte a longer
    // key has there; so with equal heads either both keys end there, equal,
    // or both go on and their tails decide.
    std::uint64_t head = 0;
    for (size_t i = 0; i < 8; ++i) head = (head << 8) | (i < length ? key[i] : 0u);
    heads_.push_back(head);
    if (length > 8) bytes_.append(reinterpret_cast<const char*>(key.data()) + 8, length - 8);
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
