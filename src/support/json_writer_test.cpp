/*
 * Compares what the writer and its free functions produce with exact expected text, so a stray
 * space or comma fails too. The writer is driven through nested and empty containers for its comma
 * handling. Each escaping case goes through both JsonQuoted and String, which must agree.
 */
#include "support/json_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

TEST(TJsonWriter, NestsObjectsAndArraysWithCommasInTheRightPlaces) {
  TJsonWriter w;
  w.BeginObject().Key("type").String("file").Key("data").BeginObject();
  w.Key("size").Int(-1).Key("none").Null().Key("ok").Bool(true).Key("no").Bool(false);
  w.Key("empty").BeginArray().EndArray().Key("list").BeginArray();
  // The number is 2^53 + 1, the first whole number a double cannot hold: a detour through one
  // would print it ending in 992.
  w.BeginObject().Key("a").Int(1).EndObject().BeginObject().EndObject().Int(9007199254740993);
  w.EndArray().EndObject().EndObject();
  EXPECT_EQ(w.Text(),
            R"({"type":"file","data":{"size":-1,"none":null,"ok":true,"no":false,"empty":[],)"
            R"("list":[{"a":1},{},9007199254740993]}})");
}

TEST(JsonQuoted, EscapesWhatJsonRequiresAndKeepsUtf8) {
  // The pairs hold std::string so that the case with a NUL keeps its 12 bytes. Its literal is
  // split after \x1b because the hex escape would otherwise take in the "de" of "del". Malformed
  // input is replaced per byte here: the three-byte surrogate gives three U+FFFD.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"plain", R"("plain")"},
      {"C:\\Tools\\a.exe", R"("C:\\Tools\\a.exe")"},
      {"say \"hi\"", R"("say \"hi\"")"},
      {"tab\tcr\rlf\nbs\bff\f", R"("tab\tcr\rlf\nbs\bff\f")"},
      {std::string("nul\0esc\x1b" "del\x7f", 12), R"("nul\u0000esc\u001bdel\u007f")"},
      {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", "\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80\""},
      {"/", R"("/")"},  // no needless escape
      {"bad\xff!", "\"bad\xef\xbf\xbd!\""},
      {"\xc3", "\"\xef\xbf\xbd\""},
      {"\xed\xa0\x80", "\"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\""},  // a surrogate is no character
  };
  for (const auto& [in, out] : cases) {
    EXPECT_EQ(JsonQuoted(in), out) << testing::PrintToString(in);
    TJsonWriter w;
    w.String(in);
    EXPECT_EQ(w.Text(), out);
  }
}

// The last case yields both "/" and "+", and its given length of 4 keeps the leading NUL.
TEST(Base64Encode, MatchesTheStandardVectors) {
  // RFC 4648, section 10, and bytes of every value.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", ""},           {"f", "Zg=="},         {"fo", "Zm8="},
      {"foo", "Zm9v"},    {"foob", "Zm9vYg=="},   {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {"caf\xe9.txt", "Y2Fm6S50eHQ="},
      {std::string("\x00\xff\xfe\x80", 4), "AP/+gA=="},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(Base64Encode(in), out) << testing::PrintToString(in);
}

}  // namespace
