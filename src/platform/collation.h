#pragma once
// Locale-aware ordering of texts in the user's default locale, as used for
// sorting string lists. Texts are UTF-8; ill-formed bytes are compared as if
// each were U+FFFD. The system collator is set up on first use only.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Three-way order of two texts: negative when a sorts before b, 0 when the
// locale ranks them equal, positive otherwise. With ignoreCase, letters that
// differ only in case are equal.
int CompareLocaleText(std::string_view a, std::string_view b, bool ignoreCase);

// The texts of a list prepared once for sorting it: Compare(i, j) has the
// sign of CompareLocaleText(texts[i], texts[j], ignoreCase). How a text is
// prepared is the platform's business: a collation sort key where the system
// offers one whose order is the comparison's, else the text in the system's
// wide form, converted once instead of at every comparison. Everything is
// kept in a few contiguous blocks, so that comparisons stay in the caches.
class CollationKeys {
 public:
  CollationKeys(const std::vector<std::string_view>& texts, bool ignoreCase);

  std::size_t Size() const { return heads_.size(); }
  // An order-preserving summary of text i: two texts whose heads differ
  // compare as their heads do; equal heads decide nothing.
  std::uint64_t Head(std::size_t i) const { return heads_[i]; }
  int Compare(std::size_t i, std::size_t j) const;

 private:
  bool ignoreCase_;
  std::vector<std::uint64_t> heads_;
  std::vector<std::size_t> offsets_;  // text i is [offsets_[i], offsets_[i + 1])
  std::string bytes_;                 // sort-key bytes after the head
  std::wstring wide_;                 // or the texts in the wide form
};

}  // namespace platform
