#include "search/mask.h"

#include <cstring>

#include "search/utf8.h"

namespace {

[[noreturn]] void InvalidCharSet(const std::string& maskText) {
  throw EConvertError("The char set in mask \"" + maskText + "\" is not valid!");
}

void CountOneChar(TMaskString& mask) {
  ++mask.MinChars;
  if (mask.MaxChars != kMaskNoUpperBound) ++mask.MaxChars;
}

// Parses the set that starts at text[i] == '['; leaves i after its ']'.
void ParseCharSet(const std::string& text, std::size_t& i, bool caseSensitive, TMaskString& mask) {
  TMaskChar& element = mask.Elements.emplace_back();
  element.Kind = mkCharSet;
  ++i;
  if (i < text.size() && text[i] == '!') {
    element.Negated = true;
    ++i;
  }
  auto fold = [caseSensitive](char c) {
    return static_cast<unsigned char>(caseSensitive ? c : AsciiLower(c));
  };
  // '-' as Last means that no member has been read yet.
  unsigned char last = '-';
  TMaskCharSet members;
  bool closed = false;
  while (i < text.size()) {
    if (Utf8SeqLength(text, i) > 1) InvalidCharSet(text);
    const char c = text[i];
    if (c == '-') {
      if (last == '-') InvalidCharSet(text);
      ++i;
      if (i >= text.size() || Utf8SeqLength(text, i) > 1) InvalidCharSet(text);
      const unsigned char high = fold(text[i]);
      for (unsigned v = last; v <= high; ++v) members.Add(static_cast<unsigned char>(v));
      ++i;
    } else if (c == ']') {
      closed = true;
      break;
    } else {
      last = fold(c);
      members.Add(last);
      ++i;
    }
  }
  if (!closed || members.Empty()) InvalidCharSet(text);
  element.Members = std::make_unique<TMaskCharSet>(members);
  CountOneChar(mask);
  ++i;
}

// Whether one mask element other than mkAnyText accepts the (already folded)
// character ch of length len.
bool Accepts(const TMaskChar& element, const char* ch, int len) {
  switch (element.Kind) {
    case mkLiteral:
      return len == element.LiteralLength && std::memcmp(ch, element.Literal, len) == 0;
    case mkCharSet:
      // A multi-byte character never matches a set, negated or not.
      return len == 1 && element.Members->Contains(static_cast<unsigned char>(ch[0])) != element.Negated;
    default:
      return true;
  }
}

}  // namespace

TMask::TMask(std::string_view maskText, bool caseSensitive)
    : caseSensitive_(caseSensitive), maskText_(maskText) {
  const std::string& text = maskText_;
  bool afterAnyText = false;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '*') {
      // Runs of '*' collapse into one element.
      if (!afterAnyText) {
        mask_.Elements.emplace_back().Kind = mkAnyText;
        mask_.MaxChars = kMaskNoUpperBound;
        afterAnyText = true;
      }
      ++i;
      continue;
    }
    afterAnyText = false;
    if (c == '?') {
      mask_.Elements.emplace_back().Kind = mkAnyChar;
      CountOneChar(mask_);
      ++i;
    } else if (c == '[') {
      ParseCharSet(text, i, caseSensitive_, mask_);
    } else {
      const int len = Utf8SeqLength(text, i);
      TMaskChar& element = mask_.Elements.emplace_back();
      element.Kind = mkLiteral;
      if (caseSensitive_) {
        std::memcpy(element.Literal, text.data() + i, len);
        element.LiteralLength = static_cast<std::uint8_t>(len);
      } else {
        element.LiteralLength = static_cast<std::uint8_t>(Utf8LowerChar(text.data() + i, len, element.Literal));
      }
      CountOneChar(mask_);
      i += len;
    }
  }
}

TMask::~TMask() = default;

bool TMask::Matches(std::string_view fileName) const {
  const std::size_t n = Utf8CodePointCount(fileName);
  if (n == 0) return mask_.MinChars == 0;
  if (n < static_cast<std::size_t>(mask_.MinChars) || n > static_cast<std::size_t>(mask_.MaxChars))
    return false;

  // Every element but '*' consumes exactly one character, so on a mismatch it
  // is enough to let the most recent '*' swallow one more character and retry
  // from there: the same answer as trying every split, without the
  // exponential cost of masks such as "*a*a*a*b".
  const std::vector<TMaskChar>& elements = mask_.Elements;
  const std::size_t count = elements.size();
  const std::size_t size = fileName.size();
  const char* name = fileName.data();
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::size_t e = 0;
  std::size_t p = 0;  // byte offset of the current character
  std::size_t starElement = kNone;
  std::size_t starPos = 0;
  char folded[4];
  while (true) {
    if (e < count) {
      const TMaskChar& element = elements[e];
      if (element.Kind == mkAnyText) {
        if (e + 1 == count) return true;
        starElement = e;
        starPos = p;
        ++e;
        continue;
      }
      if (p < size) {
        const int len = Utf8SeqLength(fileName, p);
        const char* ch = name + p;
        int foldedLen = len;
        if (!caseSensitive_ && element.Kind != mkAnyChar) {
          foldedLen = Utf8LowerChar(ch, len, folded);
          ch = folded;
        }
        if (Accepts(element, ch, foldedLen)) {
          p += len;
          ++e;
          continue;
        }
      }
    } else if (p == size) {
      return true;
    }
    if (starElement == kNone || starPos >= size) return false;
    starPos += Utf8SeqLength(fileName, starPos);
    p = starPos;
    e = starElement + 1;
  }
}

bool NameMatchesMask(std::string_view fileName, std::string_view maskText, bool caseSensitive) {
  const TMask mask(maskText, caseSensitive);
  return mask.Matches(fileName);
}
