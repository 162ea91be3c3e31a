/*
 * Checks whole listing lines from GetFileInfoStr, along with the error flag and the log entries,
 * and then the extension tests. Each case starts from Defaults, switches on the columns it needs
 * and passes a record made by File, which creates nothing on disk. Size, dates and attributes
 * therefore come from the record, while digests are read from the path itself, so only the digest
 * tests depend on the file system.
 */
#include "report/file_display.h"

#include <gtest/gtest.h>

#include "platform/temp_tree_for_tests.h"

#include "hash/file_digests.h"

namespace {

TDisplayParams Defaults() {
  TDisplayParams p;
  p.ListSeparator = " | ";
  p.DateTimeSeparator = " - ";
  return p;
}

// All three times are equal, so a test that must tell the date columns apart has to change them.
TFileExtInfo File(const std::string& name, std::int64_t size) {
  TFileExtInfo info;
  info.FileName = name;
  info.Size = size;
  info.CreationTime = info.LastWriteTime = info.LastAccessTime =
      platform::EncodeDateTime({2018, 3, 19, 14, 5, 9, 7});
  info.Attrs = 0x20;
  return info;
}

// Reduces the log to its contexts, in logged order, so that a test can compare which columns
// failed and in what sequence.
std::vector<std::string> Contexts(const TVXSimpleLogger& logger) {
  std::vector<std::string> out;
  for (const TLogItem& item : logger.Items()) out.push_back(item.Context);
  return out;
}

}  // namespace

TEST(GetFileInfoStr, NumberAndHumanReadableSize) {
  TDisplayParams p = Defaults();
  p.ShowFileNumbers = p.ShowFileSize = true;
  TVXSimpleLogger logger;
  // Starts as true to prove that a call without errors clears the flag.
  bool error = true;
  // 1536 / 1024 gives 1.50 KB, right-aligned in ten places. The number is padded to three places,
  // and the 1234 below shows that a longer one widens the column instead of being cut.
  EXPECT_EQ(GetFileInfoStr(File("C:\\T\\a.exe", 1536), 1, 1, p, logger, error),
            "  1. |    1.50 KB | C:\\T\\a.exe");
  EXPECT_FALSE(error);
  EXPECT_EQ(GetFileInfoStr(File("b", 5), 1234, 1, p, logger, error), "1 234. |       5  B | b");
  EXPECT_EQ(logger.Count(), 0);
}

TEST(GetFileInfoStr, ByteSizesShareTheWidestColumn) {
  TDisplayParams p = Defaults();
  p.ShowFileSizeBytes = true;
  TVXSimpleLogger logger;
  bool error = false;
  // The caller supplies the width: 9 is the length of "1 234 567", the widest size in this list.
  EXPECT_EQ(GetFileInfoStr(File("a", 5), 1, 9, p, logger, error), "        5 | a");
  EXPECT_EQ(GetFileInfoStr(File("b", 1234567), 2, 9, p, logger, error), "1 234 567 | b");
}

TEST(GetFileInfoStr, DatesAndAttributes) {
  TDisplayParams p = Defaults();
  p.ShowFileCreationTime = p.ShowFileLastWriteTime = p.ShowFileLastAccessTime = true;
  p.ShowFileAttrs = true;
  p.DateTimeSeparator = "T";
  p.ListSeparator = ";";
  TVXSimpleLogger logger;
  bool error = true;
  TFileExtInfo info = File("x", 1);
  // Three bits give three letters, with dashes in the other places; the seven places match the
  // placeholder's seven dashes.
  info.Attrs = 0x1 | 0x2 | 0x400;
  EXPECT_EQ(GetFileInfoStr(info, 1, 1, p, logger, error),
            "2018-03-19T14:05:09;2018-03-19T14:05:09;2018-03-19T14:05:09;H-R-L--;x");
  EXPECT_FALSE(error);
}

