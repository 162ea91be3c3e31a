/*
 * Checks, byte for byte, how the output streams convert line breaks, hold and replace control
 * sequences, buffer, flush by age and share a destination. Many tests redirect a stream into a
 * string, write, and compare the string, which shows just what has left the buffer so far.
 * Expected texts depend on the platform's line break, since CR LF becomes LF on Linux and passes
 * unchanged on Windows. Output(), Messages() and DataOutput() are shared by the whole process, so
 * tests that change their content or sink put it back at the end. Two tests run in a child process
 * to see what reaches the real standard streams.
 */
#include "console/output.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/console.h"

namespace {

// Picks between the two expected texts: true where a CR LF pair leaves as a lone LF, false where
// it leaves as written.
bool LinuxLineBreaks() { return platform::StdOutLineBreak() == "\n"; }

// Gives what a fresh stream delivers for these writes, one Write per element, so a case can split
// a pair between two calls. The flush is needed before the return, as a held CR or buffered text
// would otherwise be absent from the result. The sink is declared before the stream and so
// outlives it.
std::string WrittenBy(const std::vector<std::string>& writes) {
  std::string sink;
  TOutputStream stream;
  stream.RedirectTo(&sink);
  for (const std::string& w : writes) stream.Write(w);
  stream.Flush();
  return sink;
}

TEST(OutputStream, WritesThePlatformLineBreak) {
  struct Case {
    std::vector<std::string> writes;
    std::string linux;  // on Windows the bytes pass unchanged
  };
  // In "a\rb\r\r\n" the first CR is followed by b and stays, the second is followed by another CR
  // and stays, and the third forms a pair with the LF, which leaves "a\rb\r\n". The last case
  // shows that an empty write between CR and LF does not break up the pair.
  const std::vector<Case> cases = {
      {{"a\r\nb\r\n"}, "a\nb\n"},
      {{"a\r", "\nb"}, "a\nb"},  // a pair split over two writes
      {{"a\r", "b"}, "a\rb"},    // a lone CR stays
      {{"a\rb\r\r\n"}, "a\rb\r\n"},
      {{"\n\r\n", "\n"}, "\n\n\n"},
      {{"end\r"}, "end\r"},
      {{"", "\r", "", "\n"}, "\n"},
  };
  // The joined input is both the expected result on Windows and the label that identifies a
  // failing case.
  for (const Case& c : cases) {
    std::string joined;
    for (const std::string& w : c.writes) joined += w;
    EXPECT_EQ(WrittenBy(c.writes), LinuxLineBreaks() ? c.linux : joined) << joined;
  }
}

TEST(OutputStream, WriteLnEndsTheLine) {
  std::string sink;
  TOutputStream stream;
  stream.RedirectTo(&sink);
  stream.WriteLn("x");
  stream.WriteLn();
  stream.Flush();
  EXPECT_EQ(sink, LinuxLineBreaks() ? "x\n\n" : "x\r\n\r\n");
}

TEST(OutputStream, HoldsLinesUntilTheBufferIsFull) {
  std::string sink;
  TOutputStream stream;
  stream.RedirectTo(&sink);
  // With its line break a line takes 100 bytes on Linux and 101 on Windows.
  const std::string line(99, 'x');
  int deliveries = 0;
  std::size_t seen = 0;
  for (int i = 0; i < 3000; ++i) {
    stream.WriteLn(line);
    // A delivery shows as growth of the sink between two lines. Writing line by line would count
    // 3000 of them.
    if (sink.size() != seen) {
      ++deliveries;
      seen = sink.size();
    }
  }
  EXPECT_GE(deliveries, 1);
  EXPECT_LE(deliveries, 5);  // 300 000 bytes leave in buffer-sized pieces, not per line
  stream.Flush();
  // The total proves that no piece was lost or sent twice: 300 000 bytes on Linux, 303 000 on
  // Windows.
  EXPECT_EQ(sink.size(), 3000u * (99 + platform::StdOutLineBreak().size()));
}

TEST(OutputStream, PassesALargeWriteWhole) {
  std::string big(1 << 20, 'a');
  // A marker every 1000 bytes makes lost or displaced pieces visible; in a run of equal letters a
  // swap would go unnoticed. The short writes on either side check that the large one does not
  // overtake buffered text.
  for (std::size_t i = 0; i < big.size(); i += 1000) big[i] = 'b';
  EXPECT_EQ(WrittenBy({"<", big, ">"}), "<" + big + ">");
}

// Only the last control sequence before a text counts, so <2> replaces <1>. DropTrailingControls
// removes <3> before "c" is written. <4> has been flushed when <5> arrives, so both remain in the
// result.
TEST(OutputStream, ControlSequencesWithoutTextReplaceEachOther) {
  std::string sink;
  TOutputStream stream;
  stream.RedirectTo(&sink);
  stream.Write("a");
  EXPECT_FALSE(stream.EndsWithControl());
  stream.WriteControl("<1>");
  stream.WriteControl("<2>");
  EXPECT_TRUE(stream.EndsWithControl());
  stream.Write("b");
  stream.WriteControl("<3>");
  stream.DropTrailingControls();
  stream.Write("c");
  stream.WriteControl("<4>");
  stream.Flush();
  // The question concerns pending output only: <4> ended the text, but it has left the buffer.
  EXPECT_FALSE(stream.EndsWithControl());
  stream.WriteControl("<5>");  // the flushed one stays
  stream.Flush();
  EXPECT_EQ(sink, "a<2>bc<4><5>");
}

TEST(OutputStream, LineBreakSurvivesAColorChangeInsideIt) {
  std::string sink;
  TOutputStream stream;
  stream.RedirectTo(&sink);
  // The CR is held because an LF may follow. The colour change must neither release it on Linux
  // nor separate it from its LF, so the pair still becomes one LF after <c>.
  stream.Write("a\r");
  stream.WriteControl("<c>");
  stream.Write("\nb");
  stream.Flush();
  EXPECT_EQ(sink, LinuxLineBreaks() ? "a<c>\nb" : "a\r<c>\nb");
}

TEST(OutputStream, FlushesWhenDestroyedAndWritesAtOnceAfterTheEnd) {
  // Declared outside the block so that the stream's destructor still has a sink to write to.
  std::string sink;
  {
    TOutputStream stream;
    stream.RedirectTo(&sink);
    stream.Write("kept");
    // From here on the stream no longer buffers: " late" is in the sink without another flush.
    stream.FinalFlush();
    EXPECT_EQ(sink, "kept");
    stream.Write(" late");
    EXPECT_EQ(sink, "kept late");
    stream.Write(" last");
  }
  EXPECT_EQ(sink, "kept late last");
}

TEST(OutputStream, EncodesForTheTextCodePage) {
  std::string sink;
  TOutputStream stream;
  stream.RedirectTo(&sink);
  // In code page 1252 the two UTF-8 bytes C3 A9 become the single byte E9; in 65001, which is
  // UTF-8, they pass unchanged. The CR written with the letter is still joined to the LF of the
  // next write.
  stream.SetTextCodePage(1252);
  stream.Write("\xC3\xA9\r");
  stream.Write("\n");
  stream.Write("\r");
  stream.Flush();  // a lone CR, encoded too
  stream.SetTextCodePage(65001);
  stream.Write("\xC3\xA9");
  stream.Flush();
  EXPECT_EQ(sink, LinuxLineBreaks() ? "\xE9\n\r\xC3\xA9" : "\xE9\r\n\r\xC3\xA9");
}

// While the inner capture lives it takes the texts alone, so the outer one ends up with "1" and
// "4" but neither "2" nor "3". Text() shows pending writes without an explicit flush.
TEST(OutputCapture, NestsAndRestoresTheOuterCapture) {
  TOutputCapture outer;
  Output().Write("1");
  {
    TOutputCapture inner;
    Output().Write("2");
    EXPECT_EQ(inner.Text(), "2");
    inner.Clear();
    Output().Write("3");
    EXPECT_EQ(inner.Text(), "3");
  }
  Output().Write("4");
  EXPECT_EQ(outer.Text(), "14");
}

// Binary mode keeps CR LF as it is in the file; text mode on Windows would turn it into LF and
// hide a wrong line break. A file that cannot be opened reads as empty.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The real stream reaches standard output when the program ends, by exit()
// as by returning from main, with no Flush of its own.
TEST(OutputDeathTest, ReachesStandardOutputWhenTheProgramExits) {
  // In this style the child starts the test program anew and runs just this test, instead of
  // continuing from a fork of the parent.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string path = ::testing::TempDir() + "dirscry_output_exit.txt";
  // A file left by an earlier run could otherwise satisfy the comparison below.
  std::remove(path.c_str());
  // Exit code 3 tells a failed redirection from a normal end. The child calls no Flush, so the
  // text can reach the file only through what runs at exit.
  EXPECT_EXIT(
      {
        if (std::freopen(path.c_str(), "wb", stdout) == nullptr) std::exit(3);
        Output().WriteLn("first line");
        Output().Write(std::string(100000, 'z'));
        Output().Write("\r\nlast");
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  const std::string lb(platform::StdOutLineBreak());
  EXPECT_EQ(ReadFile(path), "first line" + lb + std::string(100000, 'z') + lb + "last");
  std::remove(path.c_str());
}

}  // namespace

namespace {

TEST(OutputStream, WriteBytesKeepsEveryByte) {
  std::string sink;
  TOutputStream stream;
  stream.RedirectTo(&sink);
  // The length is given because the text contains a NUL, at which a plain conversion from the
  // literal would stop after four bytes. The CR LF inside must stay a pair on Linux too, and the
  // final CR must not be held.
  const std::string name("a\r\nb\0c\r", 7);
  stream.Write("x\r");  // a held CR is written out before the bytes
  stream.WriteBytes(name);
  stream.WriteBytes(std::string_view("\0", 1));
  stream.Flush();
  EXPECT_EQ(sink, "x\r" + name + std::string(1, '\0'));
}

TEST(StdOutContent, SendsTheTextsElsewhereWhenStandardOutputHoldsData) {
  // The checks below start from the default content, so an earlier test that left another one set
  // would stop this test here.
  ASSERT_EQ(StdOutContent(), TStdOutContent::Everything);
  EXPECT_EQ(&DataOutput(), &Output());
  EXPECT_EQ(Output().Target(), TOutputTarget::StdOut);

  SetStdOutContent(TStdOutContent::DataOnly);
  EXPECT_EQ(Output().Target(), TOutputTarget::StdErr);
  EXPECT_NE(&DataOutput(), &Output());
  EXPECT_EQ(DataOutput().Target(), TOutputTarget::StdOut);
  {
    // The two captures are independent because DataOutput() is now a stream of its own. The text
    // gets the platform's line break, while the data's LF stays a single byte on Windows as well.
    TOutputCapture texts, data(DataOutput());
    Output().WriteLn("No files found.");
    DataOutput().WriteBytes("{}\n");
    EXPECT_EQ(data.Text(), "{}\n");
    EXPECT_EQ(texts.Text(), LinuxLineBreaks() ? "No files found.\n" : "No files found.\r\n");
  }

  // The texts stay on standard error as under DataOnly; the difference is that the data is
  // discarded.
  SetStdOutContent(TStdOutContent::Nothing);
  EXPECT_EQ(Output().Target(), TOutputTarget::StdErr);
  EXPECT_EQ(DataOutput().Target(), TOutputTarget::Discard);

  // Both names refer to one stream again, which is also the state that later tests expect.
  SetStdOutContent(TStdOutContent::Everything);
  EXPECT_EQ(Output().Target(), TOutputTarget::StdOut);
  EXPECT_EQ(&DataOutput(), &Output());
}

}  // namespace

namespace {

// A stream on a sink, timed by a clock the test moves.
struct TTimedStream {
  // The sink, the time and the counter are declared before the stream, so they exist when its
  // clock is first called and outlive its destructor. The clock captures this, so an object of
  // this type must stay where it was built.
  std::string sink;
  std::int64_t now = 1000;
  int clockReads = 0;
  TOutputStream stream{[this] {
    ++clockReads;
    return now;
  }};
  explicit TTimedStream(std::int64_t maxAgeMs) {
    stream.RedirectTo(&sink);
    TFlushPolicy policy;
    policy.MaxAgeMs = maxAgeMs;
    stream.SetFlushPolicy(policy);
  }
};

TEST(StreamingFlush, PendingLinesLeaveOnceTheOldestIsDueOrAtOnceOnATerminal) {
  // Each step: the clock, a line written (or none), then FlushIfDue; what
  // has reached the sink after it.
  struct Step {
    std::int64_t at;
    const char* line;
    const char* delivered;
  };
  // With a limit of 50 ms, "c" is first seen at 1060: at 1100 it is 40 ms old and stays, at 1110
  // it is due and takes the new "d" along. With a limit of 0 each check delivers whatever is
  // pending.
  const struct {
    std::int64_t maxAgeMs;
    std::vector<Step> steps;
  } cases[] = {
      {50,
       {{1000, "a", ""},
        {1030, "b", ""},
        {1049, nullptr, ""},
        {1050, nullptr, "a|b|"},  // the oldest pending line is 50 ms old
        {1060, "c", "a|b|"},      // the age counts from the first check that saw it
        {1100, nullptr, "a|b|"},
        {1110, "d", "a|b|c|d|"}}},
      {0, {{1000, "a", "a|"}, {1000, "b", "a|b|"}, {1001, nullptr, "a|b|"}}},
  };
  for (const auto& c : cases) {
    TTimedStream t(c.maxAgeMs);
    for (const Step& step : c.steps) {
      t.now = step.at;
      // The bar stands in for a line break, so the expected texts are the same on both platforms.
      if (step.line != nullptr) t.stream.Write(std::string(step.line) + "|");
      t.stream.FlushIfDue();
      EXPECT_EQ(t.sink, step.delivered) << "max age " << c.maxAgeMs << ", at " << step.at;
    }
  }
}

TEST(StreamingFlush, AListingThatIsAllReadyStillLeavesInBufferSizedWrites) {
  // 300 000 bytes written over 30 ms, checked after every line.
  TTimedStream t(50);
  std::size_t deliveries = 0, seen = 0;
  const std::string line(99, 'x');
  for (int i = 0; i < 3000; ++i) {
    // The clock runs from 1000 to 1029, so no line reaches the age of 50 ms and only a full buffer
    // causes a write.
    t.now = 1000 + i / 100;
    t.stream.WriteLn(line);
    t.stream.FlushIfDue();
    if (t.sink.size() != seen) ++deliveries, seen = t.sink.size();
  }
  EXPECT_LE(deliveries, 5u);
  // The same written over 3 s: one more write per 50 ms at most.
  TTimedStream slow(50);
  deliveries = seen = 0;
  for (int i = 0; i < 3000; ++i) {
    // One millisecond per line: a line first seen at 1000 is due at 1050, and the next pending one
    // starts at 1051. That makes a cycle of 51 ms.
    slow.now = 1000 + i;
    slow.stream.WriteLn(line);
    slow.stream.FlushIfDue();
    if (slow.sink.size() != seen) ++deliveries, seen = slow.sink.size();
  }
  // 3000 / 51 gives 58 full cycles as the lower bound. The upper bound is 60 writes by age plus
  // the 5 allowed for full buffers.
  EXPECT_GE(deliveries, 3000u / 51);
  EXPECT_LE(deliveries, 3000u / 50 + 5);
}

TEST(StreamingFlush, TheClockIsReadOnlyWhileOutputIsPending) {
  TTimedStream t(50);
  for (int i = 0; i < 100; ++i) t.stream.FlushIfDue();
  t.stream.EndIfReaderGone();  // on a sink there is no reader to ask about
  EXPECT_EQ(t.clockReads, 0);
  t.stream.Write("a");
  t.stream.FlushIfDue();
  t.stream.FlushIfDue();
  // The write itself reads no clock. The first check reads it to note when the text was seen, the
  // second to compare its age.
  EXPECT_EQ(t.clockReads, 2);
}

TEST(StreamingFlush, AFlushForAWaitWritesWholeTextsOnly) {
  // Whatever the flushes, the bytes are those one flush at the end gives: a
  // CR that may begin a line break and trailing colour changes stay held.
  const struct {
    std::string write, linux;  // on Windows every byte leaves at once
  } steps[] = {{"a\r", "a"}, {"\nb\r", "a\nb"}, {"\n", "a\nb\n"}};
  // The clock stays at 1000 throughout, so nothing leaves because of its age and each delivery
  // comes from FlushForWait.
  TTimedStream t(50);
  std::string once, written;
  // The reference stream gets the same texts but is flushed only at the end.
  TOutputStream whole;
  whole.RedirectTo(&once);
  for (const auto& step : steps) {
    t.stream.Write(step.write);
    t.stream.FlushForWait();
    whole.Write(step.write);
    written += step.write;
    EXPECT_EQ(t.sink, LinuxLineBreaks() ? step.linux : written);
  }
  t.stream.WriteControl("<1>");
  // Unlike Flush, this keeps the trailing <1> back. Had it left, <2> could not replace it and the
  // two results would differ.
  t.stream.FlushForWait();
  t.stream.WriteControl("<2>");  // replaces <1>, which never left
  t.stream.Write("c");
  t.stream.Flush();
  whole.WriteControl("<2>");
  whole.Write("c");
  whole.Flush();
  EXPECT_EQ(t.sink, once);
}

}  // namespace

namespace {

TEST(Messages, AreOnStandardErrorWhateverStandardOutputCarries) {
  for (const TStdOutContent content :
       {TStdOutContent::Everything, TStdOutContent::DataOnly, TStdOutContent::Nothing}) {
    SetStdOutContent(content);
    EXPECT_EQ(Messages().Target(), TOutputTarget::StdErr) << static_cast<int>(content);
    EXPECT_NE(&Messages(), &Output());
    EXPECT_NE(&Messages(), &DataOutput());
  }
  SetStdOutContent(TStdOutContent::Everything);
}

TEST(Messages, EachLineLeavesAsItIsWritten) {
  std::string sink;
  // RedirectTo hands back the sink used before. It has to be restored before the test ends, or the
  // shared stream would keep a pointer to a string that no longer exists.
  std::string* previous = Messages().RedirectTo(&sink);
  Messages().Write("No files ");
  EXPECT_EQ(sink, "");  // not a line yet
  Messages().WriteLn("found.");
  EXPECT_EQ(sink, LinuxLineBreaks() ? "No files found.\n" : "No files found.\r\n");
  Messages().RedirectTo(previous);
}

TEST(Messages, KeepTheirPlaceAmongLinesThatReachTheSamePlace) {
  // One sink stands for one terminal, pipe or file behind both streams.
  std::string joined;
  std::string* previousTexts = Output().RedirectTo(&joined);
  std::string* previousMessages = Messages().RedirectTo(&joined);
  Output().WriteLn("line 1");
  Messages().WriteLn("message");
  Output().Write("line 2");
  Messages().Write("partial ");
  Output().WriteLn();
  Output().Flush();
  Messages().Flush();
  const std::string lb(platform::StdOutLineBreak());
  EXPECT_EQ(joined, "line 1" + lb + "message" + lb + "line 2partial " + lb);

  // Apart, the listing keeps its buffer: no write per message.
  std::string texts;
  std::string messages;
  Output().RedirectTo(&texts);
  Messages().RedirectTo(&messages);
  Output().WriteLn("line 3");
  Messages().WriteLn("message");
  EXPECT_EQ(texts, "");
  EXPECT_EQ(messages, "message" + lb);
  Output().Flush();
  EXPECT_EQ(texts, "line 3" + lb);
  Output().RedirectTo(previousTexts);
  Messages().RedirectTo(previousMessages);
}

TEST(Messages, ShareAPlaceByTargetOrSink) {
  TOutputStream a;
  TOutputStream b;
  b.SetTarget(TOutputTarget::StdErr);
  // A new stream targets standard output, so the answer depends on whether the process was started
  // with both standard streams on one place.
  EXPECT_EQ(a.SharesDestinationWith(b), platform::StdOutSharesStdErr());
  a.SetTarget(TOutputTarget::StdErr);
  EXPECT_TRUE(a.SharesDestinationWith(b));
  // Discarded output arrives nowhere and therefore shares no place with standard error.
  a.SetTarget(TOutputTarget::Discard);
  EXPECT_FALSE(a.SharesDestinationWith(b));
  std::string one;
  std::string two;
  // A sink takes precedence over the target: a is still set to Discard and b to StdErr, yet on one
  // string they share a destination.
  a.RedirectTo(&one);
  b.RedirectTo(&one);
  EXPECT_TRUE(a.SharesDestinationWith(b));
  b.RedirectTo(&two);
  EXPECT_FALSE(a.SharesDestinationWith(b));
}

// In a child whose standard output and standard error are two files:
// messages reach standard error alone, the listing standard output alone.
TEST(MessagesDeathTest, ReachStandardErrorAlone) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string out = ::testing::TempDir() + "dirscry_messages_out.txt";
  const std::string err = ::testing::TempDir() + "dirscry_messages_err.txt";
  std::remove(out.c_str());
  std::remove(err.c_str());
  // Both streams are reopened in the child only, so the test program keeps its own output.
  EXPECT_EXIT(
      {
        if (std::freopen(out.c_str(), "wb", stdout) == nullptr ||
            std::freopen(err.c_str(), "wb", stderr) == nullptr)
          std::exit(3);
        Output().WriteLn("line 1");
        Messages().WriteLn("No files found.");
        Output().WriteLn("line 2");
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  const std::string lb(platform::StdOutLineBreak());
  // The message written between the two lines leaves no trace here, not even an extra line break.
  EXPECT_EQ(ReadFile(out), "line 1" + lb + "line 2" + lb);
  EXPECT_EQ(ReadFile(err), "No files found." + lb);
  std::remove(out.c_str());
  std::remove(err.c_str());
}

}  // namespace
