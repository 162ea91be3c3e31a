/*
 * Turns JSON text into a tree of TJsonValue, and reads paths and base64 out of such a tree.
 * ParseJson makes one Parser over the text, whose Value looks at the next character, hands over to
 * the reader for that kind and is called again for the values inside arrays and objects. All
 * readers move the same pos_, and a fault comes back as nullopt through every caller, so no
 * partial tree is handed out. ReadJsonPath works on a finished tree and calls Base64Decode when
 * the path was stored as bytes.
 */
#include "support/json_reader.h"

#include <limits>
#include <utility>

#include "text/utf8.h"

namespace {

// Bounds the recursion of Value through ArrayValue and ObjectValue, and with it the stack a text
// can use. The outermost value has depth 0, so 64 nested brackets reach depth 63 and pass, while a
// 65th reaches depth 64 and gives none.
constexpr int kMostDepth = 64;

// Reads one value at a time from the text; every method leaves pos_ after
// what it read, and gives none at the first fault.
class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  std::optional<TJsonValue> Document() {
    std::optional<TJsonValue> value = Value(0);
    SkipSpace();
    // Text left after the value is a fault; this also catches what the single readers stop at,
    // such as the "x" of "truex" or the second number of "1 2".
    if (!value || pos_ != text_.size()) return std::nullopt;
    return value;
  }

 private:
  void SkipSpace() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' ||
                                   text_[pos_] == '\n' || text_[pos_] == '\r'))
      ++pos_;
  }

  // Skips white space first, so callers need not. When c is not there, only white space has been
  // passed, and the caller can try another character at the same place.
  bool Take(char c) {
    SkipSpace();
    if (pos_ >= text_.size() || text_[pos_] != c) return false;
    ++pos_;
    return true;
  }

  // Skips no white space, as the parts of a word or of a surrogate pair must adjoin. Near the end
  // substr gives a shorter piece, which then differs from word.
  bool TakeWord(std::string_view word) {
    if (text_.substr(pos_, word.size()) != word) return false;
    pos_ += word.size();
    return true;
  }

  std::optional<TJsonValue> Value(int depth) {
    SkipSpace();
    if (pos_ >= text_.size() || depth >= kMostDepth) return std::nullopt;
    switch (text_[pos_]) {
      case '{': return ObjectValue(depth);
      case '[': return ArrayValue(depth);
      case '"': {
        std::optional<std::string> text = StringText();
        if (!text) return std::nullopt;
        return TJsonValue::String(std::move(*text));
      }
      case 't': return TakeWord("true") ? std::optional(TJsonValue::Bool(true)) : std::nullopt;
      case 'f': return TakeWord("false") ? std::optional(TJsonValue::Bool(false)) : std::nullopt;
      case 'n': return TakeWord("null") ? std::optional(TJsonValue::Null()) : std::nullopt;
      // Whatever starts no other kind lands here, so a stray character, or the ']' after a
      // trailing comma, is refused for having no digits.
      default: return NumberValue();
    }
  }

  std::optional<TJsonValue> ObjectValue(int depth) {
    ++pos_;  // '{'
    std::map<std::string, TJsonValue, std::less<>> members;
    if (Take('}')) return TJsonValue::Object(std::move(members));
    do {
      SkipSpace();
      // Checked before StringText, which steps over its first character unseen. It also refuses a
      // trailing comma, since '}' is no quote.
      if (pos_ >= text_.size() || text_[pos_] != '"') return std::nullopt;
      std::optional<std::string> name = StringText();
      if (!name || !Take(':')) return std::nullopt;
      std::optional<TJsonValue> value = Value(depth + 1);
      if (!value) return std::nullopt;
      // Overwrites an earlier member of the same name: {"a":1,"a":2} keeps 2.
      members.insert_or_assign(std::move(*name), std::move(*value));
    } while (Take(','));
    if (!Take('}')) return std::nullopt;
    return TJsonValue::Object(std::move(members));
  }

  std::optional<TJsonValue> ArrayValue(int depth) {
    ++pos_;  // '['
    std::vector<TJsonValue> elements;
    if (Take(']')) return TJsonValue::Array(std::move(elements));
    do {
      std::optional<TJsonValue> value = Value(depth + 1);
      if (!value) return std::nullopt;
      elements.push_back(std::move(*value));
    } while (Take(','));
    if (!Take(']')) return std::nullopt;
    return TJsonValue::Array(std::move(elements));
  }

  std::optional<TJsonValue> NumberValue() {
    const bool negative = pos_ < text_.size() && text_[pos_] == '-';
    if (negative) ++pos_;
    const std::size_t start = pos_;
    // Collected as a negative number, whose range includes the lowest value.
    std::int64_t value = 0;
    constexpr std::int64_t kLowest = std::numeric_limits<std::int64_t>::min();
    while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') {
      const int digit = text_[pos_++] - '0';
      // Tests before multiplying, as signed overflow is undefined. With value at
      // -922337203685477580, a digit 8 gives the bound -922337203685477580 and passes, reaching
      // the lowest value exactly; a digit 9 gives -922337203685477579 and is refused.
      if (value < (kLowest + digit) / 10) return std::nullopt;
      value = value * 10 - digit;
    }
    const std::size_t digits = pos_ - start;
    // Refuses a lone "-" and leading zeros: "0" passes, "01" does not.
    if (digits == 0 || (digits > 1 && text_[start] == '0')) return std::nullopt;
    if (pos_ < text_.size() && (text_[pos_] == '.' || text_[pos_] == 'e' || text_[pos_] == 'E'))
      return std::nullopt;
    // The lowest value has no positive counterpart in 64 bits, so negating it below would
    // overflow.
    if (!negative && value == kLowest) return std::nullopt;
    return TJsonValue::Number(negative ? value : -value);
  }

  // Four hexadecimal digits after "\u".
  std::optional<std::uint32_t> Hex4() {
    if (pos_ + 4 > text_.size()) return std::nullopt;
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = text_[pos_++];
      value <<= 4;
      if (c >= '0' && c <= '9')
        value |= static_cast<std::uint32_t>(c - '0');
      else if (c >= 'a' && c <= 'f')
        value |= static_cast<std::uint32_t>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F')
        value |= static_cast<std::uint32_t>(c - 'A' + 10);
      else
        return std::nullopt;
    }
    return value;
  }

  // The code point of a \u escape (pos_ after the 'u'), a surrogate pair
  // taken together.
  std::optional<std::uint32_t> EscapedCodePoint() {
    const std::optional<std::uint32_t> first = Hex4();
    // A low surrogate cannot come first; a high one must be followed at once by a second escape
    // holding a low one.
    if (!first || (*first >= 0xDC00 && *first <= 0xDFFF)) return std::nullopt;
    if (*first < 0xD800 || *first > 0xDBFF) return first;
    if (!TakeWord("\\u")) return std::nullopt;
    const std::optional<std::uint32_t> second = Hex4();
    if (!second || *second < 0xDC00 || *second > 0xDFFF) return std::nullopt;
    return 0x10000 + ((*first - 0xD800) << 10) + (*second - 0xDC00);
  }

  // Expects pos_ at the opening quote and leaves it after the closing one. Serves both string
  // values and member names.
  std::optional<std::string> StringText() {
    ++pos_;  // '"'
    std::string out;
    while (pos_ < text_.size()) {
      const char c = text_[pos_++];
      if (c == '"') return out;
      // Control characters must come escaped. The cast matters where char is signed: bytes from
      // 0x80 up would be negative there and be refused too.
      if (static_cast<unsigned char>(c) < 0x20) return std::nullopt;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (pos_ >= text_.size()) return std::nullopt;
      switch (text_[pos_++]) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          const std::optional<std::uint32_t> cp = EscapedCodePoint();
          if (!cp) return std::nullopt;
          Utf8Append(out, *cp);
          break;
        }
        default: return std::nullopt;
      }
    }
    return std::nullopt;  // no closing quote
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

