#pragma once
// How the listing's per-file work (app/file_record.h) is spread: whether it
// reads file data at all, and on how many threads.
#include "app/app_params.h"

// Whether the listing reads file data at all (a digest or -vi asked for).
bool ReadsFileData(const TAppParams& Params);

// The threads for per-file work: -j, else one per usable processor.
unsigned JobCount(const TAppParams& Params);
