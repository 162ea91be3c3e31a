#include "support/str_list.h"

#include <xxhash.h>

#include <algorithm>
#include <array>
#include <utility>

#include "platform/collation.h"
#include "support/exception.h"
#include "support/quick_sort.h"
#include "text/utf8.h"

namespace {

[[noreturn]] void RaiseIndexError(const char* operation) {
  throw Exception(std::string("Exception! TVXStrList.") + operation + ": Index out of range");
}

// The pair of hashes that decides equality for duplicate removal.
std::uint64_t EqualityKey(const TSLItem* item, bool caseSensitive) {
  const TSLHashes& h = item->Hashes;
  return caseSensitive ? (std::uint64_t{h.Hash31} << 32) | h.XXH
                       : (std::uint64_t{h.Hash31Upper} << 32) | h.XXHUpper;
}

// The hash pairs already met by duplicate removal: open addressing over a
// table at most half full, so that a lookup is a step or two.
class HashPairSet {
 public:
  explicit HashPairSet(std::size_t count) {
    std::size_t capacity = 16;
    while (capacity < count * 2) capacity <<= 1;
    slots_.assign(capacity, 0);
    mask_ = capacity - 1;
  }

  // True when key was not in the set yet.
  bool Insert(std::uint64_t key) {
    if (key == 0) return !std::exchange(hasZero_, true);  // 0 marks a free slot
    for (std::size_t i = Spread(key) & mask_;; i = (i + 1) & mask_) {
      if (slots_[i] == key) return false;
      if (slots_[i] == 0) {
        slots_[i] = key;
        return true;
      }
    }
  }

 private:
  static std::size_t Spread(std::uint64_t k) {
    k ^= k >> 33;
    k *= 0xFF51AFD7ED558CCDull;
    k ^= k >> 33;
    return static_cast<std::size_t>(k);
  }

  std::vector<std::uint64_t> slots_;
  std::size_t mask_ = 0;
  bool hasZero_ = false;
};

// ---- The comparison used by Sort -----------------------------------------

// The character that holds the byte at pos, as a left-to-right scan with
// Utf8SeqLength delimits it: every byte that is not a continuation byte starts
// a character, and a continuation byte belongs to the nearest such byte before
// it only when that byte's sequence reaches it.
std::string_view CharContaining(std::string_view s, std::size_t pos) {
  if (!Utf8IsContinuation(static_cast<unsigned char>(s[pos])))
    return s.substr(pos, static_cast<std::size_t>(Utf8SeqLength(s, pos)));
  for (std::size_t d = 1; d <= 3 && d <= pos; ++d) {
    if (Utf8IsContinuation(static_cast<unsigned char>(s[pos - d]))) continue;
    const auto length = static_cast<std::size_t>(Utf8SeqLength(s, pos - d));
    if (length > d) return s.substr(pos - d, length);
    break;
  }
  return s.substr(pos, 1);
}

// Whether c is one well-formed UTF-8 character, i.e. one that converts to UTF-16.
bool IsWellFormedChar(std::string_view c) { return Utf8WellFormedLength(c, 0) == c.size(); }

// Case-sensitive order: bytes decide the common prefix, then the locale
// order of the two characters that differ (the bytes themselves when either
// is not well-formed), else the shorter text is first.
class CaseSensitiveCompare {
 public:
  int operator()(const std::string& a, const std::string& b) {
    const std::size_t n = std::min(a.size(), b.size());
    const auto diff = std::mismatch(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(n), b.begin());
    const auto k = static_cast<std::size_t>(diff.first - a.begin());
    if (k == n) return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
    const std::string_view ca = CharContaining(a, k);
    const std::string_view cb = CharContaining(b, k);
    if (!IsWellFormedChar(ca) || !IsWellFormedChar(cb))
      return static_cast<unsigned char>(a[k]) < static_cast<unsigned char>(b[k]) ? -1 : 1;
    if (ca.size() == 1 && cb.size() == 1) return AsciiOrder(ca[0], cb[0]);
    return platform::CompareLocaleText(ca, cb, false);
  }

 private:
  // Paths differ mostly in ASCII characters: their locale order is asked
  // once per pair.
  int AsciiOrder(char x, char y) {
    signed char& cached = ascii_[static_cast<std::size_t>(x) * 128 + static_cast<std::size_t>(y)];
    if (cached == kUnknown) {
      const int r = platform::CompareLocaleText(std::string_view(&x, 1), std::string_view(&y, 1), false);
      cached = static_cast<signed char>((r > 0) - (r < 0));
    }
    return cached;
  }

