/*
 * Builds JSON by appending to one text, with the commas put in by the writer itself. Every value
 * and every key passes through BeforeValue, which consults filled_, one flag for each open object
 * or array, and afterKey_, set between a key and its value. Callers must give a key before each
 * value in an object and close what they open in reverse order, as nothing here checks it.
 * WriteJsonPath and Base64Encode build on this to store paths that are not UTF-8.
 */
#include "support/json_writer.h"

#include "text/utf8.h"

namespace {

void AppendQuoted(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b >= 0x80) {
      // A well-formed sequence is copied whole; a bad byte is replaced alone and the scan resumes
      // at the next, so "caf\xe9.txt" keeps its ".txt".
      const std::size_t length = Utf8WellFormedLength(text, i);
      if (length == 0) {
        out += "\xEF\xBF\xBD";  // U+FFFD for a byte that is not UTF-8
        ++i;
      } else {
        out.append(text, i, length);
        i += length;
      }
      continue;
    }
    ++i;
    switch (b) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (b < 0x20 || b == 0x7F) {
          out += "\\u00";
          out += kHex[b >> 4];
          out += kHex[b & 0xF];
        } else {
          out += static_cast<char>(b);
        }
    }
  }
  out += '"';
}

}  // namespace

// Puts the comma before an element rather than after it, so none trails. In an array, 1 finds the
// flag false and only sets it; 2 finds it true and gives "[1,2". A value after a key gets no
// comma, as Key has already dealt with it.
void TJsonWriter::BeforeValue() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (!filled_.empty()) {
    if (filled_.back()) text_ += ',';
    filled_.back() = true;
  }
}

TJsonWriter& TJsonWriter::BeginObject() {
  BeforeValue();
  text_ += '{';
  // Pushed after BeforeValue, so that the comma and the mark go to the enclosing container, not to
  // this one.
  filled_.push_back(false);
  return *this;
}

TJsonWriter& TJsonWriter::EndObject() {
  text_ += '}';
  // Needs an object still open: pop_back on an empty stack is undefined.
  filled_.pop_back();
  return *this;
}

TJsonWriter& TJsonWriter::BeginArray() {
  BeforeValue();
  text_ += '[';
  filled_.push_back(false);
  return *this;
}

TJsonWriter& TJsonWriter::EndArray() {
  text_ += ']';
  filled_.pop_back();
  return *this;
}

TJsonWriter& TJsonWriter::Key(std::string_view name) {
  BeforeValue();
  AppendQuoted(text_, name);
  text_ += ':';
  afterKey_ = true;
  return *this;
}

TJsonWriter& TJsonWriter::String(std::string_view utf8) {
  BeforeValue();
  AppendQuoted(text_, utf8);
  return *this;
}

TJsonWriter& TJsonWriter::Int(std::int64_t value) {
  BeforeValue();
  text_ += std::to_string(value);
  return *this;
}

TJsonWriter& TJsonWriter::Bool(bool value) {
  BeforeValue();
  text_ += value ? "true" : "false";
  return *this;
}

TJsonWriter& TJsonWriter::Null() {
  BeforeValue();
  text_ += "null";
  return *this;
}

std::string JsonQuoted(std::string_view utf8) {
  std::string out;
  AppendQuoted(out, utf8);
  return out;
}

void WriteJsonPath(TJsonWriter& writer, std::string_view path) {
  writer.BeginObject();
  // String would replace bad bytes with U+FFFD and lose the path, so such paths go out as base64,
  // which ReadJsonPath undoes.
  if (Utf8IsWellFormed(path))
    writer.Key("text").String(path);
  else
    writer.Key("bytes").String(Base64Encode(path));
  writer.EndObject();
}

std::string Base64Encode(std::string_view bytes) {
  static constexpr char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  // Through unsigned char first, or a byte such as 0xE9 would extend its sign over the other bytes
  // of n where char is signed.
  const auto at = [&](std::size_t k) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[k])); };
  for (; i + 3 <= bytes.size(); i += 3) {
    const std::uint32_t n = (at(i) << 16) | (at(i + 1) << 8) | at(i + 2);
    for (int shift = 18; shift >= 0; shift -= 6) out += kAlphabet[(n >> shift) & 0x3F];
  }
  const std::size_t rest = bytes.size() - i;
  if (rest > 0) {
    // The second byte is read only when there is one. "f" gives 0x660000 and "Zg=="; "fo" gives
    // 0x666F00 and "Zm8=".
    const std::uint32_t n = (at(i) << 16) | (rest == 2 ? at(i + 1) << 8 : 0);
    out += kAlphabet[(n >> 18) & 0x3F];
    out += kAlphabet[(n >> 12) & 0x3F];
    out += rest == 2 ? kAlphabet[(n >> 6) & 0x3F] : '=';
    out += '=';
  }
  return out;
}
