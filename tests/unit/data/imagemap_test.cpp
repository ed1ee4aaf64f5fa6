// The name of what lives at every address of the image, for both radio types.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/data.h"
#include "data/imagemap.h"

namespace {

// Ten channels take 40 of the 64 bytes in a row, so the last 24 bytes of each row hold no channel.
// Channel 41 gives 64 * 4 + 4 = 0x104, so its receive word covers 0x105 to 0x107, and channel 79
// ends at 0x1E7, below the next block at 0x200.
int slot(int channel) { return 64 * (channel / 10) + 4 * (channel % 10); }

// A later call overwrites an earlier name, and there is no bounds check: first + size must stay
// within the map.
void name(std::vector<std::string>& map, int first, int size, const std::string& text) {
    for (int a = first; a < first + size; ++a) map[a] = text;
}

// The byte map written out entry by entry, independently of the code's slot arithmetic.
std::vector<std::string> expectedMap(uint8_t radio) {
    const bool rt85 = radio == RT85;
    // Starting from "unused" means that an address no rule below names is checked too.
    std::vector<std::string> map(kImageSize, "unused");
    for (int j = 0; j < 64; ++j) name(map, 4 * j, 1, "scan list A slot " + std::to_string(j + 1));
    if (!rt85)
        for (int j = 0; j < 64; ++j) name(map, 0x100 + 4 * j, 1, "scan list B slot " + std::to_string(j + 1));
    for (int i = 0; i < 80; ++i) {
        const std::string ch = "channel " + std::to_string(i);
        // Words start one byte into the slot because its first byte serves something else: a scan
        // list entry, an aux byte, or one of the single bytes from 0x400 up.
        name(map, slot(i) + 1, 3, ch + " receive word");
        name(map, 0x200 + slot(i) + 1, 3, ch + " receive word copy");
        name(map, 0x400 + slot(i) + 1, 3, ch + " transmit word");
        name(map, 0x600 + slot(i) + 1, 3, ch + " transmit word copy");
        // Aux bytes share the slots of the word copies at 0x200 and 0x600, so channel 9 has its
        // transmit aux byte at 0x600 + 36 = 0x624. On the RT 85 these bytes stay unused.
        if (!rt85) {
            name(map, 0x200 + slot(i), 1, ch + " receive aux byte");
            name(map, 0x600 + slot(i), 1, ch + " transmit aux byte");
        }
    }
    // The same address can mean different things by radio type: 0x3F0 is the highest channel
    // number here, while the Z-273 keeps that number at 0x408, the first byte of channel 2's
    // transmit slot.
    if (rt85) {
        name(map, 0x3F0, 1, "highest channel number");
        name(map, 0x3F1, 1, "RT 85 options byte");
        name(map, 0x3F2, 1, "TX carrier byte");
        name(map, 0x3F3, 1, "scan interval byte");
    } else {
        name(map, 0x3F0, 1, "BCLO and TX time-out codes");
        name(map, 0x3F1, 1, "INT A and INT B codes");
        name(map, 0x3F2, 1, "scan hold RX and TX codes");
        name(map, 0x3F3, 1, "priority monitor and scan mode codes");
        name(map, 0x3FA, 3, "receive centre word");
        name(map, 0x3FD, 3, "transmit centre word");
        name(map, 0x408, 1, "highest channel number");
        name(map, 0x5F0, 2, "heading model number");
        name(map, 0x5F2, 4, "heading serial number");
        name(map, 0x5F6, 2, "heading customer 1 number");
        name(map, 0x5F8, 4, "heading customer 2 number");
        name(map, 0x5FC, 1, "heading month");
        name(map, 0x5FD, 1, "heading day");
        name(map, 0x5FE, 1, "heading year");
        name(map, 0x5FF, 1, "heading marker");
    }
    name(map, 0x3F4, 1, "transmit-to-receive delay code");
    name(map, 0x400, 1, "fixed byte 00");
    name(map, 0x404, 1, "fixed byte 72");
    name(map, 0x40C, 1, "fixed byte 56");
    name(map, 0x410, 1, "band code");
    name(map, 0x7F0, 1, "transmit-to-receive delay marker");
    return map;
}

TEST(ImageFieldName, EveryAddressOfBothRadioTypes) {
    // The casts give the list one element type, and int(radio) makes the message print a number
    // instead of a character.
    for (uint8_t radio : {uint8_t(Z273), uint8_t(RT85)}) {
        const std::vector<std::string> expected = expectedMap(radio);
        for (int a = 0; a < kImageSize; ++a)
            ASSERT_EQ(DT_ImageFieldName(a, radio), expected[a]) << "address " << a << " radio " << int(radio);
    }
}

TEST(ImageFieldName, AddressesATechnicianLooksUp) {
    const struct {
        int address;
        const char* z273;
        const char* rt85;
    } cases[] = {
        {0x010, "scan list A slot 5", "scan list A slot 5"},
        {0x1A4, "scan list B slot 42", "unused"},
        {0x106, "channel 41 receive word", "channel 41 receive word"},
        {0x3FB, "receive centre word", "unused"},
        {0x410, "band code", "band code"},
        {0x5F3, "heading serial number", "unused"},
        {0x624, "channel 9 transmit aux byte", "unused"},
        {0x7FF, "unused", "unused"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DT_ImageFieldName(c.address, Z273), c.z273) << c.address;
        EXPECT_EQ(DT_ImageFieldName(c.address, RT85), c.rt85) << c.address;
    }
}

// The model carries every field but the delay, which only the report reads.
TEST(ModelHoldsByte, EveryNamedFieldButTheDelay) {
    for (uint8_t radio : {uint8_t(Z273), uint8_t(RT85)}) {
        const std::vector<std::string> expected = expectedMap(radio);
        for (int a = 0; a < kImageSize; ++a) {
            // Searching with rfind from position 0 is a prefix test, so it leaves out both the
            // delay code at 0x3F4 and the delay marker at 0x7F0.
            const bool held =
                expected[a] != "unused" && expected[a].rfind("transmit-to-receive delay", 0) != 0;
            ASSERT_EQ(DT_ModelHoldsByte(a, radio), held) << "address " << a << " radio " << int(radio);
        }
    }
    // The valid addresses run from 0 to kImageSize - 1, so these are the nearest ones outside at
    // either end.
    EXPECT_FALSE(DT_ModelHoldsByte(-1, Z273));
    EXPECT_FALSE(DT_ModelHoldsByte(kImageSize, RT85));
}

TEST(ImageFieldName, OutsideTheImageIsNothing) {
    EXPECT_EQ(DT_ImageFieldName(-1, Z273), "");
    EXPECT_EQ(DT_ImageFieldName(kImageSize, RT85), "");
}

}  // namespace
