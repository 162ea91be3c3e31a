#pragma once
// The slow part of listing one file — reading its data for the digests and
// the version block — done ahead of the writing thread, on any thread, and
// how many threads do it.
#include <string>

#include "app/app_params.h"
#include "app/file_results.h"
#include "hash/file_digests.h"

struct TFileWork {
  TFileDigests Digests;      // the requested ones; none when none are
  std::string VersionBlock;  // with -vi: GetVersionInfoStr of the file
};

// Whether the listing reads file data at all (a digest or -vi asked for).
bool ReadsFileData(const TAppParams& Params);

// The threads for per-file work: -j, else one per usable processor.
unsigned JobCount(const TAppParams& Params);

// Computes what Params asks for of Info's file; never raises for a file that
// cannot be read (its values are then marked as failed). May be called from
// any thread.
TFileWork ComputeFileWork(const TFileExtInfo& Info, const TAppParams& Params,
                          const TDigestPassOptions& Pass);
