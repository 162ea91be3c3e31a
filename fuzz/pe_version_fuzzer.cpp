// Feeds arbitrary bytes to the PE version-resource reader, both as a file and
// as a VS_VERSIONINFO block, and puts every query the program makes to it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pe/version_reader.h"

namespace {

void QueryLikeTheProgram(std::span<const std::uint8_t> block) {
  pe::VersionValue value;
  if (pe::FindVersionValue(block, "\\", value)) {
    (void)pe::VersionValueText(block, value);
  }
  if (!pe::FindVersionValue(block, "\\VarFileInfo\\Translation", value)) return;
  if (value.Length > value.Available) return;
  static const char* const kNames[] = {
      "ProductName", "ProductVersion", "FileVersion", "FileDescription", "OriginalFileName",
      "InternalName", "CompanyName", "LegalCopyright", "LegalTrademarks", "PrivateBuild",
      "SpecialBuild", "Comments"};
  // A few translations are enough to reach every string path.
  for (std::size_t at = 0; at + 4 <= value.Length && at < 16; at += 4) {
    const std::uint8_t* p = block.data() + value.Offset + at;
    char key[16];
    std::snprintf(key, sizeof key, "%02x%02x%02x%02x", p[1], p[0], p[3], p[2]);
    const std::string table = std::string("\\StringFileInfo\\") + key;
    std::string texts[std::size(kNames)];
    std::string* pointers[std::size(kNames)];
    std::string_view names[std::size(kNames)];
    for (std::size_t i = 0; i < std::size(kNames); ++i) {
      pe::VersionValue text;
      if (pe::FindVersionValue(block, table + "\\" + kNames[i], text)) {
        (void)pe::VersionValueText(block, text);
      }
      pointers[i] = &texts[i];
      names[i] = kNames[i];
    }
    pe::QueryTexts(block, table, names, pointers);
    std::vector<std::pair<std::string, std::string>> entries;
    pe::QueryTable(block, table, entries);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> input(data, size);
  pe::MemoryByteSource file(input);
  std::vector<std::uint8_t> block;
  if (pe::ReadVersionResource(file, block) == pe::VersionStatus::kFound) {
    QueryLikeTheProgram(block);
  }
  QueryLikeTheProgram(input);  // the input itself as a version block
  (void)pe::Utf16LeToUtf8(input);
  return 0;
}
