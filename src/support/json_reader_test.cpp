/*
 * Checks the JSON reader mostly against the writer: what TJsonWriter, WriteJsonPath and
 * Base64Encode produce must come back unchanged. Hand-written texts cover what the writer does not
 * produce, such as surrogate escapes, and the faults that must give none.
 */
#include "support/json_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/json_writer.h"

namespace {

TEST(ParseJson, ReadsBackWhatTheWriterWrites) {
  TJsonWriter w;
  w.BeginObject().Key("type").String("file").Key("data").BeginObject();
  w.Key("path").BeginObject().Key("text").String("C:\\Tools\\a \"b\".exe\ttab\x1b").EndObject();
  // This size is one beyond 2^53 in magnitude, which a double cannot hold, so it would come back
  // changed if numbers passed through floating point.
  w.Key("size").Int(-9007199254740993).Key("none").Null().Key("ok").Bool(true);
  w.Key("list").BeginArray().Int(1).String("caf\xc3\xa9").BeginArray().EndArray().EndArray();
  w.EndObject().EndObject();
  const std::optional<TJsonValue> v = ParseJson(w.Text());
  // Must stop the test here, as the lines below dereference v.
  ASSERT_TRUE(v);
  EXPECT_EQ(*v->Find("type")->AsString(), "file");
  const TJsonValue& data = *v->Find("data");
  EXPECT_EQ(*data.Find("path")->Find("text")->AsString(), "C:\\Tools\\a \"b\".exe\ttab\x1b");
  EXPECT_EQ(data.Find("size")->AsInt(), -9007199254740993);
  EXPECT_TRUE(data.Find("none")->IsNull());
  EXPECT_EQ(data.Find("ok")->AsBool(), true);
  const std::vector<TJsonValue>& list = data.Find("list")->Elements();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].AsInt(), 1);
  EXPECT_EQ(*list[1].AsString(), "caf\xc3\xa9");
  EXPECT_TRUE(list[2].IsArray() && list[2].Elements().empty());
  EXPECT_EQ(data.Find("missing"), nullptr);
  EXPECT_EQ(list[0].Find("x"), nullptr);  // no object
}

TEST(ParseJson, DecodesEscapesAndSurrogatePairs) {
  // Raw literals keep the backslashes for the parser to decode. The NUL case builds its string by
  // length, because a plain literal would end at the NUL.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {R"("\u00e9\u20ac")", "\xc3\xa9\xe2\x82\xac"},
      {R"("\ud83d\ude00")", "\xf0\x9f\x98\x80"},
      {R"("\/\b\f\n\r\t\"\\")", "/\b\f\n\r\t\"\\"},
      {R"("\u0000")", std::string(1, '\0')},
      {" \"padded\"\r\n", "padded"},
  };
  for (const auto& [in, out] : cases) {
    const std::optional<TJsonValue> v = ParseJson(in);
    ASSERT_TRUE(v) << in;
    EXPECT_EQ(*v->AsString(), out) << in;
  }
}

TEST(ParseJson, RefusesWhatIsNotWellFormedOrNotAWholeNumber) {
  // Some of these fail only in Document, for what follows a complete value: "1 2", two strings in
  // a row and the extra '}'.
  for (const char* bad : {"", "{", "{\"a\":1,}", "[1,]", "{\"a\" 1}", "{a:1}", "\"open",
                          "\"\\x\"", "\"\\ud800\"", "\"\\udc00x\"", "\"\\u12\"", "tru", "nul",
                          "01", "1.5", "1e3", "-", "9223372036854775808", "1 2", "\"a\"\"b\"",
                          "\"tab\there\"", "{\"a\":1}}"}) {
    EXPECT_FALSE(ParseJson(bad)) << bad;
  }
  // Both ends of the 64-bit range pass, while 9223372036854775808 without a sign is refused above.
  EXPECT_EQ(ParseJson("-9223372036854775808")->AsInt(), INT64_MIN);
  EXPECT_EQ(ParseJson("9223372036854775807")->AsInt(), INT64_MAX);
  std::string deep(65, '[');
  deep += std::string(65, ']');
  EXPECT_FALSE(ParseJson(deep));
  // Dropping one bracket at each end of the 130 characters leaves 64 levels, the deepest nesting
  // accepted.
  EXPECT_TRUE(ParseJson(deep.substr(1, 128)));
}

TEST(Base64Decode, UndoesTheEncoderAndRefusesOtherText) {
  // Lengths 0 to 6 go through every remainder of three, hence through no, one and two padding
  // characters.
  for (const std::string bytes : {"", "f", "fo", "foo", "foob", "fooba", "foobar", "caf\xe9.txt"})
    EXPECT_EQ(Base64Decode(Base64Encode(bytes)), bytes);
  // Every byte value once, so that bytes from 0x80 up are shown to survive a signed char.
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(Base64Decode(Base64Encode(all)), all);
  // In turn: two wrong lengths, too much padding, a character outside the alphabet, padding before
  // the last group, and padding alone.
  for (const char* bad : {"Zg=", "Zg", "Z===", "Zm9v!A==", "Zg==Zg==", "====" })
    EXPECT_FALSE(Base64Decode(bad)) << bad;
}

TEST(ReadJsonPath, ReadsBothFormsTheWriterUses) {
  // The \xe9 followed by a dot is not UTF-8, so that path takes the "bytes" form.
  for (const std::string path : {"/usr/bin/ls", "caf\xe9.txt", "C:\\a b\\c.exe", ""}) {
    TJsonWriter w;
    WriteJsonPath(w, path);
    EXPECT_EQ(ReadJsonPath(*ParseJson(w.Text())), path) << w.Text();
  }
  // "!!" is a string but no base64, so the failure of the decoder must come through as none.
  for (const char* other : {"\"/usr\"", "{}", "{\"text\":1}", "{\"bytes\":\"!!\"}", "null"})
    EXPECT_FALSE(ReadJsonPath(*ParseJson(other))) << other;
}

}  // namespace
