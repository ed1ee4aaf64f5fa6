// Encoding of the model into images.
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "data/codec.h"
#include "data/support.h"

namespace {

// Tests of whole images set up a small model in the globals, have it turned into bytes and compare
// chosen addresses with values worked out by hand. nonBlankBytes gives the entire image as one map
// instead, so that a byte written where none belongs fails the comparison just as a missing one
// does.
class Encode : public DataTest {
protected:
    // Bytes that differ from 0xFF, keyed by offset.
    static std::map<int, uint8_t> nonBlankBytes() {
        // 0xFF is the blank value, so a byte the encoder sets to 0xFF on purpose looks the same as
        // one it never wrote. Expected maps must therefore leave such bytes out.
        std::map<int, uint8_t> bytes;
        for (int i = 0; i < kImageSize; ++i)
            if (FileBuffer[i] != 0xFF) bytes[i] = FileBuffer[i];
        return bytes;
    }
    static uint32_t dividerBits(int offset) { return wordAt(FileBuffer, offset) & 0x1FFFF; }
};

// Channel 0 sits at the start of four areas of 0x200 bytes: receive word at 0x000 and its copy at
// 0x200, transmit word at 0x400 and its copy at 0x600. Each word takes the last three bytes of its
// slot, high byte first; the first byte belongs to something else.
TEST_F(Encode, WorkedExampleGivesItsWordsAndAuxBytes) {
    selectBand(Z273, 2, 2);
    setChannel(0, 147.0125, 71.9, 147.0125, 0);
    ASSERT_EQ(DT_ConvertFile(), 1);
    // Receive: (147.0125 - 21.4) MHz / 12.5 kHz = 10049 = 157 × 64 + 1, arranged as 157 × 128 + 1
    // = 0x4E81. Tone 71.9 has word code 31, and 31 << 17 adds 0x3E0000. The sum has 11 one bits,
    // an odd number, so parity bit 22 is set: 0x7E4E81. Transmit uses 19.2 MHz: 10225 gives
    // 0x4FB1, 9 one bits, hence 0x404FB1.
    const std::vector<std::pair<int, std::vector<uint8_t>>> expected = {{0x000, {0xFF, 0x7E, 0x4E, 0x81}},
                                                                        {0x200, {0x3E, 0x7E, 0x4E, 0x81}},
                                                                        {0x400, {0x00, 0x40, 0x4F, 0xB1}},
                                                                        {0x600, {0x00, 0x40, 0x4F, 0xB1}}};
    for (const auto& [offset, bytes] : expected)
        for (size_t k = 0; k < bytes.size(); ++k)
            EXPECT_EQ(FileBuffer[offset + k], bytes[k]) << std::hex << "offset " << offset + k;
}

// A model without channels still yields twelve bytes, and the map comparison proves that there are
// no others. The marker at 0x5FF is missing because the model number is empty, though the date
// bytes are written all the same.
TEST_F(Encode, FreshZ273ModelGivesOnlyOptionsDateFixedBandAndCountBytes) {
    // DT_InitAllData takes the heading date from the clock, so a fixed date is needed for the
    // three bytes at 0x5FC to 0x5FE to be predictable.
    DT_SetHeadingDate(2007, 3, 5);
    std::memset(FileBuffer, 0x00, sizeof FileBuffer);  // nothing of an earlier image survives
    ASSERT_EQ(DT_ConvertFile(), 1);
    // The first four bytes are the default function codes after packing, 0x408 is the highest
    // channel with none programmed, and 0x410 is the code of band 0 without modifier. 0x400, 0x404
    // and 0x40C hold the same values whatever the model.
    const std::map<int, uint8_t> expected = {{0x3F0, 0x30}, {0x3F1, 0x13}, {0x3F2, 0x12}, {0x3F3, 0x40},
                                             {0x5FC, 0x03}, {0x5FD, 0x05}, {0x5FE, 0x07}, {0x400, 0x00},
                                             {0x404, 0x72}, {0x40C, 0x56}, {0x410, 0x40}, {0x408, 0x00}};
    EXPECT_EQ(nonBlankBytes(), expected);
}

// Band 0 with modifier 0 has a row for the Z-273 but none for the RT 85. Conversion has to find
// this out before it blanks the buffer, or a failed save would destroy the image already held
// there.
TEST_F(Encode, FreshRt85ModelHasNoBandRowAndLeavesTheImageAlone) {
    currentEprom = RT85;
    // Each address gets its own low byte, so blanking the buffer with any single value would show
    // up.
    for (int i = 0; i < kImageSize; ++i) FileBuffer[i] = static_cast<uint8_t>(i);
    EXPECT_EQ(DT_ConvertFile(), 0);
    for (int i = 0; i < kImageSize; ++i) ASSERT_EQ(FileBuffer[i], static_cast<uint8_t>(i)) << i;
}

// DT_EncodeImage shares the encoding with DT_ConvertFile but takes its target from the caller.
// FileBuffer has to stay blank here, which a stray write to the global would break.
TEST_F(Encode, EncodeImageFillsOnlyTheBufferItIsGiven) {
    selectBand(Z273, 2, 2);
    setChannel(0, 147.0125, 71.9, 147.0125, 0);
    uint8_t image[kImageSize];
    ASSERT_EQ(DT_EncodeImage(image), 1);
    for (uint8_t byte : FileBuffer) ASSERT_EQ(byte, 0xFF);
    EXPECT_EQ(wordAt(image, 1), 0x7E4E81u);
}

// The receive frequency decides whether a channel exists for the encoder: a transmit frequency and
// a code alone leave all four slots blank. Channel 7 suits the check because the slots of channels
// 1 to 4 in the area at 0x400 begin with fixed, count and band bytes, which are never blank.
TEST_F(Encode, ChannelWithoutReceiveFrequencyLeavesItsSlotsBlank) {
    selectBand(Z273, 2, 2);
    setChannel(7, 0, 71.9, 150.0, 23);
    ASSERT_EQ(DT_ConvertFile(), 1);
    for (int area : {0x000, 0x200, 0x400, 0x600})
        for (int k = 0; k < 4; ++k) EXPECT_EQ(FileBuffer[area + slotOf(7) + k], 0xFF) << area;
}

// A missing transmit frequency suppresses the transmit word, its copy and the transmit aux byte,
// even though a transmit code of 23 is set.
TEST_F(Encode, ReceiveOnlyChannelHasNoTransmitWordOrAux) {
    selectBand(Z273, 2, 2);
    setChannel(13, 147.0125, 71.9, 0, 23);
    ASSERT_EQ(DT_ConvertFile(), 1);
    for (int area : {0x400, 0x600})
        for (int k = 0; k < 4; ++k) EXPECT_EQ(FileBuffer[area + slotOf(13) + k], 0xFF) << area;
    // The receive aux byte for 71.9 shows that the channel was encoded at all; without this check,
    // skipping the whole channel would pass.
    EXPECT_EQ(FileBuffer[0x200 + slotOf(13)], 0x3E);
}

struct NumberCase {
    uint8_t value, packed;
};

class PackedNumber : public DataTest, public ::testing::WithParamInterface<NumberCase> {};

// The tens go into the high nibble and the units into the low one, so 45 becomes 0x45. Values from
// 100 on still fit while the tens stay below 16: 159 gives 15 × 16 + 9 = 0xF9. At 160 the tens no
// longer fit a nibble, and the result is blank.
TEST_P(PackedNumber, IsTwoDecimalDigitsOrBlank) {
    EXPECT_EQ(DT_ExchangeNumber(GetParam().value), GetParam().packed) << int(GetParam().value);
}

// The pairs 99/100 and 159/160 hold the two edges: from decimal to hexadecimal tens, and from
// packed to blank.
INSTANTIATE_TEST_SUITE_P(Encode, PackedNumber,
                         ::testing::Values(NumberCase{0, 0x00}, NumberCase{9, 0x09}, NumberCase{10, 0x10},
                                           NumberCase{45, 0x45}, NumberCase{79, 0x79}, NumberCase{99, 0x99},
                                           NumberCase{100, 0xA0}, NumberCase{159, 0xF9},
                                           NumberCase{160, 0xFF}, NumberCase{165, 0xFF},
                                           NumberCase{255, 0xFF}));

struct ScanSlotCase {
    uint8_t value, byte;
};

class ScanSlot : public DataTest, public ::testing::WithParamInterface<ScanSlotCase> {};

// A slot takes one byte in every four, list A from 0x000 and list B from 0x100. Slot 63 of list B
// is the last, at 0x1FC, just below the receive copy area at 0x200. Values up to 80 are stored
// packed; 81 and above are stored blank, although DT_ExchangeNumber itself would still pack 81 to
// 159.
TEST_P(ScanSlot, IsStoredInBothListsOnTheZ273) {
    selectBand(Z273, 2, 2);
    scanArrayA[5] = GetParam().value;
    scanArrayB[63] = GetParam().value;
    ASSERT_EQ(DT_ConvertFile(), 1);
    EXPECT_EQ(FileBuffer[4 * 5], GetParam().byte);
    EXPECT_EQ(FileBuffer[0x100 + 4 * 63], GetParam().byte);
}

// 165 would otherwise wrap to 0x05 and name channel 5.
INSTANTIATE_TEST_SUITE_P(Encode, ScanSlot,
                         ::testing::Values(ScanSlotCase{0, 0x00}, ScanSlotCase{42, 0x42},
                                           ScanSlotCase{80, 0x80}, ScanSlotCase{81, 0xFF},
                                           ScanSlotCase{99, 0xFF}, ScanSlotCase{105, 0xFF},
                                           ScanSlotCase{160, 0xFF}, ScanSlotCase{165, 0xFF},
                                           ScanSlotCase{255, 0xFF}));

// List B gets a value as well, so the blank byte at 0x100 comes from the radio type and not from
// an empty list. Slot 63 shows that list A runs its full length on this radio too.
TEST_F(Encode, Rt85WritesScanListAOnlyWithAllSlots) {
    selectBand(RT85, 2, 1);
    scanArrayA[63] = 12;
    scanArrayB[0] = 3;
    ASSERT_EQ(DT_ConvertFile(), 1);
    EXPECT_EQ(FileBuffer[4 * 63], 0x12);
    EXPECT_EQ(FileBuffer[0x100], 0xFF);
}

// The model is filled with a heading and centre frequencies that a Z-273 image would hold, so that
// their absence is a choice made by radio type. The aux values here are plain code numbers from 0
// to 31, not tones.
TEST_F(Encode, Rt85StoresHighestChannelAndOptionBytesButNoZ273Parts) {
    selectBand(RT85, 2, 1);
    setChannel(0, 150.0, 31, 150.0, 0);
    setChannel(42, 150.0, 3, 0, 0);
    RTdata[0] = 0x5A;
    RTdata[1] = 0x01;
    RTdata[2] = 0xC3;
    std::strcpy(storeHeading.modelNo, "12");
    // Choosing a centre gives band 2 with modifier 1 a pair of frequencies; otherwise blank bytes
    // at 0x3FA would prove nothing.
    DT_SetCenterValues(1);
    ASSERT_EQ(DT_ConvertFile(), 1);
    // The RT 85 keeps the highest channel in plain binary, 42 = 0x2A, whereas the Z-273 packs it
    // at 0x408 as 0x42.
    EXPECT_EQ(FileBuffer[0x3F0], 42);
    EXPECT_EQ(FileBuffer[0x3F1], 0x5A);
    EXPECT_EQ(FileBuffer[0x3F2], 0x01);
    EXPECT_EQ(FileBuffer[0x3F3], 0xC3);
    EXPECT_EQ(FileBuffer[0x408], 0xFF);
    EXPECT_EQ(FileBuffer[0x200], 0xFF) << "no aux byte";
    EXPECT_EQ(FileBuffer[0x600], 0xFF) << "no aux byte";
    EXPECT_EQ(FileBuffer[0x5F1], 0xFF) << "no heading";
    EXPECT_EQ(FileBuffer[0x5FF], 0xFF);
    EXPECT_EQ(FileBuffer[0x3FA], 0xFF) << "no centre";
    // Bits 17 to 21 carry the code number itself. The mask 0x1F removes parity bit 22, which would
    // otherwise change the result with the divider.
    EXPECT_EQ((wordAt(FileBuffer, 1) >> 17) & 0x1F, 31u);
    EXPECT_EQ((wordAt(FileBuffer, 0x401) >> 17) & 0x1F, 0u);
    EXPECT_EQ((wordAt(FileBuffer, slotOf(42) + 1) >> 17) & 0x1F, 3u);
    EXPECT_EQ(FileBuffer[0x400], 0x00);
    EXPECT_EQ(FileBuffer[0x404], 0x72);
    EXPECT_EQ(FileBuffer[0x40C], 0x56);
}

// Both radios report 0 when no channel is programmed, each at its own address.
TEST_F(Encode, HighestChannelIsZeroWithoutAnyChannel) {
    for (uint8_t radio : {Z273, RT85}) {
        // A band row must be chosen for both radios, because the RT 85 has none for band 0 without
        // modifier and conversion would return 0. Modifier 1 of band 2 exists in both tables.
        selectBand(radio, 2, 1);
        ASSERT_EQ(DT_ConvertFile(), 1);
        EXPECT_EQ(FileBuffer[radio == RT85 ? 0x3F0 : 0x408], 0x00) << int(radio);
    }
}

// Channel 43 only transmits and does not count, which leaves 42, stored packed as 0x42. With
// channels 3 and 42 programmed, a count of channels would have given 2.
TEST_F(Encode, Z273CountByteIsTheHighestChannelInBcd) {
    selectBand(Z273, 2, 2);
    setChannel(3, 147.0125, 0, 0, 0);
    setChannel(42, 147.0125, 0, 0, 0);
    setChannel(43, 0, 0, 147.0125, 0);
    ASSERT_EQ(DT_ConvertFile(), 1);
    EXPECT_EQ(FileBuffer[0x408], 0x42);
}

struct BandCodeCase {
    uint8_t radio, band, modifier, code;
};

class EncodeBandCode : public DataTest, public ::testing::WithParamInterface<BandCodeCase> {};

// The code at 0x410 is looked up in the Z-273 table even for an RT 85, while the dividers come
// from the RT 85's own row. Band 2 modifier 6 shows the split: its RT 85 row lets conversion
// succeed, but the Z-273 table has no such pair, so the code is 0x00.
TEST_P(EncodeBandCode, ComesFromTheZ273Table) {
    const BandCodeCase& c = GetParam();
    selectBand(c.radio, c.band, c.modifier);
    ASSERT_EQ(DT_ConvertFile(), 1);
    EXPECT_EQ(FileBuffer[0x410], c.code);
}

INSTANTIATE_TEST_SUITE_P(Encode, EncodeBandCode,
                         ::testing::Values(BandCodeCase{Z273, 0, 0, 0x40}, BandCodeCase{Z273, 3, 4, 0x0B},
                                           BandCodeCase{RT85, 1, 3, 0x11}, BandCodeCase{RT85, 2, 5, 0x4A},
                                           BandCodeCase{RT85, 2, 6, 0x00}, BandCodeCase{RT85, 3, 5, 0x4B}));

// func1 is copied over storeFunc1 byte for byte and must keep its order; bytes are those expected
// from 0x3F0 on.
struct OptionBytesCase {
    uint8_t func1[6];
    uint8_t priority;
    uint16_t scanMode;
    uint8_t bytes[4];
};

class EncodeOptions : public DataTest, public ::testing::WithParamInterface<OptionBytesCase> {};

// Indices are translated before packing, differently for each nibble. BCLO 0, 1, 2 become 3, 0, 2;
// INT A and INT B are raised by one; time-out and scan hold stay as they are; priority 0, 1, 3, 4
// becomes 4, 0, 2, 3. So BCLO 2 with time-out 5 gives 0x25. An out-of-range BCLO of 9 gives 0, and
// scan mode 0x0105 keeps its low nibble only.
TEST_P(EncodeOptions, PackTheNibbleCodes) {
    const OptionBytesCase& c = GetParam();
    selectBand(Z273, 2, 2);
    std::memcpy(storeFunc1, c.func1, 6);
    storeFunc2 = Func2Record{c.priority, c.scanMode};
    ASSERT_EQ(DT_ConvertFile(), 1);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(FileBuffer[0x3F0 + k], c.bytes[k]) << std::hex << 0x3F0 + k;
}

// storeFunc1 order: txTimeOut, intA, intB, scanHoldRx, scanHoldTx, bclo.
INSTANTIATE_TEST_SUITE_P(
    Encode, EncodeOptions,
    ::testing::Values(OptionBytesCase{{0, 0, 2, 1, 2, 0}, 0, 0, {0x30, 0x13, 0x12, 0x40}},
                      OptionBytesCase{{7, 4, 3, 3, 0, 1}, 3, 11, {0x07, 0x54, 0x30, 0x2B}},
                      OptionBytesCase{{5, 1, 0, 0, 3, 2}, 1, 4, {0x25, 0x21, 0x03, 0x04}},
                      OptionBytesCase{{1, 2, 1, 2, 1, 9}, 4, 0x0105, {0x01, 0x32, 0x21, 0x35}}));

using namespace headingText;

struct HeadingTextCase {
    Field field;
    const char* text;
    int offset;
    std::vector<uint8_t> bytes;
};

class EncodeHeading : public DataTest, public ::testing::WithParamInterface<HeadingTextCase> {};

// Each character fills one nibble and the text ends at the last nibble of its field, zeros filling
// the front: "F0E" in two bytes becomes 0x0F 0x0E, and "123" in four becomes 00 00 01 23. An empty
// text leaves the field blank instead of zero.
TEST_P(EncodeHeading, PlacesTheTextRightAligned) {
    const HeadingTextCase& c = GetParam();
    selectBand(Z273, 2, 2);
    // strcpy checks no length, so a case's text must fit its field together with the terminator.
    std::strcpy(c.field(), c.text);
    ASSERT_EQ(DT_ConvertFile(), 1);
    for (size_t k = 0; k < c.bytes.size(); ++k)
        EXPECT_EQ(FileBuffer[c.offset + k], c.bytes[k]) << std::hex << c.offset + k;
}

INSTANTIATE_TEST_SUITE_P(
    Encode, EncodeHeading,
    ::testing::Values(HeadingTextCase{modelNo, "12", 0x5F0, {0x00, 0x12}},
                      HeadingTextCase{modelNo, "ABCD", 0x5F0, {0xAB, 0xCD}},
                      HeadingTextCase{modelNo, "", 0x5F0, {0xFF, 0xFF}},
                      HeadingTextCase{cust1No, "7", 0x5F6, {0x00, 0x07}},
                      HeadingTextCase{cust1No, "F0E", 0x5F6, {0x0F, 0x0E}},
                      HeadingTextCase{serialNo, "ABCDEF01", 0x5F2, {0xAB, 0xCD, 0xEF, 0x01}},
                      HeadingTextCase{serialNo, "123", 0x5F2, {0x00, 0x00, 0x01, 0x23}},
                      HeadingTextCase{cust2No, "1234567", 0x5F8, {0x01, 0x23, 0x45, 0x67}},
                      HeadingTextCase{month, "", 0x5FC, {0xFF}}, HeadingTextCase{month, "12", 0x5FC, {0x12}},
                      HeadingTextCase{day, "5", 0x5FD, {0x05}}, HeadingTextCase{year, "07", 0x5FE, {0x07}}));

// A serial number on its own is written without setting the marker at 0x5FF. Adding a model number
// and converting again sets it to 0x07.
TEST_F(Encode, HeadingMarkerFollowsTheModelNumberOnly) {
    selectBand(Z273, 2, 2);
    std::strcpy(storeHeading.serialNo, "1");
    ASSERT_EQ(DT_ConvertFile(), 1);
    EXPECT_EQ(FileBuffer[0x5F5], 0x01) << "written without the marker";
    EXPECT_EQ(FileBuffer[0x5FF], 0xFF);
    std::strcpy(storeHeading.modelNo, "1");
    ASSERT_EQ(DT_ConvertFile(), 1);
    EXPECT_EQ(FileBuffer[0x5FF], 0x07);
}

// Added unmasked, the 16 from 'G' would turn the 4 of "4G" into a 5. Only the high nibble is
// compared, so the value the odd character leaves in its own nibble is not laid down here.
TEST_F(Encode, CharacterBeyondANibbleNeverTouchesItsNeighbour) {
    struct Case {
        const char* day;
        uint8_t highNibble;
    };
    // 'G' gives 16, 'z' gives 67, '/' gives -8: none may reach the high nibble.
    const Case cases[] = {{"4G", 0x4}, {"1z", 0x1}, {"9/", 0x9}, {"0G", 0x0}};
    selectBand(Z273, 2, 2);
    for (const Case& c : cases) {
        std::strcpy(storeHeading.day, c.day);
        ASSERT_EQ(DT_ConvertFile(), 1);
        EXPECT_EQ(FileBuffer[0x5FD] >> 4, c.highNibble) << c.day;
    }
    // A text of one character has a leading zero nibble, which is just as exposed: 'Z' gives 35 =
    // 0x23 and would make it 2.
    std::strcpy(storeHeading.month, "G");
    std::strcpy(storeHeading.year, "Z");
    ASSERT_EQ(DT_ConvertFile(), 1);
    EXPECT_EQ(FileBuffer[0x5FC] >> 4, 0) << "leading nibble of the month";
    EXPECT_EQ(FileBuffer[0x5FE] >> 4, 0) << "leading nibble of the year";
}

struct AuxDataCase {
    uint8_t radio;
    double aux;
    uint8_t direction, highInjection, byte;
};

class AuxByte : public DataTest, public ::testing::WithParamInterface<AuxDataCase> {};

// A tone's byte does not depend on direction or injection, but a code's does. Code 23 has the pair
// 0x4E and 0x4F, and changing any one of sign, direction or injection switches to the other: +23
// is 0x4F on transmit, 0x4E on receive, and 0x4F again on receive with high injection. Fractions
// are cut off, so 754.9 counts as 754. Unknown values and the RT 85 give 0x00.
TEST_P(AuxByte, CarriesToneOrCodeWithPolarity) {
    const AuxDataCase& c = GetParam();
    currentEprom = c.radio;
    EXPECT_EQ(DT_CalculateAuxData(c.aux, c.direction, c.highInjection), c.byte)
        << c.aux << " dir " << int(c.direction) << " inj " << int(c.highInjection);
}

INSTANTIATE_TEST_SUITE_P(
    Encode, AuxByte,
    ::testing::Values(
        AuxDataCase{Z273, -23, kDirTransmit, 0, 0x4E}, AuxDataCase{Z273, 23, kDirTransmit, 0, 0x4F},
        AuxDataCase{Z273, -23, kDirReceive, 0, 0x4F}, AuxDataCase{Z273, 23, kDirReceive, 0, 0x4E},
        AuxDataCase{Z273, 23, kDirReceive, 1, 0x4F}, AuxDataCase{Z273, -23, kDirReceive, 1, 0x4E},
        AuxDataCase{Z273, 23, kDirTransmit, 1, 0x4E}, AuxDataCase{Z273, -23, kDirTransmit, 1, 0x4F},
        AuxDataCase{Z273, 754, kDirReceive, 0, 0xF2}, AuxDataCase{Z273, 754.9, kDirReceive, 0, 0xF2},
        AuxDataCase{Z273, 0.5, kDirReceive, 0, 0x4D}, AuxDataCase{Z273, 71.9, kDirTransmit, 1, 0x3E},
        AuxDataCase{Z273, 0, kDirReceive, 0, 0x00}, AuxDataCase{Z273, 250.3, kDirReceive, 0, 0x40},
        AuxDataCase{Z273, 24, kDirReceive, 0, 0x00}, AuxDataCase{RT85, 5, kDirReceive, 0, 0x00},
        AuxDataCase{RT85, 71.9, kDirReceive, 0, 0x00}));

struct AuxFieldCase {
    uint8_t radio;
    uint32_t word;
    double aux;
    uint32_t result;
};

class AuxField : public DataTest, public ::testing::WithParamInterface<AuxFieldCase> {};

// The old content above bit 16 is dropped before the field is filled: 0x7FFFFF with the unknown
// value 24 leaves 0x1FFFF. On the Z-273 the tone 71.9 puts in 31 and the code 23 puts in 1; on the
// RT 85 the number goes in directly, 5.9 as 5, while 32 and -1 give 0.
TEST_P(AuxField, FillsBits17To21) {
    const AuxFieldCase& c = GetParam();
    currentEprom = c.radio;
    EXPECT_EQ(DT_AppendAuxVal(c.word, c.aux), c.result) << c.aux;
}

INSTANTIATE_TEST_SUITE_P(
    Encode, AuxField,
    ::testing::Values(AuxFieldCase{Z273, 0x4E81, 71.9, 0x3E4E81}, AuxFieldCase{Z273, 0x4E81, 67.0, 0x024E81},
                      AuxFieldCase{Z273, 0x4E81, 0, 0x4E81}, AuxFieldCase{Z273, 0x4E81, -23, 0x024E81},
                      AuxFieldCase{Z273, 0x7FFFFF, 24, 0x1FFFF}, AuxFieldCase{RT85, 0x4E81, 31, 0x3E4E81},
                      AuxFieldCase{RT85, 0x4E81, 5.9, 0x0A4E81}, AuxFieldCase{RT85, 0x4E81, 0, 0x4E81},
                      AuxFieldCase{RT85, 0x4E81, 32, 0x4E81}, AuxFieldCase{RT85, 0x4E81, -1, 0x4E81}));

TEST_F(Encode, ToneWordCodesAndParity) {
    // 67.0 and 250.3 share word code 1, so the word alone cannot name the tone. 71.95 is not in
    // the table and is treated like no tone.
    const std::pair<double, uint8_t> tones[] = {{71.9, 31},  {67.0, 1}, {250.3, 1},
                                                {100.0, 26}, {0, 0},    {71.95, 0}};
    for (const auto& [freq, code] : tones) EXPECT_EQ(DT_GetCTCSSAux(freq), code) << freq;
    // Parity counts the one bits in 0 to 21 and ignores bit 22, its own place: 0x600001 has two
    // ones below bit 22 and gives 0. It is 1 for an odd count, so that the finished word has an
    // even one.
    const std::pair<uint32_t, uint8_t> words[] = {{0, 0},        {1, 1},        {0x3FFFFF, 0}, {0x400000, 0},
                                                  {0x600001, 0}, {0x3E4E81, 1}, {0x004FB1, 1}, {0x200001, 0}};
    for (const auto& [word, parity] : words) EXPECT_EQ(DT_GetParity(word), parity) << std::hex << word;
}

struct DividerCase {
    uint8_t radio, band, modifier;
    double rxFreq;
    uint32_t arranged;
};

class Divider : public DataTest, public ::testing::WithParamInterface<DividerCase> {};

// A quotient that misses a whole number through binary rounding must be lifted, but a real
// shortfall must not: 147.024999 is 1 Hz, or 0.00008 of a 12.5 kHz step, below divider 10050 and
// has to give 10049. Any tolerance in the conversion must stay below that.
TEST_P(Divider, IsExactOnTheRasterAndTruncatedOffIt) {
    const DividerCase& c = GetParam();
    selectBand(c.radio, c.band, c.modifier);
    setChannel(0, c.rxFreq, 0, 0, 0);
    ASSERT_EQ(DT_ConvertFile(), 1);
    EXPECT_EQ(wordAt(FileBuffer, 1) & 0x1FFFF, c.arranged) << std::hex << (wordAt(FileBuffer, 1) & 0x1FFFF);
}

// 43.0 MHz band 0/1: N 6460 (plain doubles give 6459.99…) = 201 × 32 + 28 → 0x649C.
// 32.3 MHz band 0/2: 3440 (the quotient comes out 3439.99…) = 107 × 32 + 16 → 0x3590.
// Band 2/3 adds the IF (high injection): 147.025 → (147.025 + 21.4) / 12.5 kHz = 13474 = 210 × 64 + 34
// → 0x6922; 147.0125 gives 13472.99…, which is 13473 → 0x6921.
// 806.0125 band 4/0 plain: 60721 = 0xED31; 147.0125 band 2/5 plain: 67365 = 0x10725.
// RT 85 band 1/3 (7.5 kHz, not the Z-273 row's 12.5): 66.0125 → 11655 = 364 × 32 + 7 → 0xB607.
INSTANTIATE_TEST_SUITE_P(
    Encode, Divider,
    ::testing::Values(DividerCase{Z273, 0, 1, 43.0, 0x649C}, DividerCase{Z273, 0, 2, 32.3, 0x3590},
                      DividerCase{Z273, 2, 3, 147.025, 0x6922}, DividerCase{Z273, 2, 3, 147.0125, 0x6921},
                      DividerCase{Z273, 4, 0, 806.0125, 0xED31}, DividerCase{Z273, 2, 5, 147.0125, 0x10725},
                      DividerCase{Z273, 1, 4, 60.0025, 0xFE31}, DividerCase{RT85, 1, 3, 66.0125, 0xB607},
                      // off the raster: truncated to the point below
                      DividerCase{Z273, 2, 2, 147.0187, 0x4E81}, DividerCase{Z273, 2, 2, 147.024999, 0x4E81},
                      DividerCase{RT85, 2, 4, 146.52, 0x9C33}));

// Raster points of one band row and direction whose frequency gives another divider.
int wrongDividers(const BandEntry& row, double ifMHz) {
    // Every divider that lands in the row is turned into its frequency and back. Failures are
    // counted rather than reported one by one, so a broken row gives one message and not
    // thousands.
    const RasterSpan span = rasterSpan(row, ifMHz);
    int wrong = 0;
    for (long long n = span.first; n <= span.last; ++n)
        if (codec::dividerFromFrequency(span.frequency(n), row.refKHz, ifMHz, row.highInjection) != n)
            ++wrong;
    return wrong;
}

TEST(EncodeRaster, EveryPointOfEveryRowGivesItsOwnDivider) {
    // The row counts are written out because a pointer carries no size; a row added to either
    // table is tested only once its count is raised here.
    const std::pair<const BandEntry*, int> tables[] = {{frequencyBand, 26}, {RTfreqBand, 14}};
    for (const auto& [table, rows] : tables)
        for (int i = 0; i < rows; ++i) {
            const BandEntry& row = table[i];
            // Receive and transmit use different intermediate frequencies, so their raster points
            // and their rounding differ and both need the full run.
            EXPECT_EQ(wrongDividers(row, row.rxIF), 0)
                << "receive, band " << +row.band << " modifier " << +row.modifier;
            EXPECT_EQ(wrongDividers(row, row.txIF), 0)
                << "transmit, band " << +row.band << " modifier " << +row.modifier;
        }
}

struct CentreWordCase {
    uint8_t radio, band, modifier;
    int choice;
    std::vector<uint8_t> bytes;
};

class EncodeCentre : public DataTest, public ::testing::WithParamInterface<CentreWordCase> {};

// Six bytes from 0x3FA hold the receive word and then the transmit word. They carry the arranged
// divider alone: 0x4E80 has five one bits, and a channel word would set bit 22 for it, but here
// the top byte stays 0x00. Modifier 0, choice 0, another band or the RT 85 leaves all six blank.
TEST_P(EncodeCentre, IsWrittenOnlyInBandTwoWithAModifier) {
    const CentreWordCase& c = GetParam();
    selectBand(c.radio, c.band, c.modifier);
    DT_SetCenterValues(c.choice);
    ASSERT_EQ(DT_ConvertFile(), 1);
    for (size_t k = 0; k < c.bytes.size(); ++k) EXPECT_EQ(FileBuffer[0x3FA + k], c.bytes[k]) << k;
}

// Band 2/2 A: 147.0 / 147.0 are N 10048 and 10224 → 0x4E80 and 0x4FB0, no aux or parity.
// Band 2/1 B (high injection): 159.67 / 160.5 are N 36214 and 36196 → 0x11AB6 and 0x11AA4.
// Band 2/5 A at 2.5 kHz: 146.92 / 147.84 are both N 67328 → 1052 × 128 = 0x20E00, using bit 17.
INSTANTIATE_TEST_SUITE_P(
    Encode, EncodeCentre,
    ::testing::Values(CentreWordCase{Z273, 2, 2, 1, {0x00, 0x4E, 0x80, 0x00, 0x4F, 0xB0}},
                      CentreWordCase{Z273, 2, 1, 2, {0x01, 0x1A, 0xB6, 0x01, 0x1A, 0xA4}},
                      CentreWordCase{Z273, 2, 5, 1, {0x02, 0x0E, 0x00, 0x02, 0x0E, 0x00}},
                      CentreWordCase{Z273, 2, 0, 1, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
                      CentreWordCase{Z273, 2, 2, 0, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
                      CentreWordCase{Z273, 3, 2, 1, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
                      CentreWordCase{RT85, 2, 1, 1, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}}));

// Centre B of modifier D (160.92) came back one step low, no longer a centre of the table.
TEST_F(Encode, EveryCentreKeepsItsBandThroughSaveAndOpen) {
    for (uint8_t modifier = 1; modifier <= 5; ++modifier)
        for (int choice = 1; choice <= 2; ++choice) {
            // Each round starts from an empty model, so nothing read back in the round before can
            // stand in for a value that was not decoded.
            DT_InitAllData();
            selectBand(Z273, 2, modifier);
            DT_SetCenterValues(choice);
            // Opening overwrites centerVal, so the values to compare with must be copied before.
            const CenterRecord before = centerVal;
            ASSERT_EQ(DT_ConvertFile(), 1);
            ASSERT_EQ(DT_ReadFile(), 1);
            EXPECT_EQ(centerVal.rxCenter, before.rxCenter)
                << "modifier " << +modifier << " choice " << choice;
            EXPECT_EQ(centerVal.txCenter, before.txCenter)
                << "modifier " << +modifier << " choice " << choice;
            // The image has no place for the choice itself, so it has to be recognised from the
            // decoded frequency. That works only if the frequency comes back exactly equal to the
            // table's value, hence the exact comparisons.
            EXPECT_EQ(centerVal.centerBand, choice) << "modifier " << +modifier;
        }
}

TEST_F(Encode, ImageIsBuiltFromScratch) {
    selectBand(Z273, 2, 2);
    // 0x3F4 and 0x7F0 belong to the transmit-to-receive delay, and 0x123 is the low byte of
    // channel 48's receive word. None of them is part of this model, so whatever was there before
    // must be blanked.
    FileBuffer[0x3F4] = 0x02;
    FileBuffer[0x7F0] = 0xFD;
    FileBuffer[0x123] = 0x00;
    ASSERT_EQ(DT_ConvertFile(), 1);
    EXPECT_EQ(FileBuffer[0x3F4], 0xFF);
    EXPECT_EQ(FileBuffer[0x7F0], 0xFF);
    EXPECT_EQ(FileBuffer[0x123], 0xFF);
}

TEST_F(Encode, ModelIsNotChanged) {
    selectBand(Z273, 2, 2);
    // Off-raster frequency, fractional code and the scan value 165 below are all cut down or
    // blanked in the image. Writing such a reduced value back into the model would be caught here.
    setChannel(9, 147.0187, 23.7, 150.0, 71.9);
    scanArrayA[0] = 165;
    const ChannelRecord before = channelData[9];
    ASSERT_EQ(DT_ConvertFile(), 1);
    EXPECT_EQ(0, std::memcmp(&before, &channelData[9], sizeof before));
    EXPECT_EQ(scanArrayA[0], 165);
}

}  // namespace
