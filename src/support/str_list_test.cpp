/*
 * Checks the string list from its hashes up: hash values, edits by index, the sorted mark, sort
 * order, duplicate removal and finding items by position in long lists. Many tests fill a list
 * with ListOf, act on it and compare ToArray with an expected vector. Reads through GetItems are
 * checked as well, because the two take different paths: ToArray follows the Next links, while
 * GetItems relies on item indexes, anchors and the last item read.
 */
#include "support/str_list.h"

#include <gtest/gtest.h>
#include <xxhash.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/collation.h"
#include "support/exception.h"
#include "text/utf8.h"

namespace {

using Strings = std::vector<std::string>;

// Built by appending: GCC 12 warns falsely on a literal + std::string.
std::string Numbered(const char* prefix, int n) {
  std::string s = prefix;
  s += std::to_string(n);
  return s;
}

// FromArray adds each text in turn, so the result counts as unsorted even when items happens to be
// in order.
TVXStrList ListOf(const Strings& items) {
  TVXStrList list;
  list.FromArray(items);
  return list;
}

TEST(StrListHashTest, Hash31AndXxh32FollowTheirDefinitions) {
  EXPECT_EQ(Hash31(""), 0u);
  EXPECT_EQ(Hash31("a"), 97u);
  EXPECT_EQ(Hash31("ab"), 3037u);  // (97 * 31) xor 98
  EXPECT_EQ(Hash31(std::string(20, 'x')), 0x7A50D560u);  // wraps in 32 bits
  EXPECT_EQ(Hash31("\xFF"), 255u);  // bytes are unsigned

  // Published XXH32 vectors, seed 0.
  EXPECT_EQ(ComputeSLHashes("").XXH, 0x02CC5D05u);
  EXPECT_EQ(ComputeSLHashes("abc").XXH, 0x32D153FFu);
  // For a short ASCII text the upper-case form is built on the stack, not by Utf8ToUpper, and must
  // hash the same as the real upper-case text.
  EXPECT_EQ(ComputeSLHashes("abc").XXHUpper, ComputeSLHashes("ABC").XXH);
}

TEST(StrListHashTest, AllFourHashesMatchTheirDefinitions) {
  // The texts reach each path of ComputeSLHashes: short ASCII is finished in the loop on the
  // stack, a short text with a byte of 0x80 or above falls through to Utf8ToUpper, and 600 letters
  // plus one exceed the 512-byte buffer even when all are ASCII. The punctuation text holds
  // characters just outside A-Z and a-z, which must not change.
  const std::string texts[] = {"", "C:\\Windows\\notepad.exe", "/usr/bin/Git-LFS", "@[`{~",
                               "stra\xC3\x9F" "e", "\xD0\xB6\xD0\x96", "x\xFFy",
                               std::string(600, 'q') + "Z", std::string(600, 'a') + "\xC3\xA9"};
  for (const std::string& t : texts) {
    const std::string upper = Utf8ToUpper(t);
    const TSLHashes h = ComputeSLHashes(t);
    EXPECT_EQ(h.Hash31, Hash31(t)) << t;
    EXPECT_EQ(h.Hash31Upper, Hash31(upper)) << t;
    EXPECT_EQ(h.XXH, XXH32(t.data(), t.size(), 0)) << t;
    EXPECT_EQ(h.XXHUpper, XXH32(upper.data(), upper.size(), 0)) << t;
  }
}

TEST(StrListHashTest, CaseInsensitiveHashesUseTheProgramsUpperCasing) {
  // "ß" upper-cases to "SS", "é" to "É"; Armenian letters are not raised.
  const struct {
    std::string a, b;
    bool sameUpper;
  } cases[] = {
      {"straße", "STRASSE", true},
      {"café", "CAFÉ", true},
      {"\xD5\xA1", "\xD4\xB1", false},  // U+0561 and U+0531
      {"a\xFF", "A\xFF", true},         // a stray byte is carried unchanged
  };
  for (const auto& c : cases) {
    const TSLHashes a = ComputeSLHashes(c.a);
    const TSLHashes b = ComputeSLHashes(c.b);
    EXPECT_EQ(a.Hash31Upper == b.Hash31Upper && a.XXHUpper == b.XXHUpper, c.sameUpper) << c.a;
    // Hash31 works on the bytes as written, so it tells the pair apart even where the upper-case
    // hashes agree.
    EXPECT_NE(a.Hash31, b.Hash31) << c.a;
  }
}

TEST(StrListTest, AddInsertAndReadBack) {
  TVXStrList list;
  EXPECT_EQ(list.Count(), 0);
  list.Add("b");
  list.Add("c");
  list.Insert(0, "a");
  list.Insert(2, "x");
  EXPECT_EQ(list.ToArray(), (Strings{"a", "b", "x", "c"}));
  list.SetItems(3, "d");
  EXPECT_EQ(list.GetItems(3), "d");
  EXPECT_EQ(list.Count(), 4);

  TVXStrList one = ListOf({"only"});
  one.Insert(0, "first");
  EXPECT_EQ(one.ToArray(), (Strings{"first", "only"}));

  list.AddStrings(list);  // adding a list to itself copies it once
  EXPECT_EQ(list.ToArray(), (Strings{"a", "b", "x", "d", "a", "b", "x", "d"}));

  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_TRUE(list.ToArray().empty());
  // Clear also resets the end pointers and the remembered item, so this Add starts a new chain and
  // the read finds it.
  list.Add("again");
  EXPECT_EQ(list.GetItems(0), "again");
}

TEST(StrListTest, BadIndexesRaiseTheirMessageAndLeaveTheListAlone) {
  const Strings three = {"a", "b", "c"};
  const struct {
    const char* operation;
    std::function<void(TVXStrList&, std::int32_t)> call;
  } operations[] = {
      {"Insert", [](TVXStrList& l, std::int32_t i) { l.Insert(i, "new"); }},
      {"GetItems", [](TVXStrList& l, std::int32_t i) { (void)l.GetItems(i); }},
      {"SetItems", [](TVXStrList& l, std::int32_t i) { l.SetItems(i, "new"); }},
  };
  const struct {
    Strings items;
    std::int32_t index;
  } cases[] = {{{}, 0}, {{}, -1}, {three, 3}, {three, -1}, {three, 1000}, {three, INT32_MIN}};
  for (const auto& op : operations) {
    for (const auto& c : cases) {
      TVXStrList list = ListOf(c.items);
      // Sets the sorted mark on the three-item lists only, since Sort returns early below two
      // items. The failed call must leave either value as it was.
      list.Sort(true, 0);
      const bool sorted = list.Sorted();
      try {
        op.call(list, c.index);
        ADD_FAILURE() << op.operation << " accepted index " << c.index;
      } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), std::string("Exception! TVXStrList.") + op.operation +
                                   ": Index out of range");
        EXPECT_STREQ(e.ClassName(), "Exception");
      }
      // The index is checked before a new item is made, a link changed or a text replaced, so the
      // exception finds nothing half done.
      EXPECT_EQ(list.ToArray(), c.items);
      EXPECT_EQ(list.Count(), static_cast<std::int32_t>(c.items.size()));
      EXPECT_EQ(list.Sorted(), sorted);
    }
  }
}

