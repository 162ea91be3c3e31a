// ICU opened at run time (Linux): the loader, and the ASCII order that
// spares most runs from loading it, checked against ICU itself.
#ifndef _WIN32
#include "platform/posix/icu_library.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/posix/root_ascii_order.h"

namespace {

using platform::posix::IcuFunctions;
using platform::posix::IcuLibrary;

// Each thread writes only its own slot, so the slots need no lock, and the joins make every write
// visible before the comparison starts. Comparing addresses shows that all eight callers got one
// shared object.
TEST(IcuLibrary, OpensTheSystemLibrariesOnceForEveryThread) {
  std::vector<const IcuLibrary*> seen(8);
  std::vector<std::thread> threads;
  for (auto& slot : seen) threads.emplace_back([&slot] { slot = &platform::posix::SystemIcuLibrary(); });
  for (auto& thread : threads) thread.join();
  for (const IcuLibrary* library : seen) EXPECT_EQ(library, seen[0]);
  // A failed load ends the test here with the loader's message, before RequireIcu is asked for
  // functions that would not be there.
  ASSERT_TRUE(seen[0]->Loaded()) << seen[0]->Error();
  EXPECT_EQ(&platform::posix::RequireIcu(), &seen[0]->Functions());
}

TEST(IcuLibrary, ConvertsAndCollatesThroughTheResolvedFunctions) {
  const IcuFunctions& icu = platform::posix::RequireIcu();
  // UTF-8 to UTF-16 and back, through a character outside the BMP.
  const std::string text = "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC \xF0\x9F\x98\x80";
  UChar units[32];
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  icu.StrFromUtf8WithSub(units, 32, &length, text.data(), static_cast<int32_t>(text.size()), 0xFFFD,
                         nullptr, &status);
  ASSERT_TRUE(U_SUCCESS(status));
  // Eight characters inside the BMP take one unit each and the last one takes a surrogate pair, so
  // 16 bytes of UTF-8 become 8 + 2 = 10 units.
  EXPECT_EQ(length, 10);
  char back[64];
  int32_t backLength = 0;
  // The same status goes in again: ICU functions do nothing when handed a failure, which is why
  // each step asserts success before the next.
  icu.StrToUtf8WithSub(back, sizeof back, &backLength, units, length, 0xFFFD, nullptr, &status);
  ASSERT_TRUE(U_SUCCESS(status));
  EXPECT_EQ(std::string(back, static_cast<std::size_t>(backLength)), text);
  // A collator: "é" between "e" and "f", equal to "É" at secondary strength.
  UCollator* collator = icu.ColOpen("", &status);
  ASSERT_TRUE(U_SUCCESS(status));
  const UChar e[] = {u'e'}, f[] = {u'f'}, eAcute[] = {0xE9}, capitalEAcute[] = {0xC9};
  EXPECT_EQ(icu.ColStrcoll(collator, e, 1, eAcute, 1), UCOL_LESS);
  EXPECT_EQ(icu.ColStrcoll(collator, eAcute, 1, f, 1), UCOL_LESS);
  // Secondary strength still tells accents apart but no longer case. It is set after the two
  // comparisons above, which run at the collator's default strength.
  icu.ColSetStrength(collator, UCOL_SECONDARY);
  EXPECT_EQ(icu.ColStrcoll(collator, eAcute, 1, capitalEAcute, 1), UCOL_EQUAL);
  icu.ColClose(collator);
}

TEST(IcuLibrary, LibrariesThatCannotServeAreNotLoaded) {
  using platform::posix::kIcuCommonFileName;
  using platform::posix::kIcuI18nFileName;
  // Each row breaks the load at a different point: the first library, the second library, then
  // symbol lookup in a file that does open.
  const struct {
    const char* common;
    const char* i18n;
    const char* named;  // in the loader's message
  } cases[] = {
      {"libdirscry-absent.so.1", kIcuI18nFileName, "libdirscry-absent.so.1"},
      {kIcuCommonFileName, "libdirscry-absent.so.2", "libdirscry-absent.so.2"},
      // Loads, but is no ICU: the first symbol is missing, by its versioned name.
      {"libm.so.6", kIcuI18nFileName, DSC_ICU_EXPANDED_TEXT(uloc_getDefault)},
  };
  for (const auto& c : cases) {
    const IcuLibrary library(c.common, c.i18n);
    EXPECT_FALSE(library.Loaded()) << c.common << " " << c.i18n;
    EXPECT_NE(library.Error().find(c.named), std::string::npos) << library.Error();
    // One function from each library is checked. In the second row the common library itself is
    // usable, yet its functions must stay null too, so a failed load never leaves a half-filled
    // table.
    EXPECT_EQ(library.Functions().LocGetDefault, nullptr);
    EXPECT_EQ(library.Functions().ColOpen, nullptr);
  }
}

// Comparisons promise only a sign, not a size, so results are reduced to -1, 0 or 1 before they
// are compared.
int Sign(int v) { return (v > 0) - (v < 0); }

// ASCII texts that find the table's corners: every character alone, then
// random short texts, half of them one character away from the other.
std::vector<std::pair<std::string, std::string>> AsciiPairs() {
  std::vector<std::pair<std::string, std::string>> pairs;
  // 128 * 128 = 16384 pairs, which include the zero character, each character against itself, and
  // both orders of every two.
  for (int a = 0; a < 128; ++a)
    for (int b = 0; b < 128; ++b) pairs.emplace_back(std::string(1, char(a)), std::string(1, char(b)));
  // The fixed seed makes every run produce the same texts, so a failure can be repeated.
  std::mt19937 random(7);
  const auto text = [&] {
    std::string s(random() % 7, '\0');
    // Lengths run from 0 to 6. About a quarter of the characters are any ASCII; the rest come from
    // eleven that mix case, punctuation, digits and a control character, so near-equal texts turn
    // up often.
    for (char& c : s) c = static_cast<char>(random() % 4 == 0 ? random() % 128 : "aAbB_- .09\x01"[random() % 11]);
    return s;
  };
  for (int i = 0; i < 20000; ++i) {
    std::string a = text();
    std::string b = i % 2 == 0 ? text() : a;
    // The replacement may equal the old character, and an empty text stays as it is, so equal
    // pairs occur here as well.
    if (i % 2 == 1 && !b.empty()) b[random() % b.size()] = static_cast<char>(random() % 128);
    pairs.emplace_back(std::move(a), std::move(b));
  }
  return pairs;
}

int IcuOrder(const IcuFunctions& icu, const UCollator* collator, const std::string& a, const std::string& b) {
  // Widening byte by byte is valid UTF-16 only because every text is ASCII.
  const std::u16string ua(a.begin(), a.end()), ub(b.begin(), b.end());
  const UCollationResult r =
      icu.ColStrcoll(collator, reinterpret_cast<const UChar*>(ua.data()), static_cast<int32_t>(ua.size()),
                     reinterpret_cast<const UChar*>(ub.data()), static_cast<int32_t>(ub.size()));
  return r == UCOL_LESS ? -1 : (r == UCOL_GREATER ? 1 : 0);
}

// The table must be ICU's own order for the root and every language said to
// share it; a new ICU that changes it fails here, not in a user's listing.
TEST(RootAsciiOrder, IsTheCollatorsOrderInEveryLanguageThatSharesIt) {
  const IcuFunctions& icu = platform::posix::RequireIcu();
  // The empty name opens the root collation itself, so it is checked ahead of the languages.
  std::vector<std::string> locales = {""};
  for (std::string_view language : platform::posix::RootAsciiLanguages()) locales.emplace_back(language);
  const auto pairs = AsciiPairs();
  for (const std::string& locale : locales) {
    for (const bool ignoreCase : {false, true}) {
      UErrorCode status = U_ZERO_ERROR;
      UCollator* collator = icu.ColOpen(locale.c_str(), &status);
      ASSERT_TRUE(U_SUCCESS(status)) << locale;
      if (ignoreCase) icu.ColSetStrength(collator, UCOL_SECONDARY);
      int wrong = 0;
      for (const auto& [a, b] : pairs) {
        const int expected = IcuOrder(icu, collator, a, b);
        // The count rises only on a mismatch, and only the first three per collator are reported,
        // so a changed order does not flood the output with thousands of lines.
        if (Sign(platform::posix::CompareRootAscii(a, b, ignoreCase)) != expected && ++wrong <= 3)
          ADD_FAILURE() << "locale '" << locale << "' ignoreCase=" << ignoreCase << ": \"" << a << "\" / \""
                        << b << "\" should give " << expected;
      }
      icu.ColClose(collator);
    }
  }
}

TEST(RootAsciiOrder, KeysOrderAsTheComparison) {
  for (const bool ignoreCase : {false, true}) {
    for (const auto& [a, b] : AsciiPairs()) {
      std::basic_string<std::uint8_t> ka(platform::posix::RootAsciiSortKeyCapacity(a.size()), 0);
      std::basic_string<std::uint8_t> kb(platform::posix::RootAsciiSortKeyCapacity(b.size()), 0);
      // The buffer starts at full capacity and is then cut to the length returned; leftover zeros
      // would otherwise take part in the comparison.
      ka.resize(platform::posix::RootAsciiSortKey(a, ignoreCase, ka.data()));
      kb.resize(platform::posix::RootAsciiSortKey(b, ignoreCase, kb.data()));
      ASSERT_EQ(Sign(ka.compare(kb)), Sign(platform::posix::CompareRootAscii(a, b, ignoreCase)))
          << "\"" << a << "\" / \"" << b << "\" ignoreCase=" << ignoreCase;
      // CollationKeys pads short keys with zeros to fill an eight-byte head. A zero inside a key
      // could not be told from that padding.
      ASSERT_EQ(ka.find(std::uint8_t{0}), std::basic_string<std::uint8_t>::npos);
    }
  }
}

// A wrong true would sort names by the table in a locale that orders them differently, while a
// false only sends them to ICU. So unknown, empty or modified names must give false.
TEST(RootAsciiOrder, OnlyLocalesCertainToShareItUseIt) {
  const struct {
    const char* locale;
    bool root;
  } cases[] = {
      {nullptr, true},          {"C", true},
      {"C.UTF-8", true},        {"POSIX", true},
      {"en_US.UTF-8", true},    {"de_DE.utf8", true},
      {"es_419.UTF-8", true},   {"ja", true},
      {"da_DK.UTF-8", false},   {"tr_TR.UTF-8", false},  // "aa" after "z"; dotless i
      {"de_DE@euro", false},    {"en_US@collation=x", false},
      {"de_DE_PHONEBOOK", false}, {"sr_RS.UTF-8", false},
      {"", false},              {"english", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(platform::posix::PosixLocaleOrdersAsciiAsRoot(c.locale), c.root)
        << (c.locale != nullptr ? c.locale : "(none)");
}

}  // namespace
#endif
