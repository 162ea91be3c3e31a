#pragma once
// A file's version resource (VS_VERSIONINFO) and the queries the program
// makes of it. Our own PE reader (pe/version_reader.h) reads the resource on
// every target; where the system has a version API (Windows), a resource the
// reader found sound is then read and queried through the system, as the
// program has always done there. Text comes back as UTF-8. One object is used
// by one thread at a time; any number may be in use at once.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pe/version_reader.h"
#include "platform/version_resource.h"

namespace versioninfo {

class VersionResource {
 public:
  // Reads the version resource of FileName into this object.
  platform::VersionLoadResult Load(const std::string& fileName);

  // "\": the fixed part; false when absent or shorter than 52 bytes.
  bool QueryFixedInfo(pe::FixedFileInfo& info) const;
  // A binary value such as "\VarFileInfo\Translation", its bytes as stored.
  bool QueryBinary(const std::string& subBlock, std::string& bytes) const;
  // A text value such as "\StringFileInfo\040904b0\CompanyName", up to its
  // terminating zero, as UTF-8.
  bool QueryText(const std::string& subBlock, std::string& text) const;
  // QueryText of Table + "\" + Names[i] into Texts[i] for each i; a text
  // whose query fails is left as it is.
  void QueryTexts(const std::string& table, std::span<const std::string_view> names,
                  std::span<std::string* const> texts) const;
  // Every entry of the string table Table ("\StringFileInfo\040904b0"), in
  // the order the resource stores them, as (name, text) pairs.
  std::vector<std::pair<std::string, std::string>> QueryTable(const std::string& table) const;

 private:
  platform::VersionLoadResult ReadOwn(const std::string& fileName);

  std::vector<std::uint8_t> data_;
  bool fromSystem_ = false;  // data_ is the system's copy, asked through its API
};

}  // namespace versioninfo
