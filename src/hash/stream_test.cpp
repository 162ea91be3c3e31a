/*
 * Checks the base stream through two small derived classes, one overriding no stream operation and
 * one only the 32-bit Seek, then drives the file stream over a temporary tree. Expected stream
 * errors are compared by class name and full message. The resize test writes through one stream
 * and reads through another, so its bytes come from the file itself. The sharing test is built for
 * Windows only.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "hash/file_stream.h"
#include "hash/stream_errors.h"
#include "platform/temp_tree_for_tests.h"

namespace {


// A stream overriding nothing: every operation meets the base class.
class TBareStream : public TM_Stream {
 public:
  const char* ClassName() const override { return "TBareStream"; }
};

// A stream providing only the 32-bit Seek, over a space of 100 bytes.
class TNarrowSeekStream : public TM_Stream {
 public:
  using TM_Stream::Seek;
  // The using declaration above keeps the 64-bit overload visible, which this override would
  // otherwise hide.
  std::int32_t Seek(std::int32_t offset, std::uint16_t origin) override {
    // From position 40, an offset of 0 gives 40 with soCurrent and 100 with soEnd.
    pos_ = (origin == soBeginning ? 0 : origin == soCurrent ? pos_ : 100) + offset;
    return pos_;
  }

 private:
  std::int32_t pos_ = 0;
};

// The class name is compared as well, since the handler also catches classes derived from
// EStreamError. An exception of another kind passes through and fails the test.
void ExpectStreamError(const std::function<void()>& action, const std::string& message) {
  try {
    action();
    ADD_FAILURE() << "no exception, expected: " << message;
  } catch (const EStreamError& e) {
    EXPECT_STREQ(e.ClassName(), "EStreamError");
    EXPECT_EQ(e.Message(), message);
  }
}

TEST(TM_Stream, TheBaseClassRaisesForWhatItCannotDo) {
  TBareStream s;
  char buffer[4] = {};
  ExpectStreamError([&] { s.Read(buffer, 4); }, "Reading from TBareStream is not supported");
  ExpectStreamError([&] { s.Write(buffer, 4); }, "Writing to TBareStream is not supported");
  ExpectStreamError([&] { s.Seek(std::int32_t{0}, soBeginning); },
                    "TBareStream.Seek not implemented");
  // Entering by the wide form takes one more round: wide, narrow, wide again, and then the narrow
  // form finds its flag set and raises.
  ExpectStreamError([&] { s.Seek(std::int64_t{0}, soBeginning); },
                    "TBareStream.Seek not implemented");
  ExpectStreamError([&] { s.GetPosition(); }, "TBareStream.Seek not implemented");
  ExpectStreamError([&] { s.InvalidSeekError(); }, "Invalid stream operation TBareStream.Seek");
  // The failed attempt leaves nothing behind: the next Seek fails the same way.
  ExpectStreamError([&] { s.GetSize(); }, "TBareStream.Seek not implemented");
}

TEST(TM_Stream, WideOffsetsAndSizesOutsideThe32BitRangeAreRangeErrors) {
  TNarrowSeekStream s;
  // The wide call reaches the narrow override through the base class.
  EXPECT_EQ(s.Seek(std::int64_t{40}, soBeginning), 40);
  EXPECT_EQ(s.GetPosition(), 40);
  EXPECT_EQ(s.GetSize(), 100);
  EXPECT_EQ(s.GetPosition(), 40) << "taking the size moves back";
  // The nearest values outside the range on either side: 2147483648 and -2147483649.
  for (const std::int64_t bad : {std::int64_t{1} << 31, -(std::int64_t{1} << 31) - 1}) {
    try {
      s.Seek(bad, soBeginning);
      ADD_FAILURE() << "no range error for " << bad;
    } catch (const ERangeError& e) {
      EXPECT_EQ(e.Message(), "Range error");
    }
    // This stream overrides no SetSize, so getting ERangeError and not EStreamError shows that the
    // range check comes before the 32-bit form.
    EXPECT_THROW(s.SetSize(bad), ERangeError);
  }
  // Still 40 from the first seek: the refused offsets never reached the override.
  EXPECT_EQ(s.GetPosition(), 40);
}

TEST(TM_FileStream, CreatesWritesResizesAndReadsBack) {
  TempTree dir;
  const std::string name = dir.Path("data.bin");
  {
    TM_FileStream out(name, fmCreate);
    EXPECT_EQ(out.FileName(), name);
    EXPECT_EQ(out.Write("0123456789", 10), 10);
    EXPECT_EQ(out.GetPosition(), 10);
    EXPECT_EQ(out.GetSize(), 10);
    // The argument's type picks the 64-bit overload. The file is cut to "0123", and growing it to
    // 6 below adds two zero bytes.
    out.SetSize(std::int64_t{4});
    EXPECT_EQ(out.GetSize(), 4);
    out.SetSize64(6);  // grows with zero bytes
    EXPECT_EQ(out.GetSize(), 6);
  }
  {
    TM_FileStream in(name, fmOpenRead | fmShareDenyNone);
    char buffer[16] = {};
    in.SetPosition(2);
    // Of the 16 bytes asked for, only the 4 from position 2 to the end at 6 are there.
    EXPECT_EQ(in.Read(buffer, 16), 4);
    EXPECT_EQ(std::memcmp(buffer, "23\0\0", 4), 0);
    EXPECT_EQ(in.Read(buffer, 16), 0) << "at the end";
    EXPECT_EQ(in.Write("x", 1), 0) << "a read-only handle refuses to write";
    // A target before the start is refused by returning -1, without an exception.
    EXPECT_EQ(in.Seek(std::int64_t{-1}, soBeginning), -1);
    // Two back from the end at 6 is 4, so the refused write added nothing.
    EXPECT_EQ(in.Seek(std::int64_t{-2}, soEnd), 4);
  }
  // Creating again empties the file.
  TM_FileStream again(name, fmCreate);
  EXPECT_EQ(again.GetSize(), 0);
}

TEST(TM_FileStream, OpenFailuresRaiseWithTheFileName) {
  TempTree dir;
  // This file has to exist, so that the cases with undefined modes fail because of the mode and
  // not the name.
  const std::string existing = dir.File("present.txt", "x");
  const std::string missing = dir.Path("missing.txt");
  const std::string noDir = dir.Path("no-such-dir/new.txt");
  // Each case names the exact class, because the handler below catches open and create errors
  // alike. The name holding a NUL is built with its length, so the message must carry all three
  // characters.
  const struct {
    std::string name;
    std::uint16_t mode;
    const char* errorClass;
    std::string message;
  } cases[] = {
      {missing, fmOpenRead | fmShareDenyNone, "EFOpenError",
       "Unable to open file \"" + missing + "\""},
      {missing, fmOpenReadWrite, "EFOpenError", "Unable to open file \"" + missing + "\""},
      {noDir, fmCreate, "EFCreateError", "Unable to create file \"" + noDir + "\""},
      // Creation with sharing bits set still reports an open error.
      {noDir, fmCreate | fmShareDenyNone, "EFOpenError", "Unable to open file \"" + noDir + "\""},
      // Undefined access (3) and sharing (above 4) values open nothing.
      {existing, 0x0003, "EFOpenError", "Unable to open file \"" + existing + "\""},
      {existing, 0x0050, "EFOpenError", "Unable to open file \"" + existing + "\""},
      {"", fmOpenRead, "EFOpenError", "Unable to open file \"\""},
      {std::string("a\0b", 3), fmOpenRead, "EFOpenError",
       "Unable to open file \"" + std::string("a\0b", 3) + "\""},
  };
  for (const auto& c : cases) {
    try {
      TM_FileStream s(c.name, c.mode);
      ADD_FAILURE() << "opened " << c.name << " with mode " << c.mode;
    } catch (const EStreamError& e) {
      EXPECT_STREQ(e.ClassName(), c.errorClass) << c.name;
      EXPECT_EQ(e.Message(), c.message);
    }
  }
}

#ifdef _WIN32
TEST(TM_FileStream, SharingIsHonoured) {
  TempTree dir;
  const std::string name = dir.File("shared.txt", "abc");
  {
    // The block ends this stream's life before the next opens, which it would otherwise block.
    TM_FileStream exclusive(name, fmOpenRead | fmShareExclusive);
    EXPECT_THROW(TM_FileStream(name, fmOpenRead | fmShareDenyNone), EFOpenError);
  }
  TM_FileStream readers(name, fmOpenRead | fmShareDenyWrite);
  TM_FileStream another(name, fmOpenRead | fmShareDenyNone);
  // Refused because the first reader, still open, denies writing, although this open itself denies
  // nothing.
  EXPECT_THROW(TM_FileStream(name, fmOpenReadWrite | fmShareDenyNone), EFOpenError);
}
#endif

}  // namespace
