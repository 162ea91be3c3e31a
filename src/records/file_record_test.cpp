/*
 * Checks ComputeFileRecord on files that cannot be read, on a small text file and on a built DLL.
 * The unreadable cases need no disk set-up: a hand-made TFileExtInfo carries the markers for
 * unknown values, and its path does not exist, so the digests fail too. The readable cases write
 * real files into a temporary tree. Together they fix the order and wording of the errors, which
 * of them the requested columns allow, and the two forms of the version block.
 */
#include "records/file_record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pe/test_fixture.h"
#include "platform/temp_tree_for_tests.h"

namespace {

// Requests every digest, date and attribute column. ShowFileSizeBytes stays off because either
// size column is enough to report an unknown size. The separators have no effect on the record
// itself.
records::FileRecordRequest AllColumns() {
  records::FileRecordRequest r;
  r.Columns.ListSeparator = " | ";
  r.Columns.DateTimeSeparator = " - ";
  r.Columns.ShowFileSize = r.Columns.ShowFileAttrs = true;
  r.Columns.ShowFileCreationTime = r.Columns.ShowFileLastWriteTime = true;
  r.Columns.ShowFileLastAccessTime = true;
  r.Columns.CalcCrc32 = r.Columns.CalcMd5 = r.Columns.CalcSha1 = r.Columns.CalcSha2 = true;
  return r;
}

// Has the same values FillFileStatus leaves for a file that is gone. Size must be set by hand; the
// other markers are the defaults.
TFileExtInfo Unreadable(const std::string& name) {
  TFileExtInfo info;
  info.FileName = name;
  info.Size = -1;
  return info;  // times 0, attributes -1
}

TEST(ComputeFileRecord, UnreadableFileGivesEveryErrorInListOrder) {
  const std::string name = "/no/such/dir/gone.exe";
  records::FileRecordRequest request = AllColumns();
  // The version request is on, yet the list below has no entry for it: a missing block is not an
  // error.
  request.Version = true;
  const records::FileRecord record = ComputeFileRecord(Unreadable(name), request);
  std::vector<std::string> contexts;
  for (const records::FileError& e : record.Errors) contexts.push_back(e.Context);
  EXPECT_EQ(contexts, (std::vector<std::string>{"CRC32", "MD5", "SHA-1", "SHA-2", "FileSize",
                                                "C-Date", "LW-Date", "LA-Date", "Attrs"}));
  // Each digest error ends with the system's reason, as plain text.
  const std::string& reason = record.Digests.Md5Reason;
  EXPECT_FALSE(reason.empty());
  // Index 1 is MD5, second in the order checked above; index 6 further down is the last write
  // date.
  EXPECT_EQ(record.Errors[1].Message,
            "Cannot calculate the <color=magenta>MD5</color> hash of the file: <color=yellow>\"" +
                name + "\"</color> (" + reason + ")");
  EXPECT_EQ(record.Errors[1].Plain,
            "Cannot calculate the MD5 hash of the file: \"" + name + "\" (" + reason + ")");
#ifndef _WIN32
  // The wording is the system's own, so the exact text is compared only off Windows.
  EXPECT_EQ(reason, "No such file or directory");
#endif
  EXPECT_EQ(record.Errors[6].Plain, "Cannot read last write date of the file: \"" + name + "\"");
  EXPECT_FALSE(record.Digests.Crc32Ok || record.Digests.Md5Ok || record.Digests.Sha1Ok ||
               record.Digests.Sha256Ok);
  EXPECT_FALSE(record.Version.has_value());
}

TEST(ComputeFileRecord, ColumnsNotRequestedAddNoErrors) {
  records::FileRecordRequest request;
  // Times are 0 and attributes -1 here as well, but their columns are off, so only the size
  // counts.
  request.Columns.ShowFileSizeBytes = true;  // only the size is shown
  const records::FileRecord record = ComputeFileRecord(Unreadable("/no/such/file"), request);
  ASSERT_EQ(record.Errors.size(), 1u);
  EXPECT_EQ(record.Errors[0].Context, "FileSize");
  EXPECT_TRUE(
      ComputeFileRecord(Unreadable("/no/such/file"), records::FileRecordRequest{}).Errors.empty());
}

TEST(ComputeFileRecord, EscapesTheNameOnlyInTheTaggedMessage) {
  // A terminal would take these bytes as a command to set its window title. In the literal, each
  // hex escape ends at the first character that is not a hex digit, here the bracket and the dot.
  const std::string name = "/no/such/\x1b]0;title\x07.txt";
  records::FileRecordRequest request;
  request.Columns.ShowFileAttrs = true;
  request.EscapeNames = true;
  const records::FileRecord record = ComputeFileRecord(Unreadable(name), request);
  ASSERT_EQ(record.Errors.size(), 1u);
  EXPECT_EQ(record.Errors[0].Message,
            "Cannot read <color=magenta>attributes</color> of the file: "
            "<color=yellow>\"/no/such/\\x1B]0;title\\x07.txt\"</color>");
  // Plain keeps the control bytes, so a consumer of it must do its own escaping.
  EXPECT_EQ(record.Errors[0].Plain, "Cannot read attributes of the file: \"" + name + "\"");
}

TEST(ComputeFileRecord, DigestsOfAReadableFile) {
  TempTree tree;
  TFileExtInfo info;
  info.FileName = tree.File("abc.txt", "abc");
  info.Size = 3;
  // Any time other than 0 and any attributes from 0 up count as read, which keeps the error list
  // empty.
  info.CreationTime = info.LastWriteTime = info.LastAccessTime = 1;
  info.Attrs = 0x20;
  records::FileRecordRequest request = AllColumns();
  request.Version = true;  // a .txt file has no block to look for
  const records::FileRecord record = ComputeFileRecord(info, request);
  EXPECT_TRUE(record.Errors.empty());
  EXPECT_TRUE(record.Digests.Crc32Ok);
  // These are the well-known digests of the three bytes "abc". The hex strings are compared in
  // upper case, so a change of letter case fails too.
  EXPECT_EQ(record.Digests.Crc32, 0x352441C2u);
  EXPECT_EQ(record.Digests.Md5, "900150983CD24FB0D6963F7D28E17F72");
  EXPECT_EQ(record.Digests.Sha1, "A9993E364706816ABA3E25717850C26C9CD0D89D");
  EXPECT_EQ(record.Digests.Sha256,
            "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD");
  EXPECT_FALSE(record.Version.has_value());
}

TEST(ComputeFileRecord, TheVersionBlockAsTextIsTheListingsLayoutOfTheBlock) {
  TempTree tree;
  pe_fixture::VersionSpec spec = pe_fixture::TwoTranslations();
  TFileExtInfo info;
  info.FileName = tree.File(
      "two.dll", [&] {
        // Naming the bytes first makes begin and end come from one container; two calls to BuildPe
        // would give iterators of different ones.
        const pe_fixture::Bytes pe = pe_fixture::BuildPe(pe_fixture::VersionResource(spec), true).Data;
        return std::string(pe.begin(), pe.end());
      }());
  records::FileRecordRequest request;
  request.Version = true;
  const records::FileRecord block = ComputeFileRecord(info, request);
  // Asserted, not expected, because the loop below dereferences the block.
  ASSERT_TRUE(block.Version.has_value());
  EXPECT_FALSE(block.VersionText.has_value());
  request.VersionAsText = true;
  for (const bool escape : {false, true}) {
    request.EscapeNames = escape;
    const records::FileRecord text = ComputeFileRecord(info, request);
    EXPECT_FALSE(text.Version.has_value());
    ASSERT_TRUE(text.VersionText.has_value());
    // The block was fetched with its language name wanted and the text without, so equality also
    // shows that the name does not reach the text.
    EXPECT_EQ(*text.VersionText, VersionBlockForListing(*block.Version, escape));
    // The comparison above uses the same layout function on both sides; this looks for a real
    // label, so two empty texts cannot pass.
    EXPECT_NE(text.VersionText->find("ProductName: "), std::string::npos);
  }
}

}  // namespace
