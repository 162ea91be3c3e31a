#pragma once
// CRC-32 checksums of streams and files.
#include <cstdint>
#include <string>

#include "hash/hash_types.h"
#include "hash/stream.h"

// The CRC-32 of the stream from StartPos to the end of its data, read in
// blocks of CRC32_BUFFER_SIZE. When OnProgress asks to stop, the checksum of
// the data read so far. Raises EStreamError when a read fails.
std::uint32_t GetStreamCrc32(TM_Stream& stream, std::int64_t startPos,
                             THashProgressFunc onProgress = nullptr);

// The CRC-32 of an ordinary file. On any error: 0 with IgnoreErrors (which a
// caller cannot tell from a real 0, the checksum of an empty file), otherwise
// an Exception carrying the error's message.
std::uint32_t GetFileCrc32(const std::string& fileName, THashProgressFunc onProgress = nullptr,
                           bool ignoreErrors = false);
