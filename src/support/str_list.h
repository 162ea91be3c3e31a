#pragma once
// TVXStrList: the ordered list of strings passed around for masks,
// directories and found paths. A doubly linked list whose items carry four
// precomputed hashes of their text; those hashes are the list's only notion
// of equality, which keeps duplicate removal to integer comparisons. Sorting
// uses the system's locale-aware comparison.
#include <cstdint>
#include <string>
#include <vector>

// Hashes of an item's text T.
struct TSLHashes {
  std::uint32_t Hash31 = 0;       // Hash31(T)
  std::uint32_t Hash31Upper = 0;  // Hash31(Utf8ToUpper(T))
  std::uint32_t XXH = 0;          // XXH32(T), seed 0
  std::uint32_t XXHUpper = 0;     // XXH32(Utf8ToUpper(T)), seed 0
};

struct TSLItem {
  TSLHashes Hashes;
  std::string Str;
  std::int32_t ItemIndex = 0;  // always equal to the item's position
  TSLItem* Next = nullptr;
  TSLItem* Prev = nullptr;
};

// h := (h * 31) xor b for every byte b, wrapping in 32 bits; 0 for "".
std::uint32_t Hash31(const std::string& S);
// The four hashes of a text.
TSLHashes ComputeSLHashes(const std::string& S);

class TVXStrList {
 public:
  static constexpr std::uint32_t AnchorStep = 250;

  TVXStrList() = default;
  TVXStrList(const TVXStrList& Other);
  TVXStrList& operator=(const TVXStrList& Other);
  TVXStrList(TVXStrList&& Other) noexcept;
  TVXStrList& operator=(TVXStrList&& Other) noexcept;
  virtual ~TVXStrList();

  void Clear();
  std::int32_t Count() const { return Count_; }
  bool Sorted() const { return Sorted_; }
  bool SortedCaseSensitive() const { return SortedCaseSensitive_; }

  // Appends S; the returned item belongs to the list.
  TSLItem* Add(const std::string& S);
  void AddStrings(const TVXStrList& Other);
  // Inserts S before the item at Index; 0 <= Index < Count, so it never
  // appends. Raises Exception otherwise, leaving the list unchanged.
  void Insert(std::int32_t Index, const std::string& S);
  // The text at Index; raises Exception for an index outside 0..Count-1.
  std::string GetItems(std::int32_t Index) const;
  // Replaces the text at Index; raises Exception for an index outside 0..Count-1.
  void SetItems(std::int32_t Index, const std::string& S);

  // Sorts with the locale-aware comparison; Direction 0 ascending, any other
  // value descending. Equal texts may change their relative order.
  void Sort(bool CaseSensitive, std::int32_t Direction);
  // Removes every later item whose hashes equal an earlier one's (on a list
  // just sorted in the same case mode, where repeats are neighbours: every
  // item equal to the last one kept); returns how many were removed.
  std::int32_t RemoveDuplicates(bool CaseSensitive);

  void ToArray(std::vector<std::string>& A) const;
  std::vector<std::string> ToArray() const;
  void FromArray(const std::vector<std::string>& A);

 private:
  TSLItem* NewItem(const std::string& S) const;
  void Append(TSLItem* Item);
  // The item at Index, which the caller has checked; never null.
  TSLItem* Locate(std::int32_t Index) const;
  // Makes the list hold the texts of Items (every item of the list, in a new
  // order) in that order.
  void Reorder(const std::vector<TSLItem*>& Items);

  TSLItem* First_ = nullptr;
  TSLItem* Last_ = nullptr;
  std::int32_t Count_ = 0;
  mutable TSLItem* LastAccessed_ = nullptr;
  bool Sorted_ = false;
  bool SortedCaseSensitive_ = true;
  std::vector<TSLItem*> Anchors_;
};
