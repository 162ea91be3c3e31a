#pragma once
// A file's version resource (VS_VERSIONINFO) and the queries the program
// makes of it. Windows reads it with the system's version API; Linux with
// our own reader of the PE resource section (platform/pe_version_reader.h).
// Text comes back as UTF-8, converted from the resource's UTF-16. Every
// function here may be called from any thread; one VersionResource object is
// used by one thread at a time.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// The fixed part of a version resource, laid out as VS_FIXEDFILEINFO.
struct FixedFileInfo {
  std::uint32_t dwSignature;
  std::uint32_t dwStrucVersion;
  std::uint32_t dwFileVersionMS;
  std::uint32_t dwFileVersionLS;
  std::uint32_t dwProductVersionMS;
  std::uint32_t dwProductVersionLS;
  std::uint32_t dwFileFlagsMask;
  std::uint32_t dwFileFlags;
  std::uint32_t dwFileOS;
  std::uint32_t dwFileType;
  std::uint32_t dwFileSubtype;
  std::uint32_t dwFileDateMS;
  std::uint32_t dwFileDateLS;
};
static_assert(sizeof(FixedFileInfo) == 52);

enum class VersionLoadResult : std::int32_t {
  kLoaded,
  kCannotOpen,   // the file could not be opened for reading (it may not exist)
  kNoResource,   // no version resource: not a PE file, no RT_VERSION...
  kReadFailed,   // the resource was located but could not be read
};

class VersionResource {
 public:
  // Reads the version resource of FileName into this object.
  VersionLoadResult Load(const std::string& fileName);

  // "\": the fixed part; false when absent or shorter than 52 bytes.
  bool QueryFixedInfo(FixedFileInfo& info) const;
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
  std::vector<std::uint8_t> data_;
};

// The system's English name of a language identifier ("English (United
// States)" for 0x0409), at most 255 characters; empty when it has none.
std::string LanguageName(std::uint16_t languageId);

}  // namespace platform
