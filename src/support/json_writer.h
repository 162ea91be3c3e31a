#pragma once
// A small JSON text builder for the machine-readable output: one value
// written front to back into a string, commas and quoting done here. Strings
// are UTF-8; a byte that is not part of well-formed UTF-8 becomes U+FFFD, so
// the text is always valid JSON (data that must survive byte for byte is
// given as base64 instead, see Base64Encode). Control characters, '"' and
// '\' are escaped; everything else is written as it is. Safe on any thread
// (no shared state).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TJsonWriter {
 public:
  TJsonWriter& BeginObject();
  TJsonWriter& EndObject();
  TJsonWriter& BeginArray();
  TJsonWriter& EndArray();
  // The name of the next member of the enclosing object.
  TJsonWriter& Key(std::string_view name);
  TJsonWriter& String(std::string_view utf8);
  TJsonWriter& Int(std::int64_t value);
  TJsonWriter& Bool(bool value);
  TJsonWriter& Null();

  // The text written so far.
  const std::string& Text() const { return text_; }

 private:
  void BeforeValue();

  std::string text_;
  // Per open object or array: whether a member or element has been written.
  std::vector<bool> filled_;
  bool afterKey_ = false;
};

// The JSON string literal of utf8, quotes included, as TJsonWriter writes it.
std::string JsonQuoted(std::string_view utf8);

// Writes path as {"text": ...} when it is well-formed UTF-8, else as
// {"bytes": "<base64>"}, so that every name can be recovered exactly.
void WriteJsonPath(TJsonWriter& writer, std::string_view path);

// Standard base64 (RFC 4648, with "=" padding) of bytes.
std::string Base64Encode(std::string_view bytes);