  static constexpr signed char kUnknown = 2;
  std::array<signed char, 128 * 128> ascii_ = MakeUnknown();
  static std::array<signed char, 128 * 128> MakeUnknown() {
    std::array<signed char, 128 * 128> a{};
    a.fill(kUnknown);
    return a;
  }
};

}  // namespace

std::uint32_t Hash31(const std::string& S) {
  std::uint32_t h = 0;
  for (unsigned char b : S) h = (h * 31u) ^ b;
  return h;
}

TSLHashes ComputeSLHashes(const std::string& S) {
  TSLHashes h;
  h.XXH = XXH32(S.data(), S.size(), 0);
  // Every list item is hashed, and most texts are short ASCII paths: for
  // those the upper-case form (only a-z change) is built on the stack.
  constexpr std::size_t kShort = 512;
  if (S.size() <= kShort) {
    char upper[kShort];
    std::uint32_t plain = 0, raised = 0;
    bool ascii = true;
    for (std::size_t i = 0; i < S.size(); ++i) {
      const auto b = static_cast<unsigned char>(S[i]);
      ascii = ascii && b < 0x80;
      const auto u = static_cast<unsigned char>(AsciiUpper(S[i]));
      upper[i] = static_cast<char>(u);
      plain = (plain * 31u) ^ b;
      raised = (raised * 31u) ^ u;
    }
    if (ascii) {
      h.Hash31 = plain;
      h.Hash31Upper = raised;
      h.XXHUpper = XXH32(upper, S.size(), 0);
      return h;
    }
  }
  const std::string upper = Utf8ToUpper(S);
  h.Hash31 = Hash31(S);
  h.Hash31Upper = Hash31(upper);
  h.XXHUpper = XXH32(upper.data(), upper.size(), 0);
  return h;
}

// ---- Construction ----------------------------------------------------------

TVXStrList::TVXStrList(const TVXStrList& Other) {
  AddStrings(Other);
  Sorted_ = Other.Sorted_;
  SortedCaseSensitive_ = Other.SortedCaseSensitive_;
}

TVXStrList& TVXStrList::operator=(const TVXStrList& Other) {
  if (this != &Other) {
    TVXStrList copy(Other);
    *this = std::move(copy);
  }
  return *this;
}

TVXStrList::TVXStrList(TVXStrList&& Other) noexcept { *this = std::move(Other); }

TVXStrList& TVXStrList::operator=(TVXStrList&& Other) noexcept {
  if (this != &Other) {
    Clear();
    First_ = std::exchange(Other.First_, nullptr);
    Last_ = std::exchange(Other.Last_, nullptr);
    Count_ = std::exchange(Other.Count_, 0);
    LastAccessed_ = std::exchange(Other.LastAccessed_, nullptr);
    Sorted_ = std::exchange(Other.Sorted_, false);
    SortedCaseSensitive_ = std::exchange(Other.SortedCaseSensitive_, true);
    Anchors_ = std::move(Other.Anchors_);
    Other.Anchors_.clear();
  }
  return *this;
}

TVXStrList::~TVXStrList() { Clear(); }

void TVXStrList::Clear() {
  TSLItem* item = First_;
  while (item != nullptr) {
    TSLItem* next = item->Next;
    delete item;
    item = next;
  }
  First_ = Last_ = LastAccessed_ = nullptr;
  Count_ = 0;
  Sorted_ = false;
  SortedCaseSensitive_ = true;
  Anchors_.clear();
}

// ---- Adding and reading ----------------------------------------------------

TSLItem* TVXStrList::NewItem(const std::string& S) const {
  auto* item = new TSLItem;
  item->Str = S;
  item->Hashes = ComputeSLHashes(S);
  return item;
}

void TVXStrList::Append(TSLItem* Item) {
  Item->Prev = Last_;
  Item->Next = nullptr;
  if (Last_ != nullptr)
    Last_->Next = Item;
  else
    First_ = Item;
  Last_ = Item;
  ++Count_;
  Item->ItemIndex = Count_ - 1;
  if (Item->ItemIndex > 0 && static_cast<std::uint32_t>(Item->ItemIndex) % AnchorStep == 0)
    Anchors_.push_back(Item);
}

TSLItem* TVXStrList::Add(const std::string& S) {
  TSLItem* item = NewItem(S);
  Append(item);
  Sorted_ = false;
  return item;
}

void TVXStrList::AddStrings(const TVXStrList& Other) {
  // Counted first, so that adding a list to itself copies it once.
  const std::int32_t n = Other.Count_;
  const TSLItem* item = Other.First_;
  for (std::int32_t i = 0; i < n && item != nullptr; ++i, item = item->Next) Add(item->Str);
  Sorted_ = false;
}

