/*
 * Entries go to the end of one vector, and every count walks that vector again, so no running
 * total has to be kept in step with the Deleted marks. Nothing here removes a single entry, so an
 * index returned by AddItem keeps naming the same entry until Clear.
 */
#include "support/simple_logger.h"

#include "platform/clock.h"

TVXSimpleLogger::~TVXSimpleLogger() { Clear(); }

std::int32_t TVXSimpleLogger::AddItem(const std::string& Text, const std::string& Context,
                                      std::uint8_t Kind, std::uint8_t Category, bool Flagged) {
  // Taken before emplace_back grows the vector: the first entry gets index 0 and No 1.
  const auto index = static_cast<std::int32_t>(Items_.size());
  TLogItem& item = Items_.emplace_back();
  item.No = index + 1;
  item.Category = Category;
  item.Kind = Kind;
  item.Time = platform::LocalNow();
  item.Text = Text;
  item.Context = Context;
  item.Flagged = Flagged;
  return index;
}

std::int32_t TVXSimpleLogger::AddError(const std::string& Text, const std::string& Context,
                                       std::uint8_t Category, bool Flagged) {
  return AddItem(Text, Context, LogKindError, Category, Flagged);
}

std::int32_t TVXSimpleLogger::Count() const {
  std::int32_t n = 0;
  for (const TLogItem& item : Items_)
    if (!item.Deleted) ++n;
  return n;
}

std::int32_t TVXSimpleLogger::CountKind(std::uint8_t Kind, bool OnlyFlagged) const {
  std::int32_t n = 0;
  for (const TLogItem& item : Items_)
    if (!item.Deleted && item.Kind == Kind && (!OnlyFlagged || item.Flagged)) ++n;
  return n;
}

std::int32_t TVXSimpleLogger::ErrorCount() const { return CountKind(LogKindError, false); }

TLogItem TVXSimpleLogger::GetItem(std::int32_t Index) const {
  // On an empty list even index 0 fails the size test.
  if (Index < 0 || static_cast<std::size_t>(Index) >= Items_.size()) return TLogItem{};
  return Items_[static_cast<std::size_t>(Index)];
}

bool TVXSimpleLogger::IsError(const TLogItem& Item) { return Item.Kind == LogKindError; }

void TVXSimpleLogger::Clear() { Items_.clear(); }