TEST(StrListTest, SortedFlagFollowsSortAndChanges) {
  TVXStrList one = ListOf({"x"});
  one.Sort(false, 0);
  EXPECT_FALSE(one.Sorted());  // fewer than two items: nothing happens

  TVXStrList list = ListOf({"b", "a"});
  EXPECT_TRUE(list.SortedCaseSensitive());
  list.Sort(false, 0);
  EXPECT_TRUE(list.Sorted());
  EXPECT_FALSE(list.SortedCaseSensitive());

  // Adding an empty list counts as a change too: no Add runs there, so AddStrings clears the mark
  // itself.
  const std::function<void(TVXStrList&)> changes[] = {
      [](TVXStrList& l) { l.Add("c"); },
      [](TVXStrList& l) { l.Insert(1, "c"); },
      [](TVXStrList& l) { l.SetItems(0, "c"); },
      [](TVXStrList& l) { l.AddStrings(ListOf({})); },
      [](TVXStrList& l) { l.Clear(); },
  };
  for (const auto& change : changes) {
    TVXStrList l = ListOf({"b", "a"});
    l.Sort(false, 0);
    change(l);
    EXPECT_FALSE(l.Sorted());
  }
  list.Clear();
  // Clear puts the case mode back to true, although the last sort of this list set it to false.
  EXPECT_TRUE(list.SortedCaseSensitive());
}

