#pragma once
// File data: open, read, write, seek, truncate and close through an opaque
// handle. Failures are reported in the return values, never by exceptions;
// the callers above turn them into the program's own errors. Where a function
// takes a reason, a failure puts the system's words for it there ("Permission
// denied"), for the error list. Every function may be called from any thread;
// a handle is used by one thread at a time.
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// An operating-system file handle (a HANDLE on Windows, a descriptor on Linux).
using FileHandle = std::intptr_t;
inline constexpr FileHandle kInvalidFileHandle = -1;

// Data access asked for when opening. kAccessNone opens only for queries such
// as the size. kAccessSequential, with kAccessRead, is a hint that the data
// will be read once from start to end, so that the system reads further ahead
// (POSIX_FADV_SEQUENTIAL on Linux, FILE_FLAG_SEQUENTIAL_SCAN on Windows); an
// open the system takes without the hint does not fail for it.
enum FileAccess : unsigned {
  kAccessNone = 0,
  kAccessRead = 1,
  kAccessWrite = 2,
  kAccessSequential = 4,
};
// What other openers of the same file are allowed meanwhile. Honoured where the
// system enforces sharing (Windows); Linux has no mandatory sharing.
enum FileShare : unsigned { kShareNone = 0, kShareRead = 1, kShareWrite = 2, kShareDelete = 4 };

// Seek origins, numbered as the stream classes number them.
enum FileOrigin : int { kFromBeginning = 0, kFromCurrent = 1, kFromEnd = 2 };

// Opens an existing file; kInvalidFileHandle on failure. Opening never waits
// for a peer (a FIFO without a writer); code that reads data should accept only
// handles FileIsRegular approves, since other kinds may never end. On Linux an
// ordinary file opened for reading only whose size is 0 (a kernel file such
// as /proc/kmsg may be one) keeps non-blocking reads: one that would wait for
// data fails instead ("Resource temporarily unavailable").
FileHandle FileOpen(const std::string& name, unsigned access, unsigned share,
                    std::string* reason = nullptr);
// Creates the file, or empties an existing one, for reading and writing.
FileHandle FileCreate(const std::string& name, unsigned share, std::string* reason = nullptr);
void FileClose(FileHandle handle);

// Bytes transferred, or -1 on failure. A read returns 0 only at the end of the
// data, which may come before or after the size the system reports (kernel
// files report 0; a file may grow or shrink while it is read).
std::int64_t FileRead(FileHandle handle, void* buffer, std::size_t count,
                      std::string* reason = nullptr);
std::int64_t FileWrite(FileHandle handle, const void* buffer, std::size_t count);
// Reads at Offset in one call, without a seek first; as FileRead otherwise.
// Where the file pointer stands afterwards is left open.
std::int64_t FileReadAt(FileHandle handle, std::uint64_t offset, void* buffer, std::size_t count);
// Moves the file pointer; the new position from the beginning, -1 on failure.
std::int64_t FileSeek(FileHandle handle, std::int64_t distance, int origin);
// Ends the file at the current position.
bool FileSetEnd(FileHandle handle);
// The size of an open file in bytes, -1 on failure.
std::int64_t FileGetSize(FileHandle handle);

// True when the open handle is an ordinary file on disk (not a directory,
// FIFO, socket or device). When it is another kind, the reason is
// kNotRegularFileReason.
bool FileIsRegular(FileHandle handle, std::string* reason = nullptr);
// True when the name (following symbolic links) is an ordinary file; asked
// before opening, so that FIFOs and devices are not opened for their data.
// Windows' reserved device names (NUL, CON...) pass this test: check the
// opened handle with FileIsRegular as well.
bool NameIsRegularFile(const std::string& name, std::string* reason = nullptr);

// The reason given for a directory, FIFO, socket or device where an ordinary
// file is needed: the system has no error of its own for that.
inline constexpr const char* kNotRegularFileReason = "Not a regular file";

}  // namespace platform
