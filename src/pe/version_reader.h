#pragma once
// A reader of the version resource of PE files (PE32 and PE32+) and of the
// VS_VERSIONINFO tree inside it. Portable: it reads through a ByteSource and
// never trusts a length, offset or count it finds; a malformed file gives a
// failure status, never a read outside the data.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/file_io.h"

namespace pe {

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

// Random-access bytes of a file (or of memory, for tests).
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual std::uint64_t Size() const = 0;
  // Exactly Count bytes at Offset, or false (past the end, read error).
  virtual bool ReadAt(std::uint64_t offset, void* buffer, std::size_t count) = 0;
};

class MemoryByteSource : public ByteSource {
 public:
  explicit MemoryByteSource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  std::uint64_t Size() const override { return bytes_.size(); }
  bool ReadAt(std::uint64_t offset, void* buffer, std::size_t count) override;

 private:
  std::span<const std::uint8_t> bytes_;
};

// An ordinary file, open for reading, read through the platform's file
// service. It takes over the handle and closes it; every read fails when the
// handle is kInvalidFileHandle.
class FileByteSource : public ByteSource {
 public:
  // Handle: an ordinary file of Size bytes (platform::OpenVersionFile opens one).
  FileByteSource(platform::FileHandle handle, std::uint64_t size) : handle_(handle), size_(size) {}
  ~FileByteSource() override;
  FileByteSource(const FileByteSource&) = delete;
  FileByteSource& operator=(const FileByteSource&) = delete;

  bool IsOpen() const { return handle_ != platform::kInvalidFileHandle; }
  std::uint64_t Size() const override { return size_; }
  bool ReadAt(std::uint64_t offset, void* buffer, std::size_t count) override;

 private:
  platform::FileHandle handle_ = platform::kInvalidFileHandle;
  std::uint64_t size_ = 0;
};

enum class VersionStatus : std::int32_t {
  kFound,
  kNotExecutable,   // no "MZ" header
  kNotPe,           // an "MZ" executable of another kind (DOS, NE, LE)
  kBadPe,           // a PE signature, but headers that do not hold together
  kNoResource,      // a PE file without a version resource
  kBadResource,     // the resource tree or data lies outside the file or the rules
};

// The largest version resource read: its root length is a 16-bit count.
inline constexpr std::size_t kMaxVersionResourceSize = 0xFFFF;

// Finds RT_VERSION -> name 1 (VS_VERSION_INFO) -> the preferred language
// (neutral, US English, the neutral defaults, any English, else the first) in
// the resource section and reads that resource's data into Block (at most
// kMaxVersionResourceSize bytes; only the headers, directories and this data
// are read).
VersionStatus ReadVersionResource(ByteSource& file, std::vector<std::uint8_t>& block);

// One node's value inside a VS_VERSIONINFO block.
struct VersionValue {
  std::size_t Offset = 0;      // of the value in the block
  std::size_t Available = 0;   // bytes from Offset to the end of the node
  std::uint16_t Length = 0;    // wValueLength as stored (characters for text)
  std::uint16_t Type = 0;      // wType: 1 text, 0 binary
};

// Checks the root of a VS_VERSIONINFO block (its length fits the data).
bool IsVersionBlock(std::span<const std::uint8_t> block);

// Looks SubBlock up ("\", "\VarFileInfo\Translation",
// "\StringFileInfo\040904b0\ProductName"); keys match without regard to
// ASCII letter case, empty path components are skipped.
bool FindVersionValue(std::span<const std::uint8_t> block, std::string_view subBlock,
                      VersionValue& value);

// A text value: at most Length UTF-16 characters, up to the first zero, as
// UTF-8 (unpaired surrogates become U+FFFD).
std::string VersionValueText(std::span<const std::uint8_t> block, const VersionValue& value);

// The queries the program makes of a version resource, answered from a
// block as the system's version API answers them (the tests hold the two
// against each other). The fixed part ("\"): false when absent or shorter
// than 52 bytes.
bool QueryFixedInfo(std::span<const std::uint8_t> block, FixedFileInfo& info);
// A binary value such as "\VarFileInfo\Translation", its bytes as stored.
bool QueryBinary(std::span<const std::uint8_t> block, std::string_view subBlock,
                 std::string& bytes);
// A text value such as "\StringFileInfo\040904b0\CompanyName", up to its
// terminating zero, as UTF-8.
bool QueryText(std::span<const std::uint8_t> block, std::string_view subBlock, std::string& text);

// The texts of several entries of one string table ("\StringFileInfo\040904b0"):
// Texts[i] takes the text of Names[i] and is left alone when there is none.
// The same answers as QueryText of Table + "\" + Names[i], the table
// looked up once.
void QueryTexts(std::span<const std::uint8_t> block, std::string_view table,
                std::span<const std::string_view> names, std::span<std::string* const> texts);

// Every entry of one string table ("\StringFileInfo\040904b0"), in the order
// the block stores them, as (key, text) pairs appended to Entries; nothing
// when there is no such table. The walk stops at the first entry that does
// not hold together.
void QueryTable(std::span<const std::uint8_t> block, std::string_view table,
                std::vector<std::pair<std::string, std::string>>& entries);

// UTF-16LE code units to UTF-8, unpaired surrogates as U+FFFD.
std::string Utf16LeToUtf8(std::span<const std::uint8_t> bytes);

}  // namespace pe
