#pragma once
// CRC-32 (ISO-HDLC / IEEE 802.3, reflected polynomial 0xEDB88320). Updates
// chain: start from 0 and pass each result to the next call; the checksum of
// no data is 0. May be called from any thread.
#include <cstddef>
#include <cstdint>

namespace platform {

std::uint32_t Crc32Update(std::uint32_t crc, const void* data, std::size_t size);

}  // namespace platform
