// CRC-32 as the common tools compute it.
#include <gtest/gtest.h>

#include <cstring>

#include "data/crc32.h"
#include "data/data.h"

namespace {

TEST(Crc32, AgreesWithTheCommonCheckValues) {
    const char* check = "123456789";
    // The nine digits are the standard CRC-32 check input; strlen leaves the terminating zero out
    // of the sum.
    EXPECT_EQ(DT_Crc32(reinterpret_cast<const uint8_t*>(check), std::strlen(check)), 0xCBF43926u);
    EXPECT_EQ(DT_Crc32(nullptr, 0), 0u);
    uint8_t blank[kImageSize];
    std::memset(blank, 0xFF, sizeof blank);
    const uint32_t blankCrc = DT_Crc32(blank, sizeof blank);
    // Changing the last byte shows that the sum runs to the end of the image.
    blank[kImageSize - 1] = 0xFE;
    EXPECT_NE(DT_Crc32(blank, sizeof blank), blankCrc) << "one bit changes the sum";
}

}  // namespace
