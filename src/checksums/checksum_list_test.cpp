/*
 * Checks how the text of a checksum file becomes a list of files with their digests. The cases
 * build the text in memory, parse it through one helper and compare names, digests and line
 * counts. They cover hand-written lines in mixed formats, the program's own JSON records, and a
 * long generated list that must come out the same on one thread and on four.
 */
#include "checksums/checksum_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace checksums {
namespace {

// A GNU line names no algorithm, so the digit count has to tell these apart: 32 for MD5, 40 for
// SHA-1, 64 for SHA-256.
const std::string kMd5 = "d41d8cd98f00b204e9800998ecf8427e";
const std::string kSha1 = "da39a3ee5e6b4b0d3255bfef95601890afd80709";
const std::string kSha256 = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";

// The names and digests in the result are views into storage the list owns, so the list has to
// outlive any use of them.
ChecksumList Read(const std::string& text, unsigned threads = 1) {
  return ReadChecksumList(ChecksumText(text), threads);
}

std::vector<std::string> Names(const ChecksumList& list) {
  std::vector<std::string> names;
  for (const CheckItem& item : list.Items) names.emplace_back(item.Name);
  return names;
}

TEST(ReadChecksumList, GathersEveryChecksumOfAFileFromMixedLines) {
  const std::string text = "# made by hand\n" + kSha256 + "  a.txt\n" + "MD5 (b.txt) = " + kMd5 +
                           "\r\n" + "not a checksum line\n" + "\n" + "SHA1 (a.txt) = " + kSha1 +
                           "\n" + "cbf43926  b.txt";  // the last line without its line break
  const ChecksumList list = Read(text);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"a.txt", "b.txt"}));
  ASSERT_EQ(list.Items[0].Expected.size(), 2u);
  EXPECT_EQ(list.Items[0].Expected[0].Algo, Algorithm::kSha256);
  EXPECT_EQ(list.Items[0].Expected[1].Algo, Algorithm::kSha1);
  EXPECT_EQ(list.Items[0].Expected[1].Hex, kSha1);
  ASSERT_EQ(list.Items[1].Expected.size(), 2u);
  EXPECT_EQ(list.Items[1].Expected[1].Algo, Algorithm::kCrc32);
  // Of the seven lines four give checksums and two are improper; the "#" comment counts as
  // neither.
  EXPECT_EQ(list.ProperLines, 4);
  EXPECT_EQ(list.ImproperLines, 2);  // the words and the empty line
  EXPECT_FALSE(list.Query);
}

TEST(ReadChecksumList, ReadsTheProgramsOwnRecords) {
  const std::string text =
      R"({"type":"file","data":{"path":{"text":"/bin/a"},"size":0,"md5":")" + kMd5 +
      R"(","sha256":")" + kSha256 + R"(","crc32":null,"errors":[]}})" "\n"
      R"({"type":"file","data":{"path":{"bytes":"L2Jpbi9i6Q=="},"size":3,"errors":[]}})" "\n"
      R"({"type":"dir","data":{"index":1,"path":{"text":"/bin"}}})" "\n"
      R"({"type":"file","data":{"path":{"text":"/bin/c"},"sha1":"123"}})" "\n"
      R"({"type":"file","data":{"size":1}})" "\n"
      R"({"type":"file","data":{"path":{"text":"/bin/d"},"md5":")" + kMd5 + "\"" "\n"
      R"({"type":"summary","data":{"files":2,"total_size":3,"errors":0,"elapsed_ms":1,)"
      R"("query":{"masks":[{"text":"*"}],"var":"PATH","dirs":null,"current_dir":false,)"
      R"("depth":2,"case_sensitive":true,"executables":true,"conflicts":false,)"
      R"("digests":["md5","sha256"]}}})" "\n";
  const ChecksumList list = Read(text);
  // The second path was given as bytes, so its \xe9, which is not UTF-8 on its own, must survive.
  // The improper lines for /bin/c and /bin/d leave no item behind.
  EXPECT_EQ(Names(list), (std::vector<std::string>{"/bin/a", "/bin/b\xe9"}));
  // The null crc32 adds no digest, so two remain.
  ASSERT_EQ(list.Items[0].Expected.size(), 2u);
  EXPECT_EQ(list.Items[0].Expected[0].Algo, Algorithm::kMd5);
  EXPECT_EQ(list.Items[0].Expected[1].Algo, Algorithm::kSha256);
  EXPECT_TRUE(list.Items[1].Expected.empty());  // nothing to match: it need only be there
  // A short digest, a record without a path and a cut-off line.
  EXPECT_EQ(list.ImproperLines, 3);
  // The directory record is in neither count.
  EXPECT_EQ(list.ProperLines, 3);  // two files and the query
  ASSERT_TRUE(list.Query);
  EXPECT_EQ(list.Query->Masks, std::vector<std::string>{"*"});
  EXPECT_EQ(list.Query->Depth, 2);
  EXPECT_TRUE(list.Query->Executables && list.Query->CaseSensitive && list.Query->Md5);
  EXPECT_FALSE(list.Query->Crc32);

  // A summary without a query is passed over; with a broken one it is improper.
  EXPECT_EQ(Read(R"({"type":"summary","data":{"files":0}})").ImproperLines, 0);
  // ReadQuery turns down an empty mask list, which makes the whole line improper.
  EXPECT_EQ(Read(R"({"type":"summary","data":{"query":{"masks":[]}}})").ImproperLines,
            1);
}

TEST(ReadChecksumList, TheThreadsMakeNoDifference) {
  // Enough lines for many chunks; each name comes back after thousands of
  // lines, in the other format.
  std::string text;
  // Names repeat every 7000 lines, so dir/file0 to dir/file5999 come three times and the other
  // 1000 twice.
  for (int i = 0; i < 20000; ++i) {
    const std::string name = "dir/file" + std::to_string(i % 7000);
    text += i % 3 == 0 ? "SHA1 (" + name + ") = " + kSha1 + "\n" : kMd5 + "  " + name + "\n";
    if (i % 1000 == 0) text += "junk\n";
  }
  const ChecksumList one = Read(text, 1);
  const ChecksumList many = Read(text, 4);
  ASSERT_EQ(Names(one), Names(many));
  EXPECT_EQ(one.Items.size(), 7000u);
  for (std::size_t i = 0; i < one.Items.size(); ++i) {
    ASSERT_EQ(one.Items[i].Expected.size(), many.Items[i].Expected.size());
    for (std::size_t k = 0; k < one.Items[i].Expected.size(); ++k)
      EXPECT_EQ(one.Items[i].Expected[k].Algo, many.Items[i].Expected[k].Algo);
  }
  EXPECT_EQ(one.Items[0].Name, "dir/file0");
  EXPECT_EQ(one.Items[0].Expected.size(), 3u);  // lines 0, 7000 and 14000
  EXPECT_EQ(many.ImproperLines, 20);
  EXPECT_EQ(many.ProperLines, 20000);
}

}  // namespace
}  // namespace checksums