// The six-bit value of a base64 character, or -1 for any other, '=' included; Base64Decode relies
// on that to refuse misplaced padding.
int Base64Digit(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

// The pointer leads into this value's own map, so it is good only while this value lives
// unchanged.
const TJsonValue* TJsonValue::Find(std::string_view name) const {
  if (kind_ != Kind::kObject) return nullptr;
  const auto found = members_.find(name);
  return found == members_.end() ? nullptr : &found->second;
}

std::optional<std::int64_t> TJsonValue::AsInt() const {
  if (kind_ != Kind::kNumber) return std::nullopt;
  return number_;
}

std::optional<bool> TJsonValue::AsBool() const {
  if (kind_ != Kind::kBool) return std::nullopt;
  return number_ != 0;
}

TJsonValue TJsonValue::Bool(bool value) {
  TJsonValue v(Kind::kBool);
  v.number_ = value ? 1 : 0;
  return v;
}

TJsonValue TJsonValue::Number(std::int64_t value) {
  TJsonValue v(Kind::kNumber);
  v.number_ = value;
  return v;
}

TJsonValue TJsonValue::String(std::string text) {
  TJsonValue v(Kind::kString);
  v.text_ = std::move(text);
  return v;
}

TJsonValue TJsonValue::Array(std::vector<TJsonValue> elements) {
  TJsonValue v(Kind::kArray);
  v.elements_ = std::move(elements);
  return v;
}

TJsonValue TJsonValue::Object(std::map<std::string, TJsonValue, std::less<>> members) {
  TJsonValue v(Kind::kObject);
  v.members_ = std::move(members);
  return v;
}

// The parser only views text, but the tree holds its own strings, so the result may outlive text.
std::optional<TJsonValue> ParseJson(std::string_view text) { return Parser(text).Document(); }

std::optional<std::string> ReadJsonPath(const TJsonValue& value) {
  // Find gives nullptr for anything but an object, so value may be of any kind. A string under
  // "text" wins; otherwise "bytes" is tried.
  if (const TJsonValue* text = value.Find("text"); text && text->IsString())
    return *text->AsString();
  if (const TJsonValue* bytes = value.Find("bytes"); bytes && bytes->IsString())
    return Base64Decode(*bytes->AsString());
  return std::nullopt;
}

// Takes four characters at a time as 24 bits, giving three bytes. Empty text gives an empty
// string, not none.
std::optional<std::string> Base64Decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::string out;
  out.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    // Padding counts only in the last group, and a '=' in third place only when the fourth is one
    // too. Elsewhere it goes to Base64Digit and is refused, as in "Zg==Zg==".
    const int pad = last ? (text[i + 3] == '=' ? (text[i + 2] == '=' ? 2 : 1) : 0) : 0;
    std::uint32_t n = 0;
    for (int k = 0; k < 4; ++k) {
      // Padded places count as zero bits: "Zg==" gives 25, 32, 0, 0, so n is 0x660000 and the one
      // byte kept is 0x66, "f".
      const int digit = k >= 4 - pad ? 0 : Base64Digit(text[i + k]);
      if (digit < 0) return std::nullopt;
      n = (n << 6) | static_cast<std::uint32_t>(digit);
    }
    out += static_cast<char>(n >> 16);
    if (pad < 2) out += static_cast<char>((n >> 8) & 0xFF);
    if (pad < 1) out += static_cast<char>(n & 0xFF);
  }
  return out;
}
