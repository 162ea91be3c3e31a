#pragma once
// Text forms of digests.
#include <cstddef>
#include <cstdint>
#include <string>

// Two lower-case hexadecimal digits per byte, high four bits first.
std::string DigestToHex(const std::uint8_t* bytes, std::size_t count);
// The letters a-f of a hexadecimal text made upper-case.
std::string HexToUpper(std::string hex);
