#include "platform/stdout_reader.h"

#include <gtest/gtest.h>

#include "platform/console.h"

#include <cstdio>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>
#endif

namespace {

// What the probe says of standard output while it is the writing end of a
// pipe whose reading end is open, then once that end is closed (and what a
// write then fails with), and while it is a file. Standard output is put
// back before anything is reported: a failed check prints to it.
struct TProbes {
  platform::StdOutReader open, closed, file;
  std::string closedReason, writeReason;
};

#ifdef _WIN32
TProbes ProbeEachKind() {
  TProbes p{};
  std::fflush(stdout);
  const HANDLE saved = ::GetStdHandle(STD_OUTPUT_HANDLE);
  HANDLE readEnd = nullptr, writeEnd = nullptr;
  if (!::CreatePipe(&readEnd, &writeEnd, nullptr, 0)) return p;
  ::SetStdHandle(STD_OUTPUT_HANDLE, writeEnd);
  p.open = platform::ProbeStdOutReader();
  ::CloseHandle(readEnd);
  p.closed = platform::ProbeStdOutReader(&p.closedReason);
  platform::WriteStdOut("x", &p.writeReason);
  ::CloseHandle(writeEnd);
  char name[MAX_PATH] = {}, dir[MAX_PATH] = {};
  ::GetTempPathA(MAX_PATH, dir);
  ::GetTempFileNameA(dir, "dsr", 0, name);
  const HANDLE file = ::CreateFileA(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  ::SetStdHandle(STD_OUTPUT_HANDLE, file);
  p.file = platform::ProbeStdOutReader();
  ::SetStdHandle(STD_OUTPUT_HANDLE, saved);
  ::CloseHandle(file);
  return p;
}
#else
TProbes ProbeEachKind() {
  TProbes p{};
  std::fflush(stdout);
  const int saved = ::dup(STDOUT_FILENO);
  int ends[2];
  if (saved < 0 || ::pipe(ends) != 0) return p;
  ::dup2(ends[1], STDOUT_FILENO);
  ::close(ends[1]);
  p.open = platform::ProbeStdOutReader();
  ::close(ends[0]);
  p.closed = platform::ProbeStdOutReader(&p.closedReason);
  // Ignored for the write, so that it fails instead of ending the test.
  void (*const previous)(int) = ::signal(SIGPIPE, SIG_IGN);
  platform::WriteStdOut("x", &p.writeReason);
  ::signal(SIGPIPE, previous);
  char name[] = "/tmp/dirscry-stdout-reader-XXXXXX";
  const int file = ::mkstemp(name);
  ::unlink(name);
  ::dup2(file, STDOUT_FILENO);
  ::close(file);
  p.file = platform::ProbeStdOutReader();
  ::dup2(saved, STDOUT_FILENO);
  ::close(saved);
  return p;
}
#endif

TEST(StdOutReader, APipeIsPresentUntilItsReadingEndCloses) {
  const TProbes p = ProbeEachKind();
  EXPECT_EQ(p.open, platform::StdOutReader::kPresent);
  EXPECT_EQ(p.closed, platform::StdOutReader::kGone);
  EXPECT_FALSE(p.closedReason.empty());
  EXPECT_EQ(p.closedReason, p.writeReason);  // the reason the next write would give
  EXPECT_EQ(p.file, platform::StdOutReader::kUnknown);
}

#ifndef _WIN32
TEST(StdOutReaderDeathTest, RaisingABrokenPipeEndsTheProcessAsAWriteWould) {
  EXPECT_EXIT(
      {
        ::signal(SIGPIPE, SIG_DFL);
        platform::RaiseBrokenPipe();
        std::_Exit(0);
      },
      testing::KilledBySignal(SIGPIPE), "");
  // Ignored, the signal changes nothing: the write would only fail.
  EXPECT_EXIT(
      {
        ::signal(SIGPIPE, SIG_IGN);
        platform::RaiseBrokenPipe();
        std::_Exit(7);
      },
      testing::ExitedWithCode(7), "");
}
#endif

}  // namespace
