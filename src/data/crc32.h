// CRC-32 of an image, the common one (as zip, PNG and the crc32 tool compute it), so a log
// line can be checked against a file with ordinary tools.
#pragma once

#include <cstddef>
#include <cstdint>

uint32_t DT_Crc32(const uint8_t* data, std::size_t size);
