/*
 * Computes a CRC-32 bit by bit without a table, lowest bit first; empty input gives 0.
 */
#include "data/crc32.h"

namespace {

constexpr uint32_t kReflectedPolynomial = 0xEDB88320u;

}  // namespace

uint32_t DT_Crc32(const uint8_t* data, std::size_t size) {
    uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        // The subtraction makes a mask of all ones when the low bit is set, else zero, which
        // replaces a branch.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (kReflectedPolynomial & (0u - (crc & 1u)));
    }
    return ~crc;
}
