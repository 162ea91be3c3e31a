// Writes the fuzzer's seeds into the folder given: the PE files and version
// blocks of the unit tests.
#include <cstdio>
#include <string>

#include "pe/test_fixture.h"

// Builds eight seeds in memory, then writes them one by one under the given directory. The
// variants start as copies of one two-translation spec and change a single field each, so a seed
// differs from the full resource in one respect. A wrong argument count returns 2; the first
// failed write returns 1 and leaves the seeds before it on disk.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: pe_version_seeds DIRECTORY\n");
    return 2;
  }
  const std::string dir = argv[1];
  using namespace pe_fixture;
  const VersionSpec two = TwoTranslations();
  VersionSpec noFixed = two;
  noFixed.WithFixedInfo = false;
  VersionSpec emptyTable = two;
  emptyTable.TranslationBytes = 0;
  VersionSpec oddTable = two;
  // Not a multiple of four: with a Length of 6, the fuzzer's loop takes the entry at 0 and stops
  // at 4, since 4 + 4 exceeds 6.
  oddTable.TranslationBytes = 6;
  VersionSpec noTable = two;
  noTable.WithTranslation = false;
  const struct {
    const char* name;
    Bytes data;
  } seeds[] = {
      {"pe32.dll", BuildPe(VersionResource(two), false).Data},
      {"pe32plus.dll", BuildPe(VersionResource(two), true).Data},
      {"nofixed.dll", BuildPe(VersionResource(noFixed), true).Data},
      {"emptytable.dll", BuildPe(VersionResource(emptyTable), false).Data},
      {"oddtable.dll", BuildPe(VersionResource(oddTable), true).Data},
      {"notable.dll", BuildPe(VersionResource(noTable), false).Data},
      {"bare.dll", BarePe(false).Data},
      {"block.bin", VersionResource(two)},
  };
  for (const auto& seed : seeds) {
    if (!WriteFile(dir + "/" + seed.name, seed.data)) {
      std::fprintf(stderr, "cannot write %s/%s\n", dir.c_str(), seed.name);
      return 1;
    }
  }
  return 0;
}
