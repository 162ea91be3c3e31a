#pragma once
// A small JSON reader for reading back the program's own records (--json
// lines): one text holding one value, parsed into a tree. Strings come out
// as UTF-8 (\u escapes, surrogate pairs included, decoded); numbers are kept
// as whole numbers only, since the records hold no others. Safe on any
// thread (no shared state).
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TJsonValue {
 public:
  enum class Kind : std::int32_t { kNull, kBool, kNumber, kString, kArray, kObject };

  Kind Type() const { return kind_; }
  bool IsNull() const { return kind_ == Kind::kNull; }
  bool IsString() const { return kind_ == Kind::kString; }
  bool IsObject() const { return kind_ == Kind::kObject; }
  bool IsArray() const { return kind_ == Kind::kArray; }

  // The member of that name, nullptr when this is no object or has none (the
  // last one when a name comes twice).
  const TJsonValue* Find(std::string_view name) const;
  // This string's text, nullptr for any other kind.
  const std::string* AsString() const { return kind_ == Kind::kString ? &text_ : nullptr; }
  // This whole number or true/false; none for any other kind.
  std::optional<std::int64_t> AsInt() const;
  std::optional<bool> AsBool() const;
  // The elements of an array (empty for any other kind).
  const std::vector<TJsonValue>& Elements() const { return elements_; }

  static TJsonValue Null() { return TJsonValue(Kind::kNull); }
  static TJsonValue Bool(bool value);
  static TJsonValue Number(std::int64_t value);
  static TJsonValue String(std::string text);
  static TJsonValue Array(std::vector<TJsonValue> elements);
  static TJsonValue Object(std::map<std::string, TJsonValue, std::less<>> members);

 private:
  explicit TJsonValue(Kind kind) : kind_(kind) {}

  Kind kind_ = Kind::kNull;
  std::int64_t number_ = 0;
  std::string text_;
  std::vector<TJsonValue> elements_;
  std::map<std::string, TJsonValue, std::less<>> members_;
};

// The value text holds, with nothing but white space around it; none when it
// is no well-formed JSON, when a number has a fraction or exponent or leaves
// 64 bits, or when arrays and objects nest deeper than 64.
std::optional<TJsonValue> ParseJson(std::string_view text);

// A path as WriteJsonPath writes it ({"text": ...} or {"bytes": ...}); none
// for any other value.
std::optional<std::string> ReadJsonPath(const TJsonValue& value);

// The bytes of standard base64 (RFC 4648, "=" padding required); none when
// the text is not that.
std::optional<std::string> Base64Decode(std::string_view text);
