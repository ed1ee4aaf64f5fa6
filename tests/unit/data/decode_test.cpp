// Decoding of images into the model.
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "data/support.h"

namespace {

// A typical test fills FileBuffer, calls DT_ReadFile and looks at the global model. The bodies
// rely on the fixture for a blank 0xFF image and type Z273, and change only the bytes that matter.
class Decode : public DataTest {};

TEST_F(Decode, WorkedExampleGivesFrequencyAndTone) {
    imageForBand(0x12);
    // 0x4E81 holds 157 from bit 7 up and 1 in the low six bits, so N = 157 × 64 + 1 = 10049. Times
    // 12.5 kHz that is 125.6125 MHz, and adding the 21.4 MHz IF gives 147.0125.
    putBytes(0x001, {0x7E, 0x4E, 0x81});
    FileBuffer[0x200] = 0x3E;
    ASSERT_EQ(DT_ReadFile(), 1);
    EXPECT_EQ(freqStorage[0], 2);
    EXPECT_EQ(freqStorage[1], 2);
    EXPECT_DOUBLE_EQ(channelData[0].rxFreq, 147.0125);
    EXPECT_EQ(channelData[0].rxAux, 71.9);
    EXPECT_EQ(channelData[0].txFreq, 0);
    EXPECT_EQ(channelData[0].txAux, 0);
}

// Nibble 15 runs through the same arithmetic as a real option code: it becomes 14 for intA and 16
// for priorityMonitor. Nothing in the index marks the option as blank.
TEST_F(Decode, BlankZ273ImageGivesEmptyModelWithRawOptionIndices) {
    ASSERT_EQ(DT_ReadFile(), 1);
    EXPECT_EQ(currentEprom, Z273);
    EXPECT_EQ(freqStorage[0], 0);
    EXPECT_EQ(freqStorage[1], 0);
    for (const ChannelRecord& c : channelData) EXPECT_EQ(c.rxFreq, 0);
    for (int j = 0; j < kScanSlots; ++j) {
        EXPECT_EQ(scanArrayA[j], SCAN_EMPTY);
        EXPECT_EQ(scanArrayB[j], SCAN_EMPTY);
    }
    EXPECT_STREQ(storeHeading.modelNo, "");
    EXPECT_STRNE(storeHeading.year, "") << "no heading keeps today's date";
    EXPECT_EQ(storeFunc1[bclo], 2);
    EXPECT_EQ(storeFunc1[txTimeOut], 15);
    EXPECT_EQ(storeFunc1[intA], 14);
    EXPECT_EQ(storeFunc1[intB], 14);
    EXPECT_EQ(storeFunc1[scanHoldRx], 15);
    EXPECT_EQ(storeFunc1[scanHoldTx], 15);
    EXPECT_EQ(storeFunc2.priorityMonitor, 16);
    EXPECT_EQ(storeFunc2.scanMode, 15);
}

// A failed read still resets the model, so channel 3 and the first scan slot are gone although the
// result is 0. A caller that needs the old data must copy it first.
TEST_F(Decode, BlankImageFailsOnTheRt85AndLeavesTheModelReset) {
    currentEprom = RT85;
    channelData[3].rxFreq = 150.0;
    scanArrayA[0] = 3;
    EXPECT_EQ(DT_ReadFile(), 0);
    EXPECT_EQ(currentEprom, RT85);
    EXPECT_EQ(channelData[3].rxFreq, 0);
    EXPECT_EQ(scanArrayA[0], SCAN_EMPTY);
    EXPECT_EQ(freqStorage[0], 0);
    EXPECT_EQ(freqStorage[1], 0);
}

TEST_F(Decode, ReadingNeverChangesTheImage) {
    for (int i = 0; i < kImageSize; ++i) FileBuffer[i] = static_cast<uint8_t>(i * 7);
    FileBuffer[0x410] = 0x12;
    uint8_t before[kImageSize];
    std::memcpy(before, FileBuffer, sizeof before);
    DT_ReadFile();
    EXPECT_EQ(0, std::memcmp(before, FileBuffer, sizeof before));
}

struct BandCodeCase {
    uint8_t startType, code, type, band, modifier, result;
};

class DecodeBandCode : public DataTest, public ::testing::WithParamInterface<BandCodeCase> {};

TEST_P(DecodeBandCode, SelectsPairAndRadioType) {
    const BandCodeCase& c = GetParam();
    currentEprom = c.startType;
    FileBuffer[0x410] = c.code;
    EXPECT_EQ(DT_ReadFile(), c.result);
    EXPECT_EQ(currentEprom, c.type);
    EXPECT_EQ(freqStorage[0], c.band);
    EXPECT_EQ(freqStorage[1], c.modifier);
}

// Codes such as 0x61 switch a Z273 start to RT85, but no case here switches the other way. A Z273
// accepts 0x77 with the pair 0/0. An RT85 start fails on 0x00 and 0x04 yet still leaves a pair in
// freqStorage, so only the result tells whether the read worked.
INSTANTIATE_TEST_SUITE_P(
    Decode, DecodeBandCode,
    ::testing::Values(BandCodeCase{Z273, 0x61, RT85, 1, 3, 1}, BandCodeCase{Z273, 0x71, RT85, 1, 4, 1},
                      BandCodeCase{Z273, 0x22, RT85, 2, 5, 1}, BandCodeCase{Z273, 0x13, RT85, 3, 4, 1},
                      BandCodeCase{Z273, 0x12, Z273, 2, 2, 1}, BandCodeCase{Z273, 0x4B, Z273, 3, 5, 1},
                      BandCodeCase{Z273, 0x77, Z273, 0, 0, 1}, BandCodeCase{RT85, 0x41, RT85, 1, 0, 1},
                      BandCodeCase{RT85, 0x32, RT85, 2, 4, 1}, BandCodeCase{RT85, 0x00, RT85, 0, 1, 0},
                      BandCodeCase{RT85, 0x04, RT85, 4, 0, 0}));

class DecodeBothTypes : public DataTest, public ::testing::WithParamInterface<uint8_t> {};

// A channel exists only if its receive word is filled. The transmit word and transmit tone are
// both present here and must still be dropped.
TEST_P(DecodeBothTypes, BlankReceiveWordLeavesTheChannelEmpty) {
    currentEprom = GetParam();
    FileBuffer[0x410] = 0x42;  // band 2, modifier 1 on both radios
    FileBuffer[0x408] = 0x79;
    // One slot offset serves four blocks: the receive word at slot + 1, the transmit word 0x400
    // further on, and the tone bytes at 0x200 and 0x600 plus the slot.
    putBytes(0x400 + slotOf(4) + 1, {0x00, 0x40, 0x00});
    FileBuffer[0x600 + slotOf(4)] = 0x3E;
    ASSERT_EQ(DT_ReadFile(), 1);
    EXPECT_EQ(channelData[4].rxFreq, 0);
    EXPECT_EQ(channelData[4].txFreq, 0);
    EXPECT_EQ(channelData[4].txAux, 0);
}

TEST_P(DecodeBothTypes, BlankTransmitWordGivesNoTransmitFrequencyOrTone) {
    currentEprom = GetParam();
    FileBuffer[0x410] = 0x42;
    FileBuffer[0x408] = 0x79;
    putBytes(slotOf(13) + 1, {0x0A, 0x40, 0x00});  // aux field 5
    // The RT 85 takes the receive aux from the word and the Z 273 takes it from this byte, so both
    // are filled to give either radio a value.
    FileBuffer[0x200 + slotOf(13)] = 0x3E;
    FileBuffer[0x600 + slotOf(13)] = 0x3E;
    putBytes(0x600 + slotOf(13) + 1, {0x0A, 0x40, 0x00});  // a copy alone is never read
    ASSERT_EQ(DT_ReadFile(), 1);
    EXPECT_NE(channelData[13].rxFreq, 0);
    EXPECT_NE(channelData[13].rxAux, 0);
    EXPECT_EQ(channelData[13].txFreq, 0);
    EXPECT_EQ(channelData[13].txAux, 0);
}

INSTANTIATE_TEST_SUITE_P(Decode, DecodeBothTypes, ::testing::Values(Z273, RT85));

// The count byte holds the last channel number, not a quantity: with 0x05, channel 5 is still
// decoded and channel 6 is not.
TEST_F(Decode, CountByteLimitsTheZ273Channels) {
    FileBuffer[0x410] = 0x12;
    FileBuffer[0x408] = 0x05;
    for (int i : {5, 6}) putBytes(slotOf(i) + 1, {0x00, 0x4E, 0x81});
    ASSERT_EQ(DT_ReadFile(), 1);
    EXPECT_NE(channelData[5].rxFreq, 0);
    EXPECT_EQ(channelData[6].rxFreq, 0);
}

// 0xFF reads as 15 × 10 + 15 = 165, so the decoder has to stop at channel 79 by itself or it would
// run past the last channel.
TEST_F(Decode, CountAbove79DecodesUpToTheLastChannel) {
    FileBuffer[0x410] = 0x12;  // count byte stays blank: 165
    putBytes(slotOf(79) + 1, {0x00, 0x4E, 0x81});
    ASSERT_EQ(DT_ReadFile(), 1);
    EXPECT_DOUBLE_EQ(channelData[79].rxFreq, 147.0125);
}

TEST_F(Decode, Rt85IgnoresTheCountByte) {
    currentEprom = RT85;
    FileBuffer[0x410] = 0x42;
    FileBuffer[0x408] = 0x00;
    putBytes(slotOf(40) + 1, {0x00, 0x40, 0x00});
    ASSERT_EQ(DT_ReadFile(), 1);
    EXPECT_NE(channelData[40].rxFreq, 0);
}

struct WordCase {
    uint8_t radio, bandCode;
    uint8_t word[3];
    double freqMHz;
};

class DecodeArrangement : public DataTest, public ::testing::WithParamInterface<WordCase> {};

// The bits from 7 up hold the quotient and the low bits the remainder. In split32, 6460 = 201 × 32
// + 28 is stored as 201 shifted left by 7, 0x6480, plus 28, which gives 0x649C. A remainder below
// 32 needs only five bits, which is why 0x9C and 0xFC decode alike.
TEST_P(DecodeArrangement, TurnsTheWordIntoTheReceiveFrequency) {
    const WordCase& c = GetParam();
    currentEprom = c.radio;
    imageForBand(c.bandCode);
    putBytes(1, {c.word[0], c.word[1], c.word[2]});
    ASSERT_EQ(DT_ReadFile(), 1);
    EXPECT_NEAR(channelData[0].rxFreq, c.freqMHz, 1e-9);
}

// Dividers: 43.0 MHz band 0/1 is N 6460, split32 0x649C; the high bits 5 and 6 are ignored there.
// 806.0125 MHz band 4/0 is N 60721 stored plainly; band 2/5 and 3/1 store plainly too.
INSTANTIATE_TEST_SUITE_P(
    Decode, DecodeArrangement,
    ::testing::Values(WordCase{Z273, 0x00, {0x40, 0x64, 0x9C}, 43.0},
                      WordCase{Z273, 0x00, {0x00, 0x64, 0xFC}, 43.0},
                      WordCase{Z273, 0x04, {0x00, 0xED, 0x31}, 806.0125},
                      // 147.0125 + 21.4 at 2.5 kHz: N 67365 = 0x10725, bit 16 in the first byte
                      WordCase{Z273, 0x4A, {0x01, 0x07, 0x25}, 147.0125},
                      // 403.0125 + 21.4 at 12.5 kHz: N 33953 = 0x84A1
                      WordCase{Z273, 0x53, {0x00, 0x84, 0xA1}, 403.0125},
                      // band 1/4 is split64: N (60.0025 + 21.4) / 2.5 kHz = 32561 = 508 × 64 + 49
                      WordCase{Z273, 0x49, {0x00, 0xFE, 0x31}, 60.0025},
                      // bit 6 is ignored in split64: 147.0125 in band 2/2 with bit 6 set
                      WordCase{Z273, 0x12, {0x00, 0x4E, 0xC1}, 147.0125},
                      // RT 85 band 1/3 (7.5 kHz, high injection, split32): N 11655 = 364 × 32 + 7
                      WordCase{RT85, 0x61, {0x00, 0xB6, 0x07}, 66.0125}));

// 0x4FB1 is 159 × 64 + 49 = 10225, or 127.8125 MHz at 12.5 kHz. An IF of 19.2 MHz brings it to
// 147.0125; the receive IF of 21.4 would give 149.2125.
TEST_F(Decode, TransmitFrequencyUsesTheTransmitIf) {
    imageForBand(0x12);
    putBytes(0x001, {0x7E, 0x4E, 0x81});
    putBytes(0x401, {0x40, 0x4F, 0xB1});
    ASSERT_EQ(DT_ReadFile(), 1);
    EXPECT_DOUBLE_EQ(channelData[0].txFreq, 147.0125);
}

// The field sits in bits 1 to 5, so 0x3E is 31 and 0x0A is 5. The value stays a tone number and is
// not turned into Hz; the 0x3E at 0x200 would mean 71.9 on a Z273 and is ignored.
TEST_F(Decode, Rt85TakesTheAuxFromTheWords) {
    currentEprom = RT85;
    imageForBand(0x42);
    putBytes(slotOf(2) + 1, {0x3E, 0x40, 0x00});          // aux field 31
    putBytes(0x400 + slotOf(2) + 1, {0x0A, 0x40, 0x00});  // aux field 5
    FileBuffer[0x200 + slotOf(2)] = 0x3E;
    ASSERT_EQ(DT_ReadFile(), 1);
    EXPECT_EQ(channelData[2].rxAux, 31);
    EXPECT_EQ(channelData[2].txAux, 5);
}

// The reverse of the RT 85 case: the word carries field 31, but the tone comes from 0x200, where 0
// means none.
TEST_F(Decode, Z273IgnoresTheAuxFieldOfTheWords) {
    imageForBand(0x12);
    putBytes(0x001, {0x3E, 0x4E, 0x81});
    FileBuffer[0x200] = 0x00;
    ASSERT_EQ(DT_ReadFile(), 1);
    EXPECT_EQ(channelData[0].rxAux, 0);
}

struct AuxByteCase {
    uint8_t byte, direction, highInjection;
    double aux;
};

class DecodeAuxByte : public DataTest, public ::testing::WithParamInterface<AuxByteCase> {};

TEST_P(DecodeAuxByte, GivesToneOrSignedCode) {
    const AuxByteCase& c = GetParam();
    EXPECT_EQ(DT_ConvertAuxValue(c.byte, c.direction, c.highInjection), c.aux)
        << std::hex << int(c.byte) << " dir " << int(c.direction) << " inj " << int(c.highInjection);
}

// Tones sit on even bytes up to 0x4C, and the odd ones tried there give 0. From 0x4E on, an even
// byte and the odd one after it are one code with opposite signs. An odd byte, the transmit
// direction and high injection each flip the sign once: 0x4F on transmit with injection 1 is three
// flips, so -23, while injection 0 makes two, so 23.
INSTANTIATE_TEST_SUITE_P(
    Decode, DecodeAuxByte,
    ::testing::Values(AuxByteCase{0x4E, kDirReceive, 0, 23}, AuxByteCase{0x4F, kDirReceive, 0, -23},
                      AuxByteCase{0x4E, kDirTransmit, 0, -23}, AuxByteCase{0x4F, kDirTransmit, 0, 23},
                      AuxByteCase{0x4E, kDirReceive, 1, -23}, AuxByteCase{0x4E, kDirTransmit, 1, 23},
                      AuxByteCase{0x4F, kDirTransmit, 1, -23}, AuxByteCase{0xF2, kDirReceive, 0, 754},
                      AuxByteCase{0xF3, kDirReceive, 0, -754}, AuxByteCase{0x4D, kDirReceive, 0, 0},
                      AuxByteCase{0x00, kDirReceive, 0, 0}, AuxByteCase{0x3E, kDirTransmit, 1, 71.9},
                      AuxByteCase{0x40, kDirReceive, 0, 250.3}, AuxByteCase{0x4C, kDirReceive, 0, 67.0},
                      AuxByteCase{0x01, kDirReceive, 0, 0}, AuxByteCase{0x35, kDirReceive, 0, 0},
                      AuxByteCase{0xF4, kDirReceive, 0, 0}, AuxByteCase{0xFF, kDirTransmit, 0, 0}));

TEST_F(Decode, NumbersAndCharacters) {
    // Each nibble counts as a digit even above 9, so 0xA5 is 10 × 10 + 5 = 105. Nothing is
    // rejected, and a caller can receive numbers up to 165.
    const std::pair<uint8_t, uint8_t> bcd[] = {{0x00, 0},  {0x07, 7},   {0x79, 79},
                                               {0x80, 80}, {0xA5, 105}, {0xFF, 165}};
    for (const auto& [byte, value] : bcd) EXPECT_EQ(DT_ConvertNumberBack(byte), value) << int(byte);
    const std::pair<uint8_t, char> chars[] = {{0, '0'}, {9, '9'}, {10, 'A'}, {15, 'F'}};
    for (const auto& [nibble, c] : chars) EXPECT_EQ(DT_ConvertToChar(nibble), c) << int(nibble);
}

using namespace headingText;

struct HeadingCase {
    int offset;
    std::vector<uint8_t> bytes;
    Field field;
    const char* text;
};

class DecodeHeading : public DataTest, public ::testing::WithParamInterface<HeadingCase> {};

// The bytes become hex digits, leading zeros go first, and only then is the text cut from the left
// to fit. The order shows in 0x10 0x23 for three characters: 1023 has no leading zero to drop, so
// the cut leaves 023, with its zero.
TEST_P(DecodeHeading, DropsLeadingZerosAndKeepsTheLastDigitsThatFit) {
    const HeadingCase& c = GetParam();
    FileBuffer[0x5FF] = 0x07;
    for (size_t k = 0; k < c.bytes.size(); ++k) FileBuffer[c.offset + k] = c.bytes[k];
    ASSERT_EQ(DT_ReadFile(), 1);
    EXPECT_STREQ(c.field(), c.text);
}

// A field of zeros is the number 0, which saves as the same zeros.
INSTANTIATE_TEST_SUITE_P(
    Decode, DecodeHeading,
    ::testing::Values(
        HeadingCase{0x5F0, {0x01, 0x20}, modelNo, "120"}, HeadingCase{0x5F0, {0x00, 0x00}, modelNo, "0"},
        HeadingCase{0x5F0, {0xAB, 0xCD}, modelNo, "ABCD"}, HeadingCase{0x5FC, {0x03}, month, "3"},
        HeadingCase{0x5FD, {0x31}, day, "31"}, HeadingCase{0x5FE, {0x00}, year, "0"},
        HeadingCase{0x5F2, {0x12, 0x34, 0x56, 0x78}, serialNo, "12345678"},
        HeadingCase{0x5F2, {0x00, 0x00, 0x0F, 0x00}, serialNo, "F00"},
        HeadingCase{0x5F6, {0x00, 0x7A}, cust1No, "7A"},
        // four digits in a three-character field, seven in a field of seven
        HeadingCase{0x5F6, {0x12, 0x34}, cust1No, "234"}, HeadingCase{0x5F6, {0x10, 0x23}, cust1No, "023"},
        HeadingCase{0x5F8, {0x12, 0x34, 0x56, 0x78}, cust2No, "2345678"},
        HeadingCase{0x5F8, {0x01, 0x23, 0x45, 0x67}, cust2No, "1234567"},
        // an empty text is written blank and reads back empty
        HeadingCase{0x5F2, {0xFF, 0xFF, 0xFF, 0xFF}, serialNo, ""},
        HeadingCase{0x5F8, {0xFF, 0xFF, 0xFF, 0xFF}, cust2No, ""}, HeadingCase{0x5FC, {0xFF}, month, ""},
        HeadingCase{0x5F6, {0x0F, 0xFF}, cust1No, "FFF"},
        HeadingCase{0x5F2, {0xFF, 0xFF, 0xFF, 0xFE}, serialNo, "FFFFFFFE"}));

// Every field is filled at once, so a write past the end of one would spoil a neighbour's expected
// text. The digits 9ABC shrink to ABC, and FEDCBA98 to EDCBA98.
TEST_F(Decode, OverlongCustomerNumbersStayInsideTheirFields) {
    FileBuffer[0x5FF] = 0x07;
    putBytes(0x5F0,
             {0x12, 0x34, 0x87, 0x65, 0x43, 0x21, 0x9A, 0xBC, 0xFE, 0xDC, 0xBA, 0x98, 0x76, 0x54, 0x32});
    ASSERT_EQ(DT_ReadFile(), 1);
    EXPECT_STREQ(storeHeading.modelNo, "1234");
    EXPECT_STREQ(storeHeading.serialNo, "87654321");
    EXPECT_STREQ(storeHeading.cust1No, "ABC");
    EXPECT_STREQ(storeHeading.cust2No, "EDCBA98");
    EXPECT_STREQ(storeHeading.month, "76");
    EXPECT_STREQ(storeHeading.day, "54");
    EXPECT_STREQ(storeHeading.year, "32");
}

// The marker is 0x06 instead of 0x07. A month that is neither 13 nor empty shows that the default
// stayed rather than the field being cleared.
TEST_F(Decode, HeadingWithoutMarkerKeepsTheDefaults) {
    putBytes(0x5F0, {0x01, 0x20, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01});
    FileBuffer[0x5FC] = 0x13;  // a month no calendar gives
    FileBuffer[0x5FF] = 0x06;
    ASSERT_EQ(DT_ReadFile(), 1);
    EXPECT_STREQ(storeHeading.modelNo, "");
    EXPECT_STREQ(storeHeading.serialNo, "");
    EXPECT_STREQ(storeHeading.cust1No, "");
    EXPECT_STRNE(storeHeading.month, "13");
    EXPECT_STRNE(storeHeading.month, "");
}

struct OptionCase {
    int offset;
    uint8_t byte;
    int element;  // 0..5 storeFunc1, 6 priorityMonitor, 7 scanMode
    int index;
};

class DecodeOptions : public DataTest, public ::testing::WithParamInterface<OptionCase> {};

static int optionIndex(int element) {
    if (element < 6) return storeFunc1[element];
    return element == 6 ? storeFunc2.priorityMonitor : storeFunc2.scanMode;
}

TEST_P(DecodeOptions, TurnNibbleCodesIntoIndices) {
    const OptionCase& c = GetParam();
    FileBuffer[c.offset] = c.byte;
    FileBuffer[0x5FF] = 0x00;  // options are read whatever the heading marker says
    ASSERT_EQ(DT_ReadFile(), 1);
    EXPECT_EQ(optionIndex(c.element), c.index) << std::hex << int(c.byte);
}

// Two options share a byte. For intA and intB the index is the code less one, so code 0 wraps to
// 255. In the cases for priorityMonitor it is the code plus one, except that 4 gives 0. For bclo,
// 3 gives 0, 0 gives 1 and the other codes tried give 2.
INSTANTIATE_TEST_SUITE_P(
    Decode, DecodeOptions,
    ::testing::Values(OptionCase{0x3F0, 0x30, bclo, 0}, OptionCase{0x3F0, 0x05, bclo, 1},
                      OptionCase{0x3F0, 0x20, bclo, 2}, OptionCase{0x3F0, 0x70, bclo, 2},
                      OptionCase{0x3F0, 0x37, txTimeOut, 7}, OptionCase{0x3F1, 0x13, intA, 0},
                      OptionCase{0x3F1, 0x53, intA, 4}, OptionCase{0x3F1, 0x13, intB, 2},
                      OptionCase{0x3F1, 0x04, intA, 255}, OptionCase{0x3F2, 0x12, scanHoldRx, 1},
                      OptionCase{0x3F2, 0x12, scanHoldTx, 2}, OptionCase{0x3F3, 0x40, 6, 0},
                      OptionCase{0x3F3, 0x0B, 6, 1}, OptionCase{0x3F3, 0x3B, 6, 4},
                      OptionCase{0x3F3, 0xF0, 6, 16}, OptionCase{0x3F3, 0x3B, 7, 11}));

TEST_F(Decode, Rt85ReadsThirtyTwoScanSlotsAndItsOptionBytes) {
    currentEprom = RT85;
    imageForBand(0x42);
    // Index 31 is the last scan slot read; index 32, list B, the heading and the centre words are
    // filled only to show that they are skipped.
    FileBuffer[4 * 31] = 0x31;
    FileBuffer[4 * 32] = 0x32;
    FileBuffer[0x100] = 0x05;
    // On a Z273 the 0x5A at 0x3F1 would set intB to 10 - 1 = 9. On the RT 85 the same byte lands
    // in RTdata[0] and the options are left alone.
    putBytes(0x3F0, {0x12, 0x5A, 0xFF, 0x00});
    FileBuffer[0x5FF] = 0x07;
    putBytes(0x5F0, {0x01, 0x20});
    putBytes(0x3FA, {0x00, 0x40, 0x00, 0x00, 0x40, 0x00});
    ASSERT_EQ(DT_ReadFile(), 1);
    EXPECT_EQ(scanArrayA[31], 31);
    EXPECT_EQ(scanArrayA[32], SCAN_EMPTY);
    EXPECT_EQ(scanArrayB[0], SCAN_EMPTY);
    EXPECT_EQ(RTdata[0], 0x5A);
    EXPECT_EQ(RTdata[1], 0);
    EXPECT_EQ(RTdata[2], 0);
    EXPECT_STREQ(storeHeading.modelNo, "");
    EXPECT_EQ(storeFunc1[intB], 2) << "options keep their defaults";
    EXPECT_EQ(centerVal.rxCenter, 0);
}

// Decoding keeps impossible channel numbers: 0x80 gives 80 and 0xA5 gives 105, though channels end
// at 79. Check a slot value before using it as an index into channelData. A blank 0xFF becomes
// SCAN_EMPTY and not 165, while 0x00 is channel 0, a real entry.
TEST_F(Decode, ScanListsTakeBcdSlotsAndBlanks) {
    imageForBand(0x12);
    putBytes(0, {0x00});
    FileBuffer[4 * 1] = 0x79;
    FileBuffer[4 * 63] = 0x80;
    FileBuffer[4 * 10] = 0xA5;
    FileBuffer[0x100 + 4 * 63] = 0x12;
    ASSERT_EQ(DT_ReadFile(), 1);
    EXPECT_EQ(scanArrayA[0], 0);
    EXPECT_EQ(scanArrayA[1], 79);
    EXPECT_EQ(scanArrayA[2], SCAN_EMPTY);
    EXPECT_EQ(scanArrayA[10], 105);
    EXPECT_EQ(scanArrayA[63], 80);
    EXPECT_EQ(scanArrayB[63], 12);
    EXPECT_EQ(scanArrayB[0], SCAN_EMPTY);
}

struct CentreCase {
    uint8_t bandCode;
    std::vector<uint8_t> words;
    double rx, tx;
    uint8_t centerBand;
};

class DecodeCentre : public DataTest, public ::testing::WithParamInterface<CentreCase> {};

// centerBand is non-zero only when the pair matches a listed centre: one divider step up, 0x4E81
// instead of 0x4E80, still decodes to 147.0125 but gives 0. A blank receive word clears both
// frequencies, even with a filled transmit word. Codes 0x02 and 0x03 fail the band test itself:
// the first has modifier 0, the second is band 3.
TEST_P(DecodeCentre, IsReadOnlyInBandTwoWithAModifier) {
    const CentreCase& c = GetParam();
    imageForBand(c.bandCode);
    for (size_t k = 0; k < c.words.size(); ++k) FileBuffer[0x3FA + k] = c.words[k];
    ASSERT_EQ(DT_ReadFile(), 1);
    EXPECT_NEAR(centerVal.rxCenter, c.rx, 1e-9);
    EXPECT_NEAR(centerVal.txCenter, c.tx, 1e-9);
    EXPECT_EQ(centerVal.centerBand, c.centerBand);
}

// Band 2/2: 147.0 is N 10048 = 0x4E80 in split64 for receive, 10224 = 0x4FB0 for transmit.
// Band 2/1 (5 kHz, high injection): 159.67 + 21.4 is N 36214 → split64 0x11AB6; 160.5 + 20.48 is
// N 36196 → 0x11AA4.
INSTANTIATE_TEST_SUITE_P(
    Decode, DecodeCentre,
    ::testing::Values(CentreCase{0x12, {0x00, 0x4E, 0x80, 0x00, 0x4F, 0xB0}, 147.0, 147.0, 1},
                      CentreCase{0x42, {0x01, 0x1A, 0xB6, 0x01, 0x1A, 0xA4}, 159.67, 160.5, 2},
                      // band 2/5: the centre divider 67328 needs bit 17 of the word
                      CentreCase{0x4A, {0x02, 0x0E, 0x00, 0x02, 0x0E, 0x00}, 146.92, 147.84, 1},
                      // band 2/4 and 2/1: bit 17 is not part of their centre dividers (55808 → 0x1B400)
                      CentreCase{0x32, {0x03, 0xB4, 0x00, 0x03, 0xB4, 0x00}, 160.92, 160.0, 2},
                      CentreCase{0x42, {0x03, 0x1A, 0xB6, 0x03, 0x1A, 0xA4}, 159.67, 160.5, 2},
                      CentreCase{0x12, {0x00, 0x4E, 0x81, 0x00, 0x4F, 0xB0}, 147.0125, 147.0, 0},
                      CentreCase{0x12, {0x00, 0xFF, 0x80, 0x00, 0x4F, 0xB0}, 0, 0, 0},
                      CentreCase{0x02, {0x00, 0x4E, 0x80, 0x00, 0x4F, 0xB0}, 0, 0, 0},
                      CentreCase{0x52, {0xFF, 0xFF, 0xFF, 0x00, 0x4F, 0xB0}, 0, 0, 0},
                      CentreCase{0x03, {0x00, 0x4E, 0x80, 0x00, 0x4F, 0xB0}, 0, 0, 0}));

}  // namespace
