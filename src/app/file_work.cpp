#include "app/file_work.h"

#include "platform/processors.h"

bool ReadsFileData(const TAppParams& Params) {
  return Params.CalcCrc32 || Params.CalcMd5 || Params.CalcSha1 || Params.CalcSha2 ||
         Params.ShowVersionInfo;
}

unsigned JobCount(const TAppParams& Params) {
  return Params.Jobs > 0 ? static_cast<unsigned>(Params.Jobs) : platform::UsableProcessorCount();
}
