#pragma once
// Elapsed wall-clock time in milliseconds: a clock, a small start/end timer,
// the process-wide timer of the whole search, and the H:MM:SS.mmm text the
// summary prints.
#include <cstdint>
#include <string>

// Milliseconds from a non-decreasing clock; only differences are meaningful.
std::int64_t GetTimeMs();

// One measurement: started at creation (or by StartLog), ended by EndLog.
class TClassTimeLogger {
 public:
  TClassTimeLogger();

  void StartLog();
  void EndLog();
  // EndTime - StartTime; negative before EndLog was called.
  std::int64_t ElapsedTimeMs() const;

  std::int64_t StartTime() const { return StartTime_; }
  std::int64_t EndTime() const { return EndTime_; }

 private:
  std::int64_t StartTime_ = 0;
  std::int64_t EndTime_ = 0;
};

// The process-wide pair, both 0 at start and overwritten by each call.
void StartGlobalTimer();
void StopGlobalTimer();
std::int64_t GlobalStartTime();
std::int64_t GlobalEndTime();
// GlobalEndTime - GlobalStartTime.
std::int64_t GlobalElapsedMs();
// MsToTimeStr of GlobalElapsedMs taken as a signed 32-bit number.
std::string GlobalElapsedTimeStr();

// "HH:MM:SS.mmm" with hours unlimited; "00:00:00.000" for 0 or less.
std::string MsToTimeStr(std::int32_t ms);