TEST(StrListSortTest, OrdersByTheLocaleComparison) {
  // In the last row 0x80 is a continuation byte, but the x before it is complete in itself, so
  // 0x80 stands alone as an ill-formed character. The bytes then decide, and 0x62 comes before
  // 0x80.
  const struct {
    Strings input;
    bool caseSensitive;
    std::int32_t direction;
    Strings expected;
  } cases[] = {
      {{"b", "C", "a"}, false, 0, {"a", "b", "C"}},
      {{"b", "C", "a"}, false, 1, {"C", "b", "a"}},
      {{"b", "C", "a"}, false, -7, {"C", "b", "a"}},  // any non-zero direction descends
      // Accented letters sit beside their base letter, not after 'z'.
      {{"f", "\xC3\xA9", "e", "z"}, false, 0, {"e", "\xC3\xA9", "f", "z"}},
      {{"f", "\xC3\xA9", "e", "z"}, true, 0, {"e", "\xC3\xA9", "f", "z"}},
      // Case-sensitive: lower case before upper case of the same letter.
      {{"B", "b", "A", "a"}, true, 0, {"a", "A", "b", "B"}},
      {{"B", "b", "A", "a"}, true, 1, {"B", "b", "A", "a"}},
      // The shorter of two texts with a common start comes first.
      {{"abc", "ab", "a"}, true, 0, {"a", "ab", "abc"}},
      // The differing bytes are continuation bytes (A9 / A8): the whole
      // characters are compared, and é sorts before è although A9 > A8.
      {{"x\xC3\xA8", "x\xC3\xA9"}, true, 0, {"x\xC3\xA9", "x\xC3\xA8"}},
      // Not well-formed: the differing bytes decide.
      {{"x\xFF", "x\xFE", "xa"}, true, 0, {"xa", "x\xFE", "x\xFF"}},
      {{"x\x80", "xb"}, true, 0, {"xb", "x\x80"}},
  };
  for (const auto& c : cases) {
    TVXStrList list = ListOf(c.input);
    list.Sort(c.caseSensitive, c.direction);
    EXPECT_EQ(list.ToArray(), c.expected) << c.input[0] << " cs=" << c.caseSensitive;
  }
}

TEST(StrListSortTest, EqualTextsTakeTheQuicksortsOrder) {
  // Texts equal without regard to case are ties; the partition swaps them.
  const struct {
    Strings input, expected;
  } cases[] = {
      {{"A", "a"}, {"a", "A"}},
      {{"a", "A"}, {"A", "a"}},
      {{"x", "X", "y"}, {"X", "x", "y"}},
      {{"B", "b", "a", "B"}, {"a", "B", "B", "b"}},
  };
  for (const auto& c : cases) {
    TVXStrList list = ListOf(c.input);
    // Ties compare as 0 and nothing else tells them apart, so the expected lists pin down the
    // swaps of QuickSortPositions. Another partition scheme could sort correctly and still fail
    // here.
    list.Sort(false, 0);
    EXPECT_EQ(list.ToArray(), c.expected) << c.input[0] << c.input[1];
  }
}

TEST(StrListSortTest, LargeListsComeOutInComparisonOrder) {
  std::mt19937 rng(7);
  const char* parts[] = {"bin", "Bin", "usr", "local", "\xC3\xA9t\xC3\xA9", "Etc", "tool-1",
                         "tool_2", "a b", "Z", "\xD0\x96", "\xD0\xB6"};
  Strings paths;
  for (int i = 0; i < 2000; ++i) {
    std::string p;
    const int depth = 1 + static_cast<int>(rng() % 4);
    for (int d = 0; d < depth; ++d) p += '/';
      p += parts[rng() % std::size(parts)];
    paths.push_back(p);
  }
  for (const bool caseSensitive : {false, true}) {
    TVXStrList list = ListOf(paths);
    list.Sort(caseSensitive, 0);
    ASSERT_EQ(list.Count(), 2000);
    const Strings sorted = list.ToArray();
    for (std::size_t i = 1; i < sorted.size(); ++i) {
      const std::string& a = sorted[i - 1];
      const std::string& b = sorted[i];
      if (!caseSensitive) {
        ASSERT_LE(platform::CompareLocaleText(a, b, true), 0) << a << " / " << b;
        continue;
      }
      // Case-sensitive: where the first differing bytes are ASCII, those two
      // characters are in locale order.
      const auto k = static_cast<std::size_t>(
          std::mismatch(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(std::min(a.size(), b.size())),
                        b.begin())
              .first -
          a.begin());
      // No difference within the shorter length: one text begins the other, so the shorter comes
      // first, or both are equal.
      if (k == std::min(a.size(), b.size())) {
        ASSERT_LE(a.size(), b.size()) << a << " / " << b;
      } else if (static_cast<unsigned char>(a[k]) < 0x80 && static_cast<unsigned char>(b[k]) < 0x80) {
        ASSERT_LE(platform::CompareLocaleText(a.substr(k, 1), b.substr(k, 1), false), 0)
            << a << " / " << b;
      }
    }
    // Byte order serves only to compare the two lists regardless of order. It also reorders the
    // input of the second round, which may start from any order.
    std::sort(paths.begin(), paths.end());
    Strings sortedBytes = sorted;
    std::sort(sortedBytes.begin(), sortedBytes.end());
    EXPECT_EQ(sortedBytes, paths);  // nothing lost or duplicated
  }
}

