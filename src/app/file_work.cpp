#include "app/file_work.h"

#include "platform/processors.h"
#include "versioninfo/version_info_str.h"

bool ReadsFileData(const TAppParams& Params) {
  return Params.CalcCrc32 || Params.CalcMd5 || Params.CalcSha1 || Params.CalcSha2 ||
         Params.ShowVersionInfo;
}

unsigned JobCount(const TAppParams& Params) {
  return Params.Jobs > 0 ? static_cast<unsigned>(Params.Jobs) : platform::UsableProcessorCount();
}

TFileWork ComputeFileWork(const TFileExtInfo& Info, const TAppParams& Params,
                          const TDigestPassOptions& Pass) {
  TFileWork work;
  work.Digests = GetFileDigests(Info.FileName, Params.CalcCrc32, Params.CalcMd5, Params.CalcSha1,
                                Params.CalcSha2, Pass);
  if (Params.ShowVersionInfo) work.VersionBlock = GetVersionInfoStr(Info.FileName);
  return work;
}