TSLItem* TVXStrList::Locate(std::int32_t Index) const {
  if (Index == Count_ - 1) return Last_;
  if (Index == 0) return First_;
  TSLItem* start = nullptr;
  if (static_cast<std::uint32_t>(Count_) >= AnchorStep && !Anchors_.empty()) {
    std::int32_t k = Index / static_cast<std::int32_t>(AnchorStep) - 1;
    if (k < 0) k = 0;
    const auto anchors = static_cast<std::int32_t>(Anchors_.size());
    if (k >= anchors) {
      start = Last_;
    } else {
      start = Anchors_[static_cast<std::size_t>(k)];
      if (k != anchors - 1 && start->ItemIndex > 0 && Index % start->ItemIndex > 125)
        start = Anchors_[static_cast<std::size_t>(k) + 1];
    }
  } else {
    start = Index > Count_ / 2 ? Last_ : First_;
  }
  TSLItem* item = start;
  if (item->ItemIndex >= Index) {
    while (item->ItemIndex != Index) item = item->Prev;
  } else {
    while (item->ItemIndex != Index) item = item->Next;
  }
  return item;
}

void TVXStrList::Insert(std::int32_t Index, const std::string& S) {
  if (Count_ <= 0 || Index < 0 || Index >= Count_) RaiseIndexError("Insert");
  TSLItem* item = NewItem(S);
  TSLItem* at = Locate(Index);
  item->Prev = at->Prev;
  item->Next = at;
  if (at->Prev != nullptr)
    at->Prev->Next = item;
  else
    First_ = item;
  at->Prev = item;
  item->ItemIndex = Index;
  for (TSLItem* p = at; p != nullptr; p = p->Next) ++p->ItemIndex;
  ++Count_;
  LastAccessed_ = nullptr;
  Sorted_ = false;
  if (Index > 0 && static_cast<std::uint32_t>(Index) % AnchorStep == 0) Anchors_.push_back(item);
}

std::string TVXStrList::GetItems(std::int32_t Index) const {
  if (Count_ <= 0 || Index < 0 || Index >= Count_) RaiseIndexError("GetItems");
  TSLItem* item = nullptr;
  // Reading front to back or back to front costs one step per item.
  if (LastAccessed_ != nullptr) {
    if (LastAccessed_->Next != nullptr && LastAccessed_->Next->ItemIndex == Index)
      item = LastAccessed_->Next;
    else if (LastAccessed_->Prev != nullptr && LastAccessed_->Prev->ItemIndex == Index)
      item = LastAccessed_->Prev;
    else if (LastAccessed_->ItemIndex == Index)
      item = LastAccessed_;
  }
  if (item == nullptr) item = Locate(Index);
  LastAccessed_ = item;
  return item->Str;
}

void TVXStrList::SetItems(std::int32_t Index, const std::string& S) {
  if (Count_ <= 0 || Index < 0 || Index >= Count_) RaiseIndexError("SetItems");
  TSLItem* item = Locate(Index);
  TSLHashes hashes = ComputeSLHashes(S);
  item->Str = S;
  item->Hashes = hashes;
  Sorted_ = false;
}

void TVXStrList::ToArray(std::vector<std::string>& A) const {
  A.clear();
  A.reserve(static_cast<std::size_t>(Count_));
  for (const TSLItem* item = First_; item != nullptr; item = item->Next) A.push_back(item->Str);
}

std::vector<std::string> TVXStrList::ToArray() const {
  std::vector<std::string> a;
  ToArray(a);
  return a;
}

void TVXStrList::FromArray(const std::vector<std::string>& A) {
  Clear();
  for (const std::string& s : A) Add(s);
}

// ---- Sorting and duplicates ------------------------------------------------