TEST(StrListDuplicatesTest, KeepsTheFirstOfEveryText) {
  const struct {
    Strings input;
    bool caseSensitive;
    Strings expected;
  } cases[] = {
      {{"a", "A", "b", "a"}, false, {"a", "b"}},
      {{"a", "A", "b", "a"}, true, {"a", "A", "b"}},
      {{"x", "y", "x", "y", "x"}, true, {"x", "y"}},
      {{"straße", "Strasse", "STRASSE"}, false, {"straße"}},  // equal upper-case forms
      {{"", "", "e"}, true, {"", "e"}},
      {{"one"}, true, {"one"}},
      {{}, false, {}},
  };
  for (const auto& c : cases) {
    TVXStrList list = ListOf(c.input);
    // No list here is sorted, so from two items up the set of seen hashes is used. For a, A, b, a
    // without regard to case, the second and fourth items go and 2 is returned.
    const std::int32_t removed = list.RemoveDuplicates(c.caseSensitive);
    EXPECT_EQ(list.ToArray(), c.expected);
    EXPECT_EQ(removed, static_cast<std::int32_t>(c.input.size() - c.expected.size()));
    // Kept items must have been renumbered, because GetItems finds an item by its ItemIndex and
    // not by counting links.
    for (std::int32_t i = 0; i < list.Count(); ++i) EXPECT_EQ(list.GetItems(i), c.expected[i]);
  }
}

TEST(StrListDuplicatesTest, ASortedListIsScannedOnceForNeighbours) {
  // The Armenian capital and small letter are equal to the locale ignoring
  // case, but have different hashes. After a case-insensitive sort the
  // duplicate capital is not next to its twin, so the one-pass scan keeps it.
  const std::string capital = "\xD4\xB1", small = "\xD5\xA1";
  TVXStrList list = ListOf({capital, small, capital});
  list.Sort(false, 0);
  ASSERT_EQ(list.ToArray(), (Strings{capital, small, capital}));
  // Each item is compared only with the last one kept: small differs from capital and stays, then
  // capital differs from small and stays too.
  EXPECT_EQ(list.RemoveDuplicates(false), 0);
  EXPECT_EQ(list.Count(), 3);
  // Asked with the other case mode, every item is compared with every later one.
  EXPECT_EQ(list.RemoveDuplicates(true), 1);
  EXPECT_EQ(list.ToArray(), (Strings{capital, small}));
}

TEST(StrListDuplicatesTest, CaseSensitiveSortThenCaseInsensitiveRemovalScansAll) {
  TVXStrList list = ListOf({"Ab", "ac", "ab"});
  list.Sort(true, 0);
  // The first differing characters decide, and a sorts before A, so ac precedes Ab although b
  // comes before c.
  ASSERT_EQ(list.ToArray(), (Strings{"ab", "ac", "Ab"}));
  EXPECT_EQ(list.RemoveDuplicates(false), 1);  // "Ab" repeats "ab" two places on
  EXPECT_EQ(list.ToArray(), (Strings{"ab", "ac"}));

  TVXStrList same = ListOf({"b", "a", "b", "a"});
  same.Sort(true, 0);
  // The case mode matches the sort, and in a, a, b, b each repeat stands right after the item it
  // repeats.
  EXPECT_EQ(same.RemoveDuplicates(true), 2);
  EXPECT_EQ(same.ToArray(), (Strings{"a", "b"}));
}

