#pragma once
// How the listing's per-file work (records/file_record.h) is spread: whether it
// reads file data at all, and on how many threads.
#include <cstddef>
#include <cstdint>

#include "cli/app_params.h"
#include "records/file_results.h"

// Whether the listing reads file data at all (a digest or -vi asked for).
bool ReadsFileData(const TAppParams& Params);

namespace records {

// How much of each listed file's status the listing of a run with params
// uses: all of it for a time column or a time sort, JSON (every line has
// size, times, attributes and link target) and --conflicts (whose list reads
// its own); the rest but the times for a size or attribute column, -l's link
// targets, the summary's total size, a size sort, reading file data (the
// progress line and the threads' shares count bytes) and, where colours are
// shown (colorsShown: ConsoleAvailable(Output())), the colour of a file with
// an execute bit; none otherwise. -x's test, the -lm limits, -n, the
// highlighted strings and name sorts need no status: a name-only line costs
// no call beyond the listing.
StatusNeed ListingStatusNeed(const TAppParams& params, bool colorsShown);

}  // namespace records

// The threads for per-file work: -j, else one per usable processor.
unsigned JobCount(const TAppParams& Params);

// The requests kept in flight for per-file work that waits on storage (file
// status, opening and reading files): -j, else kStorageRequestsPerCore per
// usable processor. A network share answers each request after a round trip,
// so requests in flight, not cores, bound the pace there (bench/README.md,
// "Slow storage").
inline constexpr unsigned kStorageRequestsPerCore = 4;
unsigned StorageJobCount(const TAppParams& Params);

// The work of one file as the thread counts reckon it: 64 KiB (opening it,
// a version block) plus its data when digests read all of it.
std::int64_t FileWorkOf(const TFileExtInfo& File, bool Digests);

// Up to Jobs threads, one per 8 MiB of work from First on: starting a thread
// costs more than it saves on a few small files.
unsigned ThreadsWorthStarting(const TFileInfoArray& Files, std::size_t First, bool Digests,
                              unsigned Jobs);

// For a listing of FileCount files that reads file data: starts in the
// background the threads it will want, counting each file without its size
// (not read yet), so that they are running by the time the listing starts
// rather than started by it. Nothing when no file data is read or with one
// job. Called on the thread that runs the search, as soon as it is done.
void ReserveWorkersFor(std::size_t FileCount, const TAppParams& Params);