void TVXStrList::Sort(bool CaseSensitive, std::int32_t Direction) {
  if (Count_ < 2) return;
  std::vector<TSLItem*> items;
  items.reserve(static_cast<std::size_t>(Count_));
  for (TSLItem* item = First_; item != nullptr; item = item->Next) items.push_back(item);
  const auto n = static_cast<std::int32_t>(items.size());
  const int sign = Direction == 0 ? 1 : -1;
  // The items are sorted as the array of their texts would be, and their
  // texts then put in that order: the same list as refilling it with the
  // sorted texts, without copying texts or computing their hashes again.
  if (CaseSensitive) {
    CaseSensitiveCompare compare;
    QuickSortPositions(
        n,
        [&](std::int32_t i, std::int32_t j) {
          return sign * compare(items[static_cast<std::size_t>(i)]->Str, items[static_cast<std::size_t>(j)]->Str);
        },
        [&](std::int32_t i, std::int32_t j) {
          std::swap(items[static_cast<std::size_t>(i)], items[static_cast<std::size_t>(j)]);
        });
    Reorder(items);
  } else {
    // Each text is prepared once. The array sorted holds each prepared
    // text's head beside its position, so that most comparisons read nothing
    // else.
    std::vector<std::string_view> texts;
    texts.reserve(items.size());
    for (const TSLItem* item : items) texts.emplace_back(item->Str);
    const platform::CollationKeys keys(texts, true);
    struct Entry {
      std::uint64_t Head;
      std::size_t Index;
    };
    std::vector<Entry> entries(items.size());
    for (std::size_t i = 0; i < entries.size(); ++i) entries[i] = {keys.Head(i), i};
    QuickSortPositions(
        n,
        [&](std::int32_t i, std::int32_t j) {
          const Entry& a = entries[static_cast<std::size_t>(i)];
          const Entry& b = entries[static_cast<std::size_t>(j)];
          if (a.Head != b.Head) return a.Head < b.Head ? -sign : sign;
          return sign * keys.Compare(a.Index, b.Index);
        },
        [&](std::int32_t i, std::int32_t j) {
          std::swap(entries[static_cast<std::size_t>(i)], entries[static_cast<std::size_t>(j)]);
        });
    std::vector<TSLItem*> sorted;
    sorted.reserve(items.size());
    for (const Entry& e : entries) sorted.push_back(items[e.Index]);
    Reorder(sorted);
  }
  Sorted_ = true;
  SortedCaseSensitive_ = CaseSensitive;
}

void TVXStrList::Reorder(const std::vector<TSLItem*>& Items) {
  // The texts and their hashes move into the chain's items in the new order;
  // the chain and its indexes stay. So nothing is allocated per item, and
  // walking the list still walks memory in the order the items were made.
  // The temporary arrays come first, so that a failure leaves the list as it
  // was.
  const std::size_t n = Items.size();
  std::vector<std::string> texts(n);
  std::vector<TSLHashes> hashes(n);
  for (std::size_t i = 0; i < n; ++i) {
    texts[i] = std::move(Items[i]->Str);
    hashes[i] = Items[i]->Hashes;
  }
  // As after refilling, the anchors are the items at the positive multiples
  // of the step, in order.
  Anchors_.clear();
  std::size_t i = 0;
  for (TSLItem* item = First_; item != nullptr && i < n; item = item->Next, ++i) {
    item->Str = std::move(texts[i]);
    item->Hashes = hashes[i];
    if (i > 0 && i % AnchorStep == 0) Anchors_.push_back(item);
  }
  LastAccessed_ = nullptr;
}

std::int32_t TVXStrList::RemoveDuplicates(bool CaseSensitive) {
  if (Count_ < 2) return 0;
  std::int32_t removed = 0;
  // One walk removes, renumbers the kept items and collects the anchors the
  // table gets when anything was removed.
  std::int32_t index = 0;
  std::vector<TSLItem*> anchors;
  const auto keep = [&](TSLItem* item) {
    item->ItemIndex = index;
    if (index > 0 && static_cast<std::uint32_t>(index) % AnchorStep == 0) anchors.push_back(item);
    ++index;
  };
  const auto remove = [&](TSLItem* item) {
    if (item->Prev != nullptr)
      item->Prev->Next = item->Next;
    else
      First_ = item->Next;
    if (item->Next != nullptr)
      item->Next->Prev = item->Prev;
    else
      Last_ = item->Prev;
    if (LastAccessed_ == item) LastAccessed_ = nullptr;
    delete item;
    --Count_;
    ++removed;
  };
  if (Sorted_ && SortedCaseSensitive_ == CaseSensitive) {
    // Sorted the same way: a duplicate follows the item it repeats.
    TSLItem* kept = First_;
    keep(kept);
    TSLItem* item = kept->Next;
    while (item != nullptr) {
      TSLItem* next = item->Next;
      if (EqualityKey(item, CaseSensitive) == EqualityKey(kept, CaseSensitive)) {
        remove(item);
      } else {
        kept = item;
        keep(item);
      }
      item = next;
    }
  } else {
    // Removing every later item equal to each item in turn keeps the first
    // item of every hash pair; a set of the pairs seen finds the same items
    // in one pass.
    HashPairSet seen(static_cast<std::size_t>(Count_));
    TSLItem* item = First_;
    while (item != nullptr) {
      TSLItem* next = item->Next;
      if (seen.Insert(EqualityKey(item, CaseSensitive)))
        keep(item);
      else
        remove(item);
      item = next;
    }
  }
  if (removed > 0) Anchors_ = std::move(anchors);
  return removed;
}