TEST(StrListPositionTest, ThousandItemsReadInAnyOrder) {
  TVXStrList list;
  Strings model;
  for (int i = 0; i < 1000; ++i) {
    model.push_back(Numbered("item", i));
    list.Add(model.back());
  }
  // After the first read, each wanted item is next to the last one read, so GetItems takes a
  // single step, forward here and backward below.
  for (std::int32_t i = 0; i < 1000; ++i) ASSERT_EQ(list.GetItems(i), model[i]);
  for (std::int32_t i = 999; i >= 0; --i) ASSERT_EQ(list.GetItems(i), model[i]);
  // Every item from the old index 600 on moves up by one, so item600 is found at 601 and item999
  // at 1000.
  list.Insert(600, "S");
  EXPECT_EQ(list.GetItems(600), "S");
  EXPECT_EQ(list.GetItems(601), "item600");
  EXPECT_EQ(list.GetItems(1000), "item999");
}

// Random edits checked against a vector: anchors shift with inserts and are
// rebuilt after removals, and every position must still be found.
TEST(StrListPositionTest, RandomEditsMatchAVector) {
  std::mt19937 rng(12345);
  TVXStrList list;
  Strings model;
  // With 1200 items the list has anchors at 250, 500, 750 and 1000 before the first edit.
  for (int i = 0; i < 1200; ++i) {
    model.push_back(Numbered("v", i % 700));  // indexes 700.. repeat earlier texts
    list.Add(model.back());
  }
  for (int step = 0; step < 3000; ++step) {
    const auto n = static_cast<std::int32_t>(model.size());
    const std::int32_t index = static_cast<std::int32_t>(rng() % static_cast<unsigned>(n));
    // Two of the four values reach default, so about half the steps are reads.
    switch (rng() % 4) {
      case 0: {
        const std::string s = Numbered("i", step);
        list.Insert(index, s);
        model.insert(model.begin() + index, s);
        break;
      }
      case 1: {
        const std::string s = Numbered("s", step % 50);
        list.SetItems(index, s);
        model[static_cast<std::size_t>(index)] = s;
        break;
      }
      default:
        ASSERT_EQ(list.GetItems(index), model[static_cast<std::size_t>(index)]) << step;
    }
    // Done midway, so that 1499 further steps work on the renumbered items and rebuilt anchors.
    if (step == 1500) {
      const std::int32_t removed = list.RemoveDuplicates(true);
      Strings kept;
      for (const std::string& s : model)
        if (std::find(kept.begin(), kept.end(), s) == kept.end()) kept.push_back(s);
      EXPECT_EQ(removed, static_cast<std::int32_t>(model.size() - kept.size()));
      model = kept;
    }
  }
  ASSERT_EQ(list.Count(), static_cast<std::int32_t>(model.size()));
  EXPECT_EQ(list.ToArray(), model);
  // Steps of 7 keep the wanted item from being a neighbour of the last one read, so GetItems has
  // to search through Locate.
  for (std::int32_t i = list.Count() - 1; i >= 0; i -= 7) ASSERT_EQ(list.GetItems(i), model[i]);

  // Sorting after the inserts: every position still reads its text.
  for (const bool caseSensitive : {true, false}) {
    // The second round sorts the list the first one left. Sort moves texts between the existing
    // items and rebuilds the anchors, which the random reads then use.
    list.Sort(caseSensitive, 0);
    Strings sorted = list.ToArray();
    for (int k = 0; k < 2000; ++k) {
      const auto index = static_cast<std::int32_t>(rng() % sorted.size());
      ASSERT_EQ(list.GetItems(index), sorted[static_cast<std::size_t>(index)]);
    }
    std::sort(sorted.begin(), sorted.end());
    Strings before = model;
    std::sort(before.begin(), before.end());
    EXPECT_EQ(sorted, before);
  }
}

TEST(StrListTest, CopiesAreIndependentAndMovesEmptyTheSource) {
  TVXStrList a = ListOf({"b", "a"});
  a.Sort(true, 0);
  // Copying adds the texts one by one, which leaves the mark unset, and then takes the mark over
  // from the source.
  TVXStrList b = a;
  EXPECT_TRUE(b.Sorted());
  b.Add("c");
  EXPECT_EQ(a.ToArray(), (Strings{"a", "b"}));
  EXPECT_EQ(b.ToArray(), (Strings{"a", "b", "c"}));
  TVXStrList c = std::move(b);
  EXPECT_EQ(c.ToArray(), (Strings{"a", "b", "c"}));
  EXPECT_EQ(b.Count(), 0);  // NOLINT(bugprone-use-after-move): the source is left empty
  b = c;
  // c still holds three items, which are deleted before it takes over the chain of a; b has its
  // own copies.
  c = std::move(a);
  EXPECT_EQ(b.ToArray(), (Strings{"a", "b", "c"}));
  EXPECT_EQ(c.ToArray(), (Strings{"a", "b"}));
}

}  // namespace
