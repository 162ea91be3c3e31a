#pragma once
// TVXFileSearcher: finds the files matching each input's masks in each input's
// directory, keeping the results grouped by input, then by mask, then in the
// order of the directory listing. It can stop after a number of files and can
// gather size and times for every result.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/date_time.h"
#include "support/str_list.h"

enum TResultInfoMode : std::int32_t { rimNone = 0, rimFileInfo = 1 };

// One found file.
struct TFSResultItem {
  std::string FileName;  // full path, plain form (no long-path prefix)
  std::int64_t FileSize = 0;
  TDateTime LastWriteTime = 0;
  TDateTime LastAccessTime = 0;
  TDateTime CreationTime = 0;
  bool HasInfo = false;  // the information step ran for this item
};

// One input: a directory with its masks and depth. Results are keyed by their
// position, so the vector's order is the map order.
struct TFSItem {
  std::string Dir;                 // exactly as passed to AddInput
  std::uint16_t RecurseDepth = 0;  // subdirectory levels below Dir (0: Dir only)
  std::vector<std::string> Masks;  // in the order given
  std::vector<TFSResultItem> Results;
};

class TVXFileSearcher {
 public:
  TVXFileSearcher();
  virtual ~TVXFileSearcher();
  TVXFileSearcher(const TVXFileSearcher&) = delete;
  TVXFileSearcher& operator=(const TVXFileSearcher&) = delete;

  // 0: no limit; otherwise the search stops once this many files are stored
  // (across all inputs). A negative limit lets no file through.
  std::int32_t FileCountLimit = 0;
  // Threads that list the inputs' directories ahead of the one being
  // searched (without a FileCountLimit), and a tree's directories ahead of
  // its walk; the results are the same for any number. 1 reads each
  // directory as its turn comes.
  unsigned Threads = 1;
  // rimNone: names only; rimFileInfo: size and times read for each result.
  TResultInfoMode ResultInfoMode = rimNone;
  // When set, only the files it accepts are results (and count towards the
  // limit); the others are passed over as if no mask had matched them.
  std::function<bool(const std::string& FileName)> Accept;
  // When set, the search ends soon after this becomes true (Ctrl-C): before
  // the next input, mask or directory, and a listing between its entries;
  // what was stored or handed on stays.
  const std::atomic<bool>* Stop = nullptr;
  // Whether masks match with regard to letter case.
  bool MasksCaseSensitive = false;
  // Whether an input without subdirectory levels whose masks are all plain
  // names (search::CanLookUp) asks its directory for each name, mask by
  // mask, instead of listing it, as the shells' command search does: a
  // directory that may be searched but not read then yields its files too.
  // Results, their order and the removal of repeats are those of a listing.
  // It is used only where a lookup answers as a listing would: masks with
  // regard to case, or a system whose names ignore case (where each name it
  // hands back is tested against the mask). Otherwise the input is listed.
  bool DirectLookup = false;

  // Adds an input as given (no trimming or checks); returns its index.
  std::int32_t AddInput(const std::string& Dir, const std::vector<std::string>& Masks,
                        std::uint16_t RecurseDepth);

  // Searches every input and appends to its results. Inputs whose directory
  // is blank or not an existing directory, and blank masks, are skipped. An
  // invalid mask raises EConvertError; results stored until then stay. An
  // input without subdirectory levels whose directory an earlier such input
  // names too (a link to it, another spelling) is not listed again: it takes
  // over that input's matches, named under its own directory, with the same
  // results as a listing of its own.
  void Search();

  // Hands every file the search finds to onFound, on the calling thread, in
  // the order and with the de-duplication of Search, then GetResults, then
  // removing every later repeat of a name (TVXStrList::RemoveDuplicates,
  // letter case counting unless platform::FileNamesIgnoreCase): each file
  // as soon as its directory has been listed, a tree's files as the walk
  // reaches their directories. FileCountLimit, Accept, Stop, skipped inputs
  // and a directory that comes again act as in Search; a repeat counts
  // towards the limit but is not handed on. Stores no results. Memory stays
  // that of the directories being listed: a repeat within one input is one
  // that an earlier mask of the input matches too, and only inputs whose
  // paths can meet another input's (one's directory lies in the other's
  // tree, or is the other's) remember their paths. Raises as Search does.
  // False when onFound returned false or Stop ended the search.
  bool SearchEach(const std::function<bool(const std::string& fileName)>& onFound);

  // Whether any input has a file that matches one of its masks, for a caller
  // that needs only the answer: inputs in order, each of its directories
  // tested against all its masks as soon as it is reached (AnyFileMatches),
  // so the first file found ends the search and no further directory is
  // read. Stores no results; skips inputs and masks, takes over the matches
  // of a directory that comes again, and raises as Search does.
  bool AnyFileFound();

  // Why the input's directory cannot be searched the way the search would
  // search it (listed, or asked for its names under DirectLookup), in the
  // system's words: it is missing, no directory, or may not be listed or
  // searched. Empty when it can be, and for a blank directory.
  std::string DirUseError(std::int32_t input) const;

  // Clears List, then adds every result's file name: inputs in order, each
  // input's results in order.
  void GetResults(TVXStrList& List) const;

  // Drops every input and result and resets every setting.
  void Clear();

  const std::vector<TFSItem>& Items() const { return Items_; }

 private:
  bool StopRequested() const;
  // The search both Search and SearchEach run: every result, with whether
  // it repeats an earlier one (only worked out when findDuplicates), goes to
  // take, which returns false to end the search. False when take or Stop
  // ended it.
  using ResultSink =
      std::function<bool(std::size_t input, const std::string& path, bool repeated)>;
  bool SearchInputs(const ResultSink& take, bool findDuplicates);
  // Whether input i is asked for its names (DirectLookup) instead of listed.
  bool LooksUp(std::size_t i) const;
  std::vector<bool> InputsLookingUp() const;

  std::vector<TFSItem> Items_;
};
