/*
 * Runs the platform file functions against real files and checks both the data and the reasons
 * given for failures. Each test gets a fresh directory from the FileIo fixture, fills it through
 * Write or FileCreate, and passes the handle it opens to the calls under test before closing it.
 * Position is state kept by the handle, so the order of seeks, reads and truncation within a test
 * matters. FIFOs, devices and kernel files are tried on Linux, enforced sharing and device names
 * on Windows.
 */
#include "platform/file_io.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

namespace fs = std::filesystem;

class FileIo : public ::testing::Test {
 protected:
  void SetUp() override {
    // The clock's tick count goes into the name so that successive tests, and runs left behind by
    // a crash, do not meet in one directory.
    dir_ = fs::temp_directory_path() /
           ("dirscry-file-io-" +
            std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    // The overload with an error code does not throw, so a failed cleanup does not fail the test.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  std::string Write(const std::string& name, const std::string& data) const {
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before its name is handed out. Binary mode keeps Windows from changing line ends, so
    // sizes match data.
    std::ofstream(Path(name), std::ios::binary) << data;
    return Path(name);
  }

  fs::path dir_;
};

TEST_F(FileIo, WriteSeekReadTruncateAndSize) {
  const std::string name = Path("data.bin");
  const platform::FileHandle h = platform::FileCreate(name, platform::kShareNone);
  ASSERT_NE(h, platform::kInvalidFileHandle);
  EXPECT_EQ(platform::FileWrite(h, "hello world", 11), 11);
  EXPECT_EQ(platform::FileGetSize(h), 11);
  // The end is set at the current position: after the seek to 5, "hello world" is cut to "hello".
  EXPECT_EQ(platform::FileSeek(h, 5, platform::kFromBeginning), 5);
  EXPECT_TRUE(platform::FileSetEnd(h));
  EXPECT_EQ(platform::FileGetSize(h), 5);
  // Two back from the end of 5 bytes is 3, and one further on from there is 4.
  EXPECT_EQ(platform::FileSeek(h, -2, platform::kFromEnd), 3);
  EXPECT_EQ(platform::FileSeek(h, 1, platform::kFromCurrent), 4);
  // A position before the beginning is refused with -1, as is an origin outside the three known
  // ones.
  EXPECT_EQ(platform::FileSeek(h, -10, platform::kFromBeginning), -1);
  EXPECT_EQ(platform::FileSeek(h, 0, 7), -1) << "no such origin";
  char buffer[8] = {};
  EXPECT_EQ(platform::FileSeek(h, 0, platform::kFromBeginning), 0);
  // Eight bytes are asked for and five exist, so the read comes up short; the next one returns 0
  // for the end of the data.
  EXPECT_EQ(platform::FileRead(h, buffer, sizeof buffer), 5);
  EXPECT_EQ(std::string(buffer, 5), "hello");
  EXPECT_EQ(platform::FileRead(h, buffer, sizeof buffer), 0);
  EXPECT_TRUE(platform::FileIsRegular(h));
  // The handle was created with kShareNone, so on Windows the opens below would fail while it was
  // still open.
  platform::FileClose(h);

  // Opened for reading only, writing fails; for queries only, the size is known.
  const platform::FileHandle r =
      platform::FileOpen(name, platform::kAccessRead, platform::kShareRead);
  ASSERT_NE(r, platform::kInvalidFileHandle);
  EXPECT_EQ(platform::FileWrite(r, "x", 1), -1);
  platform::FileClose(r);
  // Opened with no data access, and sharing everything so as not to stand in the way of other
  // openers.
  const platform::FileHandle q =
      platform::FileOpen(name, platform::kAccessNone,
                         platform::kShareRead | platform::kShareWrite | platform::kShareDelete);
  ASSERT_NE(q, platform::kInvalidFileHandle);
  EXPECT_EQ(platform::FileGetSize(q), 5);
  platform::FileClose(q);
}

TEST_F(FileIo, TheSequentialHintChangesNothingButHowFarTheSystemReadsAhead) {
  const std::string name = Write("seq.bin", "0123456789");
  const platform::FileHandle h = platform::FileOpen(
      name, platform::kAccessRead | platform::kAccessSequential, platform::kShareRead);
  ASSERT_NE(h, platform::kInvalidFileHandle);
  char buffer[16] = {};
  EXPECT_EQ(platform::FileRead(h, buffer, sizeof buffer), 10);
  EXPECT_EQ(std::string(buffer, 10), "0123456789");
  EXPECT_EQ(platform::FileWrite(h, "x", 1), -1) << "still opened for reading only";
  // The read above has already reached the end, so these three bytes can only come from the offset
  // given: 4 to 6 of "0123456789", which is "456".
  EXPECT_EQ(platform::FileReadAt(h, 4, buffer, 3), 3);
  EXPECT_EQ(std::string(buffer, 3), "456");
  platform::FileClose(h);
  // The hint must not hide an ordinary failure: a missing file still gives no handle and a reason.
  std::string reason;
  EXPECT_EQ(platform::FileOpen(Path("missing"), platform::kAccessRead | platform::kAccessSequential,
                               platform::kShareRead, &reason),
            platform::kInvalidFileHandle);
  EXPECT_FALSE(reason.empty());
}

TEST_F(FileIo, NamesThatOpenNothing) {
  fs::create_directory(Path("sub"));
  // The last name starts with the path of a file that exists. Code that cut it at the NUL would
  // open that file, so the whole name has to be refused.
  for (const std::string& name :
       {Path("missing"), std::string(), Write("a", "x") + std::string(1, '\0') + "b"}) {
    EXPECT_EQ(platform::FileOpen(name, platform::kAccessRead, platform::kShareRead),
              platform::kInvalidFileHandle)
        << name;
    EXPECT_FALSE(platform::NameIsRegularFile(name)) << name;
  }
  // FileCreate makes the file only, not the directories leading to it.
  EXPECT_EQ(platform::FileCreate(Path("missing-dir/new"), platform::kShareNone),
            platform::kInvalidFileHandle);
  EXPECT_FALSE(platform::NameIsRegularFile(Path("sub")));
  // The file a was made while the list of names above was built.
  EXPECT_TRUE(platform::NameIsRegularFile(Path("a")));
}

// Every failure comes with the system's words for it, for the error list.
TEST_F(FileIo, FailuresSayWhy) {
  fs::create_directory(Path("sub"));
  const std::string file = Write("file", "x");
  // The last row names an existing file followed by a NUL and more text, so "Invalid argument"
  // shows that the name was rejected whole and not shortened.
  const struct {
    std::string name;
    const char* linuxReason;  // on Windows: whatever its system says, but something
  } cases[] = {
      {Path("missing"), "No such file or directory"},
      {Path("missing-dir/file"), "No such file or directory"},
      {file + "/below", "Not a directory"},
      {std::string(), "No such file or directory"},
      {file + std::string(1, '\0') + "b", "Invalid argument"},
  };
  for (const auto& c : cases) {
    // Each function gets its own string, so words left by one cannot make up for silence from the
    // other.
    std::string opened, kind;
    EXPECT_EQ(platform::FileOpen(c.name, platform::kAccessRead, platform::kShareRead, &opened),
              platform::kInvalidFileHandle);
    EXPECT_FALSE(platform::NameIsRegularFile(c.name, &kind));
#ifdef _WIN32
    EXPECT_FALSE(opened.empty()) << c.name;
    EXPECT_FALSE(kind.empty()) << c.name;
    EXPECT_EQ(opened.find("error "), std::string::npos) << c.name << ": " << opened;
#else
    // Both ways of asking must give the same words for the same name.
    EXPECT_EQ(opened, c.linuxReason) << c.name;
    EXPECT_EQ(kind, c.linuxReason) << c.name;
#endif
  }
  std::string reason;
  EXPECT_FALSE(platform::NameIsRegularFile(Path("sub"), &reason));
  EXPECT_EQ(reason, platform::kNotRegularFileReason);
  // Cleared so that the check below shows that a success puts nothing there. The string is then
  // still empty for the invalid handle, and any words found after that come from that call.
  reason.clear();
  EXPECT_TRUE(platform::NameIsRegularFile(file, &reason));
  EXPECT_EQ(reason, "");
  EXPECT_FALSE(platform::FileIsRegular(platform::kInvalidFileHandle, &reason));
  EXPECT_FALSE(reason.empty());
}

#ifndef _WIN32
TEST_F(FileIo, AReadThatFailsSaysWhy) {
  // A directory opens for reading on Linux, but has no data to read.
  const platform::FileHandle dir =
      platform::FileOpen(dir_.string(), platform::kAccessRead, platform::kShareRead);
  // Opening succeeds, so the failure is first seen by the read or by FileIsRegular, each with its
  // own reason.
  ASSERT_NE(dir, platform::kInvalidFileHandle);
  std::string reason, kind;
  char buffer[8];
  EXPECT_EQ(platform::FileRead(dir, buffer, sizeof buffer, &reason), -1);
  EXPECT_EQ(reason, "Is a directory");
  EXPECT_FALSE(platform::FileIsRegular(dir, &kind));
  EXPECT_EQ(kind, platform::kNotRegularFileReason);
  platform::FileClose(dir);
}

// A kernel file reports size 0 and still has data, read to its end.
TEST_F(FileIo, AKernelFileReportsNoSizeButHasData) {
  const platform::FileHandle h =
      platform::FileOpen("/proc/version", platform::kAccessRead, platform::kShareRead);
  if (h == platform::kInvalidFileHandle) GTEST_SKIP() << "no /proc here";
  EXPECT_TRUE(platform::FileIsRegular(h));
  // A reader that trusted this size would fetch nothing; the loop below goes by the read results
  // instead.
  EXPECT_EQ(platform::FileGetSize(h), 0);
  std::string data;
  char buffer[64];
  // Ends on 0, the end of the data, and equally on -1, so an error cannot loop forever. Longer
  // data is gathered 64 bytes at a time.
  for (std::int64_t got; (got = platform::FileRead(h, buffer, sizeof buffer)) > 0;)
    data.append(buffer, static_cast<std::size_t>(got));
  platform::FileClose(h);
  // rfind with position 0 can match only at the very start, which makes it a test for a prefix.
  EXPECT_EQ(data.rfind("Linux version ", 0), 0u) << data;
}

TEST_F(FileIo, FifosAndDevicesAreNotOrdinaryFilesAndNeverBlock) {
  const std::string fifo = Path("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // The links lead to a FIFO, a file and nothing at all. The answer has to follow the target, so
  // only link-to-file counts as an ordinary file.
  fs::create_symlink(fifo, Path("link-to-fifo"));
  fs::create_symlink(Write("target", "abc"), Path("link-to-file"));
  fs::create_symlink(Path("nowhere"), Path("dangling"));
  EXPECT_FALSE(platform::NameIsRegularFile(fifo));
  EXPECT_FALSE(platform::NameIsRegularFile(Path("link-to-fifo")));
  EXPECT_FALSE(platform::NameIsRegularFile(Path("dangling")));
  EXPECT_FALSE(platform::NameIsRegularFile("/dev/null"));
  EXPECT_TRUE(platform::NameIsRegularFile(Path("link-to-file")));

  // No writer: opening must not wait for one, nor must reading.
  const platform::FileHandle h =
      platform::FileOpen(fifo, platform::kAccessRead, platform::kShareRead);
  ASSERT_NE(h, platform::kInvalidFileHandle);
  EXPECT_FALSE(platform::FileIsRegular(h));
  char buffer[4];
  // With no writer the read may report the end or an error. Either is accepted; what matters is
  // that it returns and delivers no bytes.
  EXPECT_LE(platform::FileRead(h, buffer, sizeof buffer), 0);
  platform::FileClose(h);

  const platform::FileHandle d =
      platform::FileOpen("/dev/null", platform::kAccessRead, platform::kShareRead);
  ASSERT_NE(d, platform::kInvalidFileHandle);
  EXPECT_FALSE(platform::FileIsRegular(d));
  platform::FileClose(d);
  const platform::FileHandle f =
      platform::FileOpen(Path("link-to-file"), platform::kAccessRead, platform::kShareRead);
  // The handle belongs to the link's target, so it is judged as the ordinary file it leads to.
  EXPECT_TRUE(platform::FileIsRegular(f));
  platform::FileClose(f);
}
#else
TEST_F(FileIo, SharingIsEnforced) {
  const std::string name = Write("shared", "abc");
  const platform::FileHandle a =
      platform::FileOpen(name, platform::kAccessRead, platform::kShareNone);
  // This handle shares nothing, so the second open must fail although both only want to read.
  ASSERT_NE(a, platform::kInvalidFileHandle);
  EXPECT_EQ(
      platform::FileOpen(name, platform::kAccessRead, platform::kShareRead | platform::kShareWrite),
      platform::kInvalidFileHandle);
  platform::FileClose(a);
  // Two readers that each allow reading can hold the file together; b stays open while c is opened
  // to show it.
  const platform::FileHandle b =
      platform::FileOpen(name, platform::kAccessRead, platform::kShareRead);
  const platform::FileHandle c =
      platform::FileOpen(name, platform::kAccessRead, platform::kShareRead);
  EXPECT_NE(c, platform::kInvalidFileHandle);
  platform::FileClose(c);
  platform::FileClose(b);
  // Device names look like files by name; the opened handle tells.
  const platform::FileHandle nul =
      platform::FileOpen("NUL", platform::kAccessRead, platform::kShareRead);
  EXPECT_FALSE(platform::FileIsRegular(nul));
  platform::FileClose(nul);
}
#endif

}  // namespace
