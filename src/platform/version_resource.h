#pragma once
// What the system offers for reading a file's version resource
// (VS_VERSIONINFO). Windows has a version API of its own, which the program
// asks once its own reader (pe/version_reader.h) has found the resource sound;
// Linux has none, and the reader's answers are the program's. Both open the
// file here for the reader, and name languages. Text comes back as UTF-8.
// Every function may be called from any thread.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/file_io.h"

namespace platform {

enum class VersionLoadResult : std::int32_t {
  kLoaded,
  kCannotOpen,   // the file could not be opened for reading (it may not exist)
  kNoResource,   // no version resource: not a PE file, no RT_VERSION...
  kReadFailed,   // the resource was located but could not be read
};

// Opens FileName, an ordinary file, for reading its version resource: Handle
// and Size on kLoaded, the caller then owning the handle. kCannotOpen when it
// could not be opened; kNoResource when it could but proved no ordinary file
// (a directory, a FIFO, a device), which holds no resource. Linux opens with
// one open and one status call, without waiting for a FIFO's writer: -vi
// opens every executable listed, so the calls per file count.
VersionLoadResult OpenVersionFile(const std::string& fileName, FileHandle& handle,
                                  std::uint64_t& size);

// Whether the system reads version resources itself (Windows' version API).
// Where it does not, the two calls below find nothing.
bool HasSystemVersionApi();

// The system's copy of FileName's version block, read into Block:
// kLoaded, kNoResource when the system finds none, kReadFailed.
VersionLoadResult SystemLoadVersionBlock(const std::string& fileName,
                                         std::vector<std::uint8_t>& block);

// The system's answer to a query of SubBlock ("\", "\VarFileInfo\Translation")
// in a block SystemLoadVersionBlock read: Value takes the bytes from the
// value's start to the end of the block, Length the length the system gives
// (characters for text, bytes otherwise). False when the system finds no
// such value or points outside the block.
bool SystemQueryVersionValue(std::span<const std::uint8_t> block, const std::string& subBlock,
                             std::span<const std::uint8_t>& value, std::uint32_t& length);
// A text value of such a block, as the system converts it: at most its
// length in characters, up to the first zero, never past the block.
bool SystemQueryVersionText(std::span<const std::uint8_t> block, const std::string& subBlock,
                            std::string& text);

// The system's English name of a language identifier ("English (United
// States)" for 0x0409), at most 255 characters; empty when it has none.
std::string LanguageName(std::uint16_t languageId);

}  // namespace platform
