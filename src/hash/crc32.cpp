/*
 * Feeds the shared block loop into a running CRC; the file form opens the file and does the same
 * from position 0.
 */
#include "hash/crc32.h"

#include <exception>

#include "hash/block_reader.h"
#include "hash/hash_file_stream.h"
#include "platform/crc32.h"
#include "support/exception.h"

std::uint32_t GetStreamCrc32(TM_Stream& stream, std::int64_t startPos,
                             THashProgressFunc onProgress) {
  std::uint32_t crc = 0;
  ReadStreamBlocks<CRC32_BUFFER_SIZE>(stream, startPos, onProgress,
                                      [&crc](const std::uint8_t* data, std::size_t size) {
                                        // Each call continues from the previous block's value, so
                                        // blocks must arrive in order.
                                        crc = platform::Crc32Update(crc, data, size);
                                      });
  return crc;
}

std::uint32_t GetFileCrc32(const std::string& fileName, THashProgressFunc onProgress,
                           bool ignoreErrors) {
  try {
    THashFileStream stream(fileName);
    return GetStreamCrc32(stream, 0, onProgress);
  } catch (const std::exception& e) {
    if (ignoreErrors) return 0;
    // Only the message survives: the original type and an EStreamError's Reason() are dropped.
    throw Exception(e.what());
  }
}
