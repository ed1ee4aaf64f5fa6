// CRC-32 (the polynomial of zip and Ethernet) of an image, to name it in listings and logs.
#pragma once

#include <cstddef>
#include <cstdint>

uint32_t DT_Crc32(const uint8_t* bytes, std::size_t size);
