#include "platform/posix/root_ascii_order.h"

#include <array>
#include <cstdlib>
#include <cstring>

namespace platform::posix {
namespace {

// ICU's root collation of the ASCII characters that count, first to last;
// each capital letter ranks with its small one and differs from it only in
// case. The others (NUL to backspace, SO to US, DEL) are ignorable.
constexpr std::string_view kRootOrder =
    "\t\n\v\f\r _-,;:!?.'\"()[]{}@*/\\&#%`^+<=>|~$0123456789abcdefghijklmnopqrstuvwxyz";

// Each character's rank from 2 (so that a key byte is never 0 or 1), 0 for
// the ignorable ones.
constexpr std::array<std::uint8_t, 128> MakeRanks() {
  std::array<std::uint8_t, 128> ranks{};
  for (std::size_t i = 0; i < kRootOrder.size(); ++i) {
    const auto c = static_cast<unsigned char>(kRootOrder[i]);
    ranks[c] = static_cast<std::uint8_t>(i + 2);
    if (c >= 'a' && c <= 'z') ranks[c - 'a' + 'A'] = static_cast<std::uint8_t>(i + 2);
  }
  return ranks;
}
constexpr std::array<std::uint8_t, 128> kRanks = MakeRanks();

std::uint8_t Rank(char c) { return kRanks[static_cast<unsigned char>(c) & 0x7F]; }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }

constexpr std::string_view kLanguages[] = {"en", "de", "fr", "it", "es", "pt", "nl", "pl",
                                           "ru", "uk", "sv", "fi", "ja", "zh", "ko"};

bool IsLetters(std::string_view text, std::size_t n) {
  if (text.size() != n) return false;
  for (char c : text)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
  return true;
}

bool IsDigits(std::string_view text, std::size_t n) {
  if (text.size() != n) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

std::span<const std::string_view> RootAsciiLanguages() { return kLanguages; }

bool PosixLocaleOrdersAsciiAsRoot(const char* posixLocale) {
  // ICU turns no name, C and POSIX (with any code set) into en_US_POSIX,
  // which the collator treats as the root.
  if (posixLocale == nullptr) return true;
  std::string_view id(posixLocale);
  if (id.find('@') != std::string_view::npos) return false;  // a modifier may name a collation
  id = id.substr(0, id.find('.'));                            // the code set
  if (id == "C" || id == "POSIX") return true;
  // Only "ll" and "ll_RR": a script, variant or anything else goes to ICU.
  const std::string_view language = id.substr(0, id.find('_'));
  if (language.size() < id.size()) {
    const std::string_view region = id.substr(language.size() + 1);
    if (!IsLetters(region, 2) && !IsDigits(region, 3)) return false;
  }
  for (std::string_view known : kLanguages)
    if (language == known) return true;
  return false;
}

bool DefaultLocaleOrdersAsciiAsRoot() {
  static const bool answer = [] {
    // ICU's own order of the variables, a set but empty one included.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
      if (const char* value = std::getenv(name)) return PosixLocaleOrdersAsciiAsRoot(value);
    return PosixLocaleOrdersAsciiAsRoot(nullptr);
  }();
  return answer;
}

bool IsAscii(std::string_view text) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  std::size_t i = 0;
  for (std::uint64_t word = 0; i + 8 <= text.size(); i += 8) {
    std::memcpy(&word, bytes + i, 8);
    if (word & 0x8080808080808080ULL) return false;
  }
  for (; i < text.size(); ++i)
    if (bytes[i] >= 0x80) return false;
  return true;
}

int CompareRootAscii(std::string_view a, std::string_view b, bool ignoreCase) {
  // The first case difference decides only when the ranks are all equal.
  int caseOrder = 0;
  std::size_t i = 0;
  std::size_t j = 0;
  for (;;) {
    while (i < a.size() && Rank(a[i]) == 0) ++i;
    while (j < b.size() && Rank(b[j]) == 0) ++j;
    if (i == a.size() || j == b.size()) break;
    const std::uint8_t ra = Rank(a[i]);
    const std::uint8_t rb = Rank(b[j]);
    if (ra != rb) return ra < rb ? -1 : 1;
    if (caseOrder == 0 && !ignoreCase && IsUpper(a[i]) != IsUpper(b[j])) caseOrder = IsUpper(a[i]) ? 1 : -1;
    ++i;
    ++j;
  }
  const bool aLeft = i < a.size();
  const bool bLeft = j < b.size();
  if (aLeft != bLeft) return aLeft ? 1 : -1;  // a prefix first
  return caseOrder;
}

std::size_t RootAsciiSortKey(std::string_view text, bool ignoreCase, std::uint8_t* key) {
  std::size_t n = 0;
  for (char c : text)
    if (const std::uint8_t rank = Rank(c)) key[n++] = rank;
  if (ignoreCase) return n;
  key[n++] = 1;  // below every rank: a shorter text's key ends first
  for (char c : text)
    if (Rank(c) != 0) key[n++] = IsUpper(c) ? 3 : 2;
  return n;
}

}  // namespace platform::posix
