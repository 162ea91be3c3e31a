#include "search/mask.h"

#include <cstring>

#include "text/utf8.h"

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
inline bool Accepts(const TMaskChar& element, const char* ch, int len) {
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

// Byte length of the character at name[p]; ASCII without a call.
inline int CharLength(std::string_view name, std::size_t p) {
  return static_cast<unsigned char>(name[p]) < 0x80 ? 1 : Utf8SeqLength(name, p);
}

// Whether element accepts the character of length len at ch, folding it to
// lower case first unless caseSensitive.
inline bool AcceptsChar(const TMaskChar& element, const char* ch, int len, bool caseSensitive) {
  if (caseSensitive || element.Kind == mkAnyChar) return Accepts(element, ch, len);
  char folded[4];
  if (len == 1) {
    folded[0] = AsciiLower(ch[0]);
    return Accepts(element, folded, 1);
  }
  return Accepts(element, folded, Utf8LowerChar(ch, len, folded));
}

std::size_t CountChars(std::string_view name) {
  // Most names are ASCII, where every byte is a character: one pass that
  // only gathers the high bits settles them.
  unsigned char high = 0;
  for (const char c : name) high |= static_cast<unsigned char>(c);
  if (high < 0x80) return name.size();
  std::size_t count = 0;
  for (std::size_t i = 0; i < name.size(); i += CharLength(name, i)) ++count;
  return count;
}

// Matches elements [first, last), none of them mkAnyText, against the
// characters of name[p, end); true when they consume exactly that text.
bool MatchFixed(const TMaskChar* first, const TMaskChar* last, std::string_view name, std::size_t p,
                std::size_t end, bool caseSensitive) {
  for (; first != last; ++first) {
    if (p >= end) return false;
    const int len = CharLength(name, p);
    if (!AcceptsChar(*first, name.data() + p, len, caseSensitive)) return false;
    p += len;
  }
  return p == end;
}

// Matches elements [first, last), whose last one is mkAnyText, against the
// start of name up to end. Every other element consumes exactly one
// character, so on a mismatch it is enough to let the most recent '*' take
// one more character and retry from there: the same answer as trying every
// split, without the exponential cost of masks such as "*a*a*a*b".
bool MatchUpToLastStar(const TMaskChar* first, const TMaskChar* last, std::string_view name, std::size_t end,
                       bool caseSensitive) {
  const TMaskChar* e = first;
  std::size_t p = 0;
  const TMaskChar* star = nullptr;
  std::size_t starPos = 0;
  while (true) {
    if (e->Kind == mkAnyText) {
      if (e + 1 == last) return true;
      star = e++;
      starPos = p;
      continue;
    }
    if (p < end) {
      const int len = CharLength(name, p);
      if (AcceptsChar(*e, name.data() + p, len, caseSensitive)) {
        p += len;
        ++e;
        continue;
      }
    }
    if (star == nullptr || starPos >= end) return false;
    starPos += CharLength(name, starPos);
    p = starPos;
    e = star + 1;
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
  for (std::size_t k = 0; k < mask_.Elements.size(); ++k)
    if (mask_.Elements[k].Kind == mkAnyText) lastAnyText_ = static_cast<std::int64_t>(k);
}

TMask::~TMask() = default;

bool TMask::Matches(std::string_view fileName) const {
  // A mask that starts with a character of its own ("python3", "lib*.so")
  // turns most names down on their first character: when that one is ASCII
  // it is tested before the name is counted, as the match would test it.
  if (!fileName.empty() && !mask_.Elements.empty() && mask_.Elements[0].Kind != mkAnyText &&
      static_cast<unsigned char>(fileName[0]) < 0x80 &&
      !AcceptsChar(mask_.Elements[0], fileName.data(), 1, caseSensitive_))
    return false;
  const std::size_t n = CountChars(fileName);
  if (n == 0) return mask_.MinChars == 0;
  if (n < static_cast<std::size_t>(mask_.MinChars) || n > static_cast<std::size_t>(mask_.MaxChars))
    return false;

  const TMaskChar* first = mask_.Elements.data();
  const TMaskChar* last = first + mask_.Elements.size();
  if (lastAnyText_ < 0) return MatchFixed(first, last, fileName, 0, fileName.size(), caseSensitive_);

  // The elements after the last '*' match exactly the last characters of the
  // name; checking them first settles "*.exe" without trying any split.
  const TMaskChar* star = first + lastAnyText_;
  const std::size_t tailChars = static_cast<std::size_t>(last - star - 1);
  std::size_t tailStart = 0;
  for (std::size_t k = n - tailChars; k > 0; --k) tailStart += CharLength(fileName, tailStart);
  if (!MatchFixed(star + 1, last, fileName, tailStart, fileName.size(), caseSensitive_)) return false;
  return MatchUpToLastStar(first, star + 1, fileName, tailStart, caseSensitive_);
}

bool NameMatchesMask(std::string_view fileName, std::string_view maskText, bool caseSensitive) {
  const TMask mask(maskText, caseSensitive);
  return mask.Matches(fileName);
}

bool IsPlainName(std::string_view maskText) {
  return maskText.find_first_of("*?[") == std::string_view::npos;
}
