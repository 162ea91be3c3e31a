/*
 * Turns the verdicts and baseline changes of a check into text lines or JSON records, and keeps
 * the counts. For each checksum file BeginFile clears the per-file counts, Verdict and Changes add
 * to them, and EndFile writes the warnings and adds them to the totals, which WriteSummary
 * reports. That order matters, because the calls share the source name and the per-file counts.
 * Results go to DataOutput(), while reasons and warnings go to Output(), with JSON too.
 */
#include "report/check_output.h"

#include "checksums/checksum_line.h"
#include "console/console.h"
#include "console/output.h"
#include "report/json_listing.h"
#include "support/json_writer.h"
#include "support/time_logger.h"
#include "text/terminal_safe.h"

namespace {

using checksums::Verdict;

const char* StatusOf(Verdict verdict) {
  switch (verdict) {
    case Verdict::kOk: return "ok";
    case Verdict::kFailed: return "failed";
    case Verdict::kUnreadable: return "unreadable";
  }
  // Reached only by a value outside the enumerators, which is then reported as unreadable rather
  // than as verified.
  return "unreadable";
}

const char* VerdictWords(Verdict verdict) {
  switch (verdict) {
    case Verdict::kOk: return "OK";
    case Verdict::kFailed: return "FAILED";
    case Verdict::kUnreadable: return "FAILED open or read";
  }
  return "FAILED open or read";
}

// "1 line is improperly formatted", "2 lines are improperly formatted".
std::string Counted(std::int64_t n, const char* one, const char* many) {
  // Only exactly 1 takes the singular.
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// A check record: the checksum file it comes from, then its own members.
TJsonWriter CheckRecord(const std::string& source, const char* status) {
  TJsonWriter w;
  w.BeginObject().Key("source");
  WriteJsonPath(w, source);
  w.Key("status").String(status);
  // The object is returned still open: the caller adds its own members and must call EndObject
  // before writing it.
  return w;
}

void WriteDigests(TJsonWriter& w, const checksums::CheckItem& item,
                  const checksums::CheckResult& result) {
  w.Key("digests").BeginArray();
  // Expected and actual digests are paired by position. Where Actual is shorter, the missing ones
  // become null with ok false, so each expected digest still gets its entry.
  for (std::size_t i = 0; i < item.Expected.size(); ++i) {
    const checksums::ExpectedDigest& digest = item.Expected[i];
    w.BeginObject().Key("algorithm").String(checksums::JsonKeyOf(digest.Algo));
    w.Key("expected").String(digest.Hex).Key("actual");
    if (i < result.Actual.size())
      w.String(result.Actual[i]);
    else
      w.Null();
    // The bound is tested first, which keeps Actual[i] from being read past the end. The texts
    // must be equal character for character, including letter case.
    w.Key("ok").Bool(i < result.Actual.size() && result.Actual[i] == digest.Hex).EndObject();
  }
  w.EndArray();
}

}  // namespace

// Both terminal questions are asked once and kept for the whole run. They are separate because
// results and messages can go to different places, for example results to a file and messages to a
// screen.
TCheckWriter::TCheckWriter(bool Json, bool Quiet)
    : json_(Json),
      quiet_(Quiet),
      safeData_(StdOutIsTerminal()),
      safeMessages_(OutsideTextNeedsEscaping()) {}

void TCheckWriter::BeginFile(const std::string& Source) {
  source_ = Source;
  // Counts that EndFile has not yet added to the totals are lost here.
  file_ = TCheckCounts{};
}

void TCheckWriter::Line(const std::string& text) {
  // Escaping is for a terminal only; redirected output gets the text unchanged.
  DataOutput().WriteLn(safeData_ ? TerminalSafeText(text) : text);
}

void TCheckWriter::Verdict(const checksums::CheckItem& Item, const checksums::CheckResult& Result) {
  // Counting comes before the quiet return below, so files that verified are in the totals even
  // when no line is written for them.
  ++file_.Files;
  switch (Result.Outcome) {
    case Verdict::kOk: ++file_.Ok; break;
    case Verdict::kFailed: ++file_.Failed; break;
    case Verdict::kUnreadable: ++file_.Unreadable; break;
  }
  // Counts digests where Failed counts files: a file with two wrong digests adds 1 to Failed and 2
  // here.
  file_.Mismatches += Result.Mismatches;
  if (Result.Outcome == Verdict::kUnreadable) {
    // The reason is a message, as sha256sum gives it, before the verdict.
    const std::string name = safeMessages_ ? TerminalSafeText(Item.Name) : std::string(Item.Name);
    // Written ahead of the choice between text and JSON, so the reason appears as a message in
    // both.
    Output().WriteLn("dirscry: " + name + ": " + Result.Reason);
  }
  if (quiet_ && Result.Outcome == Verdict::kOk) return;
  if (!json_) {
    Line(checksums::NameForVerdict(Item.Name) + ": " + VerdictWords(Result.Outcome));
    return;
  }
  TJsonWriter w = CheckRecord(source_, StatusOf(Result.Outcome));
  w.Key("path");
  WriteJsonPath(w, Item.Name);
  // The key is present in every verdict record, null unless the file was unreadable, so a reader
  // can count on it.
  w.Key("reason");
  if (Result.Outcome == Verdict::kUnreadable)
    w.String(Result.Reason);
  else
    w.Null();
  WriteDigests(w, Item, Result);
  DataOutput().WriteBytes(JsonRecordLine("check", w.EndObject()));
}

void TCheckWriter::Changes(const checksums::BaselineChanges& Changes) {
  file_.New += static_cast<std::int64_t>(Changes.New.size());
  file_.Gone += static_cast<std::int64_t>(Changes.Gone.size());
  file_.Winners += static_cast<std::int64_t>(Changes.Winners.size());
  for (const auto* list : {&Changes.New, &Changes.Gone}) {
    // The lists hold plain paths, so the address of the list tells which status applies.
    const char* status = list == &Changes.New ? "new" : "gone";
    for (const std::string& path : *list) {
      if (!json_) {
        Line(checksums::NameForVerdict(path) + ": " + status);
        continue;
      }
      TJsonWriter w = CheckRecord(source_, status);
      w.Key("path");
      WriteJsonPath(w, path);
      DataOutput().WriteBytes(JsonRecordLine("check", w.EndObject()));
    }
  }
  for (const checksums::WinnerChange& change : Changes.Winners) {
    // Winners differ from the two lists above in having a name and two paths: the file it runs now
    // and the one it ran before.
    if (!json_) {
      // Escaped as a verdict escapes its name, all three together.
      const std::string text = change.Name + ": now " + change.Now + ", was " + change.Was;
      Line(checksums::NameForVerdict(text));
      continue;
    }
    TJsonWriter w = CheckRecord(source_, "winner");
    w.Key("name");
    WriteJsonPath(w, change.Name);
    w.Key("path");
    WriteJsonPath(w, change.Now);
    w.Key("was");
    WriteJsonPath(w, change.Was);
    DataOutput().WriteBytes(JsonRecordLine("check", w.EndObject()));
  }
}

void TCheckWriter::EndFile(std::int64_t ImproperLines) {
  // Assigned, not added: the caller passes the count for the whole checksum file at its end.
  file_.Improper = ImproperLines;
  if (file_.Improper > 0)
    Output().WriteLn("dirscry: WARNING: " + Counted(file_.Improper, "line is improperly formatted",
                                                    "lines are improperly formatted"));
  if (file_.Unreadable > 0)
    Output().WriteLn("dirscry: WARNING: " + Counted(file_.Unreadable,
                                                    "listed file could not be read",
                                                    "listed files could not be read"));
  if (file_.Mismatches > 0)
    Output().WriteLn("dirscry: WARNING: " + Counted(file_.Mismatches,
                                                    "computed checksum did NOT match",
                                                    "computed checksums did NOT match"));
  // The fields are added one by one, so a new counter in TCheckCounts needs a line here as well as
  // in WriteSummary. The per-file counts are not cleared afterwards, so a second EndFile without a
  // BeginFile would add them twice.
  totals_.Files += file_.Files;
  totals_.Ok += file_.Ok;
  totals_.Failed += file_.Failed;
  totals_.Mismatches += file_.Mismatches;
  totals_.Unreadable += file_.Unreadable;
  totals_.Improper += file_.Improper;
  totals_.New += file_.New;
  totals_.Gone += file_.Gone;
  totals_.Winners += file_.Winners;
}

void TCheckWriter::WriteSummary(std::int32_t Errors) {
  // Stopped before the elapsed time is read below, so the figure does not include writing this
  // record.
  StopGlobalTimer();
  // Holds only checksum files closed by EndFile, so this call belongs after the last of them.
  const TCheckCounts& t = totals_;
  TJsonWriter w;
  w.BeginObject().Key("files").Int(t.Files).Key("errors").Int(Errors);
  w.Key("elapsed_ms").Int(GlobalElapsedMs()).Key("ok").Int(t.Ok).Key("failed").Int(t.Failed);
  w.Key("mismatches").Int(t.Mismatches).Key("unreadable").Int(t.Unreadable);
  w.Key("improper_lines").Int(t.Improper).Key("new").Int(t.New).Key("gone").Int(t.Gone);
  w.Key("winners").Int(t.Winners).EndObject();
  DataOutput().WriteBytes(JsonRecordLine("summary", w));
}