TEST(GetFileInfoStr, UnreadableColumnsShowPlaceholdersAndAreLogged) {
  TDisplayParams p = Defaults();
  p.ShowFileSizeBytes = p.ShowFileSize = p.ShowFileCreationTime = p.ShowFileAttrs = true;
  // A size of -1, a date of 0 and attributes of -1 are the markers for values that could not be
  // read. Both size columns are on, yet the size is logged once.
  TFileExtInfo info = File("C:\\gone.dll", -1);
  info.CreationTime = 0;
  info.Attrs = -1;
  TVXSimpleLogger logger;
  bool error = false;
  EXPECT_EQ(GetFileInfoStr(info, 1, 3, p, logger, error),
            "  - |          - | xxxx-xx-xx - xx:xx:xx | ------- | C:\\gone.dll");
  EXPECT_TRUE(error);
  EXPECT_EQ(Contexts(logger), (std::vector<std::string>{"FileSize", "C-Date", "Attrs"}));
  EXPECT_EQ(logger.GetItem(0).Text,
            "Cannot read <color=magenta>size</color> of the file: "
            "<color=yellow>\"C:\\gone.dll\"</color>");
  EXPECT_EQ(logger.GetItem(1).Text,
            "Cannot read <color=magenta>creation date</color> of the file: "
            "<color=yellow>\"C:\\gone.dll\"</color>");
}

// The CRC32 of no bytes is 0, so a zero value must not be taken for a failure; only the digest's
// own flag decides between the value and dashes.
TEST(GetFileInfoStr, DigestsOfAnEmptyFileAreRealValues) {
  const TempTree tree;  // a directory of its own: build trees may run their tests at once
  const std::string empty = tree.File("empty.txt");

  TDisplayParams p = Defaults();
  p.CalcCrc32 = p.CalcMd5 = true;
  TVXSimpleLogger logger;
  bool error = true;
  EXPECT_EQ(GetFileInfoStr(File(empty, 0), 1, 1, p, logger, error),
            "00000000 | D41D8CD98F00B204E9800998ECF8427E | " + empty);
  EXPECT_FALSE(error);
  EXPECT_EQ(logger.Count(), 0);
}

// The size column stands before the digests in the line, but its error is logged after theirs. The
// dashes count 8, 32, 40 and 64, the length of each digest in hex.
TEST(GetFileInfoStr, DigestFailuresAreLoggedFirstInColumnOrder) {
  TDisplayParams p = Defaults();
  p.ShowFileSize = true;
  p.CalcCrc32 = p.CalcMd5 = p.CalcSha1 = p.CalcSha2 = true;
  const std::string missing = "/no/such/dir/missing.bin";
  TVXSimpleLogger logger;
  bool error = false;
  EXPECT_EQ(GetFileInfoStr(File(missing, -1), 1, 1, p, logger, error),
            "         - | -------- | " + std::string(32, '-') + " | " + std::string(40, '-') +
                " | " + std::string(64, '-') + " | " + missing);
  EXPECT_TRUE(error);
  EXPECT_EQ(Contexts(logger),
            (std::vector<std::string>{"CRC32", "MD5", "SHA-1", "SHA-2", "FileSize"}));
  // Each ends with the system's reason.
#ifdef _WIN32
  const std::string why = " (" + GetFileDigests(missing, true, false, false, false).Crc32Reason + ")";
#else
  // The reason is a fixed text here, while the Windows branch asks GetFileDigests for the wording
  // of the system it runs on.
  const std::string why = " (No such file or directory)";
#endif
  EXPECT_EQ(logger.GetItem(0).Text,
            "Cannot calculate the <color=magenta>CRC32</color> cheksum of the file: "
            "<color=yellow>\"" + missing + "\"</color>" + why);
  EXPECT_EQ(logger.GetItem(3).Text,
            "Cannot calculate the <color=magenta>SHA-2</color> hash of the file: "
            "<color=yellow>\"" + missing + "\"</color>" + why);
}

TEST(FileTypes, ExtensionsIgnoreLetterCase) {
  EXPECT_TRUE(IsExeFile("C:\\a\\Tool.EXE"));
  EXPECT_TRUE(IsDllFile("x.dll"));
  EXPECT_TRUE(IsBatFile("run.Bat"));
  EXPECT_TRUE(IsCmdFile("/bin/go.cmd"));
  EXPECT_TRUE(IsBplFile("pkg.bpl"));
  // A dot in a directory name gives the file no extension, and a name that only begins with a dot,
  // as in the next case, has none either.
  EXPECT_FALSE(IsExeFile("C:\\dir.exe\\file"));
  EXPECT_FALSE(IsExeFile(".exe"));
  EXPECT_FALSE(IsDllFile("a.dll.txt"));
  // Blanks and control characters belong to the extension; nothing trims them.
  EXPECT_FALSE(IsExeFile("/bin/tool.exe "));
  EXPECT_FALSE(IsBatFile("run.\tbat"));
  EXPECT_FALSE(IsCmdFile("go. cmd"));
}
