#pragma once
// An in-memory list of log entries: per-file errors are collected while the
// files are listed and counted and printed in the summary.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/date_time.h"

// The kind that marks an error entry, the only kind this program adds.
constexpr std::uint8_t LogKindError = 10;

// Caller data carried with an entry; left cleared by this program.
struct TLogTag {
  std::int32_t IntValue = 0;
  std::string StrValue;
  double FloatValue = 0.0;
  bool BoolValue = false;
};

struct TLogItem {
  std::int32_t No = -1;  // 1-based number of the entry; -1 when cleared
  std::uint8_t Category = 0;
  std::uint8_t Kind = 0;
  TDateTime Time = 0.0;  // local date-time when the entry was added
  std::string Text;      // the message
  std::string Context;   // what it is about ("CRC32", "FileSize", ...)
  bool Flagged = false;
  bool Deleted = false;  // deleted entries are left out of every count
  TLogTag Tag;
};

using TLogList = std::vector<TLogItem>;

class TVXSimpleLogger {
 public:
  TVXSimpleLogger() = default;
  ~TVXSimpleLogger();
  TVXSimpleLogger(const TVXSimpleLogger&) = default;
  TVXSimpleLogger& operator=(const TVXSimpleLogger&) = default;

  // Appends an entry stamped with the local time; returns its 0-based index.
  std::int32_t AddItem(const std::string& Text, const std::string& Context, std::uint8_t Kind,
                       std::uint8_t Category, bool Flagged);
  // AddItem with kind LogKindError.
  std::int32_t AddError(const std::string& Text, const std::string& Context,
                        std::uint8_t Category = 0, bool Flagged = true);

  // Entries not marked deleted.
  std::int32_t Count() const;
  // Entries not marked deleted, of the given kind, and flagged when OnlyFlagged.
  std::int32_t CountKind(std::uint8_t Kind, bool OnlyFlagged) const;
  // CountKind(LogKindError, false).
  std::int32_t ErrorCount() const;

  // A copy of the entry at Index (0-based); an index outside the list gives a
  // cleared entry (No -1) rather than failing.
  TLogItem GetItem(std::int32_t Index) const;
  static bool IsError(const TLogItem& Item);

  // Clears every entry and empties the list.
  void Clear();

  const TLogList& Items() const { return Items_; }

 private:
  TLogList Items_;
};
