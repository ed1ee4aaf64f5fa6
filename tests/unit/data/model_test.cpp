// The model's tables, defaults, validation and band-row lookups.
#include <cmath>
#include <cstring>
#include <ctime>
#include <set>
#include <string>

#include "data/support.h"

namespace {

class Model : public DataTest {};

// Entry 0 stands outside the stepping rule with 0x4D. Entry 83 checks the far end: 0x4E + 2 * 82 =
// 0xF2. The codes must rise strictly, which also rules out duplicates.
TEST_F(Model, CdcssAuxCodesStepByTwoFromTheirBase) {
    EXPECT_EQ(cdcssCodes[0].code, 0);
    EXPECT_EQ(cdcssCodes[0].auxCode, 0x4D);
    for (int j = 1; j < 84; ++j) {
        EXPECT_EQ(cdcssCodes[j].auxCode, 0x4E + 2 * (j - 1)) << "entry " << j;
        EXPECT_GT(cdcssCodes[j].code, cdcssCodes[j - 1].code) << "entry " << j;
    }
    EXPECT_EQ(cdcssCodes[83].code, 754);
    EXPECT_EQ(cdcssCodes[83].auxCode, 0xF2);
}

TEST_F(Model, CtcssTableRisesFromNoToneWithDistinctAuxBytes) {
    EXPECT_EQ(ctcssFreq[0].freq, 0.0);
    EXPECT_EQ(ctcssFreq[0].auxCode, 0x00);
    std::set<uint8_t> auxBytes;
    for (int i = 0; i < 39; ++i) {
        if (i > 0) {
            EXPECT_GT(ctcssFreq[i].freq, ctcssFreq[i - 1].freq) << "entry " << i;
        }
        // A word code below 32 fits in five bits.
        EXPECT_LT(ctcssFreq[i].wordCode, 32) << "entry " << i;
        auxBytes.insert(ctcssFreq[i].auxCode);
    }
    // A set drops repeated values, so a size of 39 proves that no two of the 39 entries share an
    // aux byte.
    EXPECT_EQ(auxBytes.size(), 39u);
    EXPECT_EQ(ctcssFreq[38].freq, 250.3);
}

TEST_F(Model, OnlyFourBandCodesBelongToTheRt85Alone) {
    std::set<uint8_t> z273Codes;
    for (const BandEntry& row : frequencyBand) {
        // insert reports false in second when the code is already there. A band code read from an
        // image has to lead back to one Z-273 row, so duplicates are not allowed in this table.
        EXPECT_TRUE(z273Codes.insert(row.bandCode).second) << "duplicate code " << int(row.bandCode);
        EXPECT_LT(row.lowMHz, row.highMHz);
    }
    // This collects the RT 85 codes that no Z-273 row has. The RT 85's 2/6 row has code 0x00 and
    // is still not in the expected set, because a Z-273 row uses that code as well.
    std::set<uint8_t> rtOnly;
    for (const BandEntry& row : RTfreqBand)
        if (!z273Codes.count(row.bandCode)) rtOnly.insert(row.bandCode);
    EXPECT_EQ(rtOnly, (std::set<uint8_t>{0x61, 0x71, 0x22, 0x13}));
}

// The image layout's rule, checked against the facts each row carries: split32 for band 0
// and band 1 but modifier 4; split64 for band 1 modifier 4, band 2 but modifier 5, and band 3
// below the channel but modifier 4; plain otherwise. Only the Z-273 rows of band 2 with a
// modifier have centre words, modifier E's with bit 17.
TEST_F(Model, EveryBandRowCarriesTheArrangementAndCentreWordsOfItsPair) {
    // The expected value is worked out from band, modifier and injection alone, so a row edited by
    // hand cannot agree with itself by accident. For band 3 the injection decides: Z-273 3/3 is
    // high injection and therefore plain, RT 85 3/5 is not and therefore split64.
    const auto arrangement = [](const BandEntry& row) {
        switch (row.band) {
        case 0: return Arrangement::split32;
        case 1: return row.modifier == 4 ? Arrangement::split64 : Arrangement::split32;
        case 2: return row.modifier == 5 ? Arrangement::plain : Arrangement::split64;
        case 3:
            return row.highInjection == 0 && row.modifier != 4 ? Arrangement::split64 : Arrangement::plain;
        default: return Arrangement::plain;
        }
    };
    for (const BandEntry& row : frequencyBand) {
        EXPECT_EQ(row.arrangement, arrangement(row)) << int(row.band) << "/" << int(row.modifier);
        // The order of the conditions matters: rows outside band 2 and rows without a modifier are
        // settled first, so the test for modifier 5 applies to band 2 alone.
        const CentreWords centre = row.band != 2 || row.modifier == 0 ? CentreWords::none
                                   : row.modifier == 5                ? CentreWords::bits0to17
                                                                      : CentreWords::bits0to16;
        EXPECT_EQ(row.centreWords, centre) << int(row.band) << "/" << int(row.modifier);
    }
    for (const BandEntry& row : RTfreqBand) {
        EXPECT_EQ(row.arrangement, arrangement(row)) << "RT 85 " << int(row.band) << "/" << int(row.modifier);
        EXPECT_EQ(row.centreWords, CentreWords::none)
            << "RT 85 " << int(row.band) << "/" << int(row.modifier);
    }
}

// The parts are first filled with values that differ from the defaults, so that a reset which
// skips one of them shows up. The type flag, the change flag and the image are set too, but must
// come through unchanged.
TEST_F(Model, InitResetsEveryModelPartButTypeFlagAndImage) {
    channelData[7] = ChannelRecord{150.0, 151.0, 71.9, 23};
    scanArrayA[3] = 4;
    scanArrayB[63] = 1;
    std::strcpy(storeHeading.modelNo, "12");
    std::strcpy(storeHeading.serialNo, "ABC");
    std::memset(storeFunc1, 7, sizeof storeFunc1);
    storeFunc2 = Func2Record{3, 9};
    std::memset(RTdata, 5, sizeof RTdata);
    centerVal = CenterRecord{147.0, 147.0, 1};
    freqStorage[0] = 2;
    freqStorage[1] = 3;
    currentEprom = RT85;
    DataChanged = 1;
    FileBuffer[100] = 0x12;

    DT_InitAllData();

    for (const ChannelRecord& c : channelData) {
        EXPECT_EQ(c.rxFreq, 0);
        EXPECT_EQ(c.txFreq, 0);
        EXPECT_EQ(c.rxAux, 0);
        EXPECT_EQ(c.txAux, 0);
    }
    for (int j = 0; j < kScanSlots; ++j) {
        EXPECT_EQ(scanArrayA[j], SCAN_EMPTY);
        EXPECT_EQ(scanArrayB[j], SCAN_EMPTY);
    }
    EXPECT_STREQ(storeHeading.modelNo, "");
    EXPECT_STREQ(storeHeading.serialNo, "");
    EXPECT_STREQ(storeHeading.cust1No, "");
    EXPECT_STREQ(storeHeading.cust2No, "");
    // Three of the six defaults are not zero, so clearing the array with zeros would not be a
    // correct reset.
    const uint8_t expectedFunc1[6] = {0, 0, 2, 1, 2, 0};
    EXPECT_EQ(0, std::memcmp(storeFunc1, expectedFunc1, 6));
    EXPECT_EQ(storeFunc2.priorityMonitor, 0);
    EXPECT_EQ(storeFunc2.scanMode, 0);
    EXPECT_EQ(freqStorage[0], 0);
    EXPECT_EQ(freqStorage[1], 0);
    // The OR of the three bytes is 0 only if every one of them is 0.
    EXPECT_EQ(RTdata[0] | RTdata[1] | RTdata[2], 0);
    EXPECT_EQ(centerVal.rxCenter, 0);
    EXPECT_EQ(centerVal.txCenter, 0);
    EXPECT_EQ(centerVal.centerBand, 0);
    // From here on the values set before the call are expected back: a reset of the model must not
    // touch the radio type, the change flag or the image buffer.
    EXPECT_EQ(currentEprom, RT85);
    EXPECT_EQ(DataChanged, 1);
    EXPECT_EQ(FileBuffer[100], 0x12);
}

// tm_mon counts from 0 and tm_year from 1900, hence the + 1 and the % 100: the year 2007 is stored
// as 107 and gives "7". Nothing is padded, to match the heading's own format.
static std::string dateOf(const std::tm& t) {
    return std::to_string(t.tm_mday) + "-" + std::to_string(t.tm_mon + 1) + "-" +
           std::to_string(t.tm_year % 100);
}

// The date is taken in local time; near midnight a UTC date could be a different day.
static std::string today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return dateOf(local);
}

// The date is read before and after the call, because midnight may pass in between. The heading
// must then match one of the two readings.
TEST_F(Model, InitTakesTheHeadingDateFromToday) {
    const std::string before = today();
    DT_InitAllData();
    const std::string after = today();
    const std::string got =
        std::string(storeHeading.day) + "-" + storeHeading.month + "-" + storeHeading.year;
    EXPECT_TRUE(got == before || got == after) << got;
}

// The inputs are a full year and a month counted from 1; the texts are what the heading must hold
// afterwards.
struct DateCase {
    int year, month, day;
    const char *yearText, *monthText, *dayText;
};

class HeadingDate : public DataTest, public ::testing::WithParamInterface<DateCase> {};

// The year keeps its last two digits as a number, so 2000 becomes "0" and not "00", while 1999
// becomes "99".
TEST_P(HeadingDate, IsWrittenWithoutLeadingZeros) {
    const DateCase& c = GetParam();
    DT_SetHeadingDate(c.year, c.month, c.day);
    EXPECT_STREQ(storeHeading.year, c.yearText);
    EXPECT_STREQ(storeHeading.month, c.monthText);
    EXPECT_STREQ(storeHeading.day, c.dayText);
}

INSTANTIATE_TEST_SUITE_P(Model, HeadingDate,
                         ::testing::Values(DateCase{2007, 3, 5, "7", "3", "5"},
                                           DateCase{1999, 12, 31, "99", "12", "31"},
                                           DateCase{2000, 1, 1, "0", "1", "1"},
                                           DateCase{2024, 10, 9, "24", "10", "9"},
                                           DateCase{1985, 7, 20, "85", "7", "20"}));

// kind is the class expected for aux on that radio; the same value can fall into different classes
// on the two types, as 71.9 is a tone on one and invalid on the other.
struct AuxCase {
    uint8_t radio;
    double aux;
    uint8_t kind;
};

class AuxClass : public DataTest, public ::testing::WithParamInterface<AuxCase> {};

// The radio type has to be set before the call, since the classification reads it from
// currentEprom and not from an argument.
TEST_P(AuxClass, FollowsTheRadioType) {
    currentEprom = GetParam().radio;
    EXPECT_EQ(DT_CheckAuxVals(GetParam().aux), GetParam().kind) << GetParam().aux;
}

INSTANTIATE_TEST_SUITE_P(Model, AuxClass,
                         ::testing::Values(AuxCase{Z273, 0, AUX_CTCSS}, AuxCase{Z273, 67.0, AUX_CTCSS},
                                           AuxCase{Z273, 250.3, AUX_CTCSS}, AuxCase{Z273, 67.05, AUX_INVALID},
                                           AuxCase{Z273, 0.5, AUX_CDCSS}, AuxCase{Z273, -754, AUX_CDCSS},
                                           AuxCase{Z273, 754.9, AUX_CDCSS}, AuxCase{Z273, 23.7, AUX_CDCSS},
                                           AuxCase{Z273, -23, AUX_CDCSS}, AuxCase{Z273, 24, AUX_INVALID},
                                           AuxCase{Z273, 755, AUX_INVALID}, AuxCase{Z273, 65559, AUX_INVALID},
                                           AuxCase{Z273, 1e12, AUX_INVALID}, AuxCase{Z273, NAN, AUX_INVALID},
                                           AuxCase{RT85, 0, AUX_RT85}, AuxCase{RT85, 31, AUX_RT85},
                                           AuxCase{RT85, 31.5, AUX_RT85}, AuxCase{RT85, 32, AUX_INVALID},
                                           AuxCase{RT85, -0.5, AUX_INVALID}, AuxCase{RT85, 71.9, AUX_INVALID},
                                           AuxCase{RT85, NAN, AUX_INVALID}));

// Two suites share this type and read acceptable differently: FreqCheck expects plain 0 or 1,
// ChannelFreqCheck a two-bit mask with one bit per direction.
struct FreqCase {
    uint8_t radio, band, modifier;
    double freq;
    uint8_t acceptable;
};

class FreqCheck : public DataTest, public ::testing::WithParamInterface<FreqCase> {};

TEST_P(FreqCheck, AcceptsOnlyTheRasterInsideTheBand) {
    const FreqCase& c = GetParam();
    // The check works on the selected radio, band and modifier, so the selection must come first.
    selectBand(c.radio, c.band, c.modifier);
    EXPECT_EQ(DT_CheckFreqBand(c.freq), c.acceptable) << c.freq;
}

INSTANTIATE_TEST_SUITE_P(
    Model, FreqCheck,
    ::testing::Values(
        FreqCase{Z273, 2, 2, 147.0125, 1}, FreqCase{Z273, 2, 2, 147.005, 0}, FreqCase{Z273, 2, 2, 136.0, 1},
        FreqCase{Z273, 2, 2, 174.0, 1}, FreqCase{Z273, 2, 2, 174.0125, 0}, FreqCase{Z273, 2, 2, 135.9875, 0},
        FreqCase{Z273, 2, 2, 0, 1}, FreqCase{Z273, 4, 1, 806.0125, 1}, FreqCase{Z273, 4, 1, 805.9, 0},
        FreqCase{Z273, 0, 4, 25.0025, 1}, FreqCase{Z273, 0, 4, 25.001, 0}, FreqCase{Z273, 3, 2, 403.01, 1},
        FreqCase{Z273, 3, 2, 403.005, 0},
        // raster points whose binary form falls a hair short of their kHz value
        FreqCase{Z273, 0, 2, 32.3, 1}, FreqCase{Z273, 3, 2, 512.04, 1}, FreqCase{Z273, 1, 5, 64.005, 1},
        FreqCase{Z273, 0, 2, 32.30001, 0},
        // a pair without a row takes nothing but 0
        FreqCase{Z273, 4, 2, 0, 1}, FreqCase{Z273, 4, 2, 810.0, 0},
        // the RT 85 is checked on the Z-273 row's raster
        FreqCase{RT85, 2, 4, 136.0025, 1}, FreqCase{RT85, 2, 1, 174.5, 0}, FreqCase{RT85, 2, 6, 150.0, 0}));

// A frequency can suit one direction and not the other, because the two IFs differ. On RT 85 2/4,
// 146.525 - 21.4 is 20020 steps of 6.25 kHz, but 146.525 - 20.48 is 20167.2 steps, so it can be
// received and not transmitted. 146.52 gives 20019.2 and 20166.4 steps and fits neither.
class ChannelFreqCheck : public DataTest, public ::testing::WithParamInterface<FreqCase> {};

// The RT 85 encodes on its own row's raster: a value accepted on the Z-273 raster alone would be
// stored off frequency.
TEST_P(ChannelFreqCheck, AcceptsOnlyValuesBothRastersHold) {
    const FreqCase& c = GetParam();
    selectBand(c.radio, c.band, c.modifier);
    // Bit 0 of the mask is the receive result and bit 1 the transmit result. For kTxOnly, 2 & 1 is
    // 0 and 2 >> 1 is 1. The shift gives a clean 0 or 1 only while the mask stays between 0 and 3.
    EXPECT_EQ(DT_CheckChannelFreq(c.freq, kDirReceive), c.acceptable & 1) << "receive " << c.freq;
    EXPECT_EQ(DT_CheckChannelFreq(c.freq, kDirTransmit), c.acceptable >> 1) << "transmit " << c.freq;
}

// The values are bits, so kBoth is kRxOnly and kTxOnly combined; renumbering them would break the
// unpacking in the test above.
constexpr uint8_t kNeither = 0, kRxOnly = 1, kTxOnly = 2, kBoth = 3;

// RT 85 2/4 at 6.25 kHz: receive points are 21.4 + n × 6.25 kHz, transmit 20.48 + n × 6.25 kHz.
// RT 85 2/5 at 7.5 kHz: 136.0 is 21.4 + 15280 × 7.5 kHz but 20.48 + 15402.67 steps; 136.0025
// is 20.48 + 15403 steps.
// RT 85 1/3 at 7.5 kHz, high injection: 66.0125 + 21.4 is 11655 steps, 66.075 + 19.2 is 11370.
INSTANTIATE_TEST_SUITE_P(
    Model, ChannelFreqCheck,
    ::testing::Values(FreqCase{RT85, 2, 4, 146.52, kNeither}, FreqCase{RT85, 2, 5, 146.52, kNeither},
                      FreqCase{RT85, 2, 6, 146.52, kNeither}, FreqCase{RT85, 2, 4, 146.525, kRxOnly},
                      FreqCase{RT85, 2, 4, 146.53, kTxOnly}, FreqCase{RT85, 2, 5, 136.0, kRxOnly},
                      FreqCase{RT85, 2, 5, 136.0025, kTxOnly}, FreqCase{RT85, 2, 0, 146.52, kBoth},
                      FreqCase{RT85, 1, 3, 66.0125, kRxOnly}, FreqCase{RT85, 1, 3, 66.075, kTxOnly},
                      FreqCase{RT85, 2, 1, 174.5, kNeither}, FreqCase{RT85, 2, 4, 0, kBoth},
                      // inside the Z-273 limits of band 1 (60-90 MHz), outside the RT 85's 66-88 MHz
                      FreqCase{RT85, 1, 0, 62.0, kNeither}, FreqCase{RT85, 1, 0, 88.005, kNeither},
                      FreqCase{RT85, 1, 0, 66.0, kBoth}, FreqCase{RT85, 1, 0, 88.0, kBoth},
                      // the Z-273 encodes on the raster it is checked on
                      FreqCase{Z273, 2, 4, 146.52, kBoth}, FreqCase{Z273, 0, 2, 32.3, kBoth},
                      FreqCase{Z273, 2, 2, 147.005, kNeither}, FreqCase{Z273, 4, 2, 810.0, kNeither}));

class ScanCheck : public DataTest {};

TEST_F(ScanCheck, AcceptsBlanksAndProgrammedChannelsBelow80) {
    struct Case {
        const char* text;
        uint8_t acceptable;
    };
    // One channel gets just a receive frequency and the other just a transmit frequency, since
    // either one is enough to count as programmed.
    channelData[5].rxFreq = 150.0;
    channelData[6].txFreq = 150.0;
    // "7" is in range but has no frequency, and "80" is the first number past the last channel.
    // "05" shows that a leading zero does no harm. "x" is refused here because channel 0 is still
    // empty.
    const Case cases[] = {{"", 1},  {" ", 1},   {"80", 0}, {"5", 1},   {"05", 1}, {"6", 1},
                          {"7", 0}, {"261", 1}, {"-1", 0}, {"255", 0}, {"79", 0}, {"x", 0}};
    for (const Case& c : cases) EXPECT_EQ(DT_CheckScanVals(c.text), c.acceptable) << '"' << c.text << '"';
    // Channel 0 is programmed only after the loop, because the loop expects "x" to be refused. The
    // same text now passes, which shows that it is read as channel 0 and not rejected for its
    // form.
    channelData[0].rxFreq = 150.0;
    EXPECT_EQ(DT_CheckScanVals("x"), 1) << "a text without digits is channel 0";
}

// A null name stands for a table number that does not exist; an index past the end of an existing
// table expects the text "Undefined" instead.
struct NameCase {
    uint8_t table, index;
    const char* name;
};

class FunctionNames : public DataTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(FunctionNames, AreLookedUpByTableAndIndex) {
    const NameCase& c = GetParam();
    // Callers must be ready for both outcomes: a null pointer for an unknown table such as 0, 13
    // or 255, and a printable text for a bad index, such as table 8 with index 12. Tables 10, 11
    // and 12 all give "MOD C" for index 3.
    const char* got = DT_GetFunctionName(c.table, c.index);
    if (!c.name) {
        EXPECT_EQ(got, nullptr);
    } else {
        ASSERT_NE(got, nullptr);
        EXPECT_STREQ(got, c.name);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Model, FunctionNames,
    ::testing::Values(NameCase{10, 3, "MOD C"}, NameCase{11, 3, "MOD C"}, NameCase{12, 3, "MOD C"},
                      NameCase{13, 0, nullptr}, NameCase{0, 0, nullptr}, NameCase{255, 1, nullptr},
                      NameCase{1, 0, "No Function"}, NameCase{1, 2, "With Alert"},
                      NameCase{2, 7, "210 Seconds"}, NameCase{3, 4, "12.5 m/secs"},
                      NameCase{4, 0, "100 m/secs"}, NameCase{5, 3, "Infinite"}, NameCase{6, 1, "2.5 Seconds"},
                      NameCase{7, 0, "No Function"}, NameCase{8, 11, "SEC CTCSS/Open"},
                      NameCase{9, 4, "800 MHz"}, NameCase{10, 0, "No Mod"}, NameCase{10, 6, "MOD F"},
                      NameCase{12, 6, "MOD F"}, NameCase{10, 7, "Undefined"}, NameCase{9, 5, "Undefined"},
                      NameCase{9, 6, "Undefined"}, NameCase{1, 3, "Undefined"}, NameCase{2, 15, "Undefined"},
                      NameCase{3, 255, "Undefined"}, NameCase{7, 16, "Undefined"},
                      NameCase{8, 12, "Undefined"}));

TEST_F(Model, EveryNameTableEntryIsReachable) {
    // entries is a bare pointer that carries no length, so size is written by hand and must follow
    // any change to the table it describes; too large a value would read past the array.
    struct Table {
        uint8_t number;
        const FunctionName* entries;
        int size;
    };
    const Table tables[] = {{1, functionBCLO, 3},     {2, functionTXTime, 8},      {3, functionIntA, 5},
                            {4, functionIntB, 4},     {5, functionScanSquelch, 4}, {6, functionScanPTT, 4},
                            {7, functionPriority, 5}, {8, functionScanMode, 12},   {9, functionBand, 5},
                            {10, functionModifier, 6}};
    // The loop takes each listed entry straight from its table, so a wrong table number in the
    // lookup shows up as a different name. Table 8 runs over indexes 0 to 11, next to the 12 that
    // the cases above expect to be undefined.
    for (const Table& t : tables)
        for (int i = 0; i < t.size; ++i)
            EXPECT_EQ(DT_GetFunctionName(t.number, static_cast<uint8_t>(i)), t.entries[i].name)
                << "table " << int(t.number) << " index " << i;
}

// choice selects a pair within the modifier, and centerBand is what must be recorded for it, which
// is not the choice itself in every case.
struct CentreChoiceCase {
    uint8_t modifier;
    int choice;
    double rx, tx;
    uint8_t centerBand;
};

class CentreChoice : public DataTest, public ::testing::WithParamInterface<CentreChoiceCase> {};

TEST_P(CentreChoice, SetsThePairOfTheModifier) {
    const CentreChoiceCase& c = GetParam();
    selectBand(Z273, 2, c.modifier);
    // These starting values occur in none of the expected results, so a field the call leaves
    // alone is noticed.
    centerVal = CenterRecord{1.0, 2.0, 9};
    DT_SetCenterValues(c.choice);
    EXPECT_EQ(centerVal.rxCenter, c.rx);
    EXPECT_EQ(centerVal.txCenter, c.tx);
    EXPECT_EQ(centerVal.centerBand, c.centerBand);
}

// With modifier 0 both frequencies become 0 but the choice is still recorded, as in choice 2
// giving centerBand 2. With modifier 6 choice 1 is recorded as 0. Choice 0 clears the pair.
// Modifier 1 also has a third pair, 159.67 and 160.5.
INSTANTIATE_TEST_SUITE_P(Model, CentreChoice,
                         ::testing::Values(CentreChoiceCase{4, 1, 148.12, 147.2, 1},
                                           CentreChoiceCase{4, 2, 160.92, 160.0, 2},
                                           CentreChoiceCase{1, 1, 146.98, 147.15, 1},
                                           CentreChoiceCase{5, 2, 159.72, 160.64, 2},
                                           CentreChoiceCase{1, 3, 159.67, 160.5, 3},
                                           CentreChoiceCase{0, 1, 0, 0, 1}, CentreChoiceCase{0, 2, 0, 0, 2},
                                           CentreChoiceCase{3, 0, 0, 0, 0}, CentreChoiceCase{6, 1, 0, 0, 0}));

// rxAfter is kept apart from rx because recognition may clear the frequency as well as classify
// it.
struct CentreRecognitionCase {
    uint8_t modifier;
    double rx;
    uint8_t centerBand;
    double rxAfter;
};

class CentreRecognition : public DataTest, public ::testing::WithParamInterface<CentreRecognitionCase> {};

TEST_P(CentreRecognition, ComparesTheReceiveValueOnly) {
    const CentreRecognitionCase& c = GetParam();
    selectBand(Z273, 2, c.modifier);
    // The transmit value 1.0 belongs to no pair, so a match can come from the receive value alone.
    // The 7 must be replaced in every case, including those where nothing matches.
    centerVal = CenterRecord{c.rx, 1.0, 7};
    DT_GetCenterValues();
    EXPECT_EQ(centerVal.centerBand, c.centerBand);
    EXPECT_EQ(centerVal.rxCenter, c.rxAfter);
}

// An unknown frequency such as 150.0 gets centerBand 0 and is kept, not erased. Modifier 0 is
// different and clears the receive value. Modifier 6 finds no pair even for 146.98, which modifier
// 1 recognises as its first.
INSTANTIATE_TEST_SUITE_P(
    Model, CentreRecognition,
    ::testing::Values(CentreRecognitionCase{5, 159.72, 2, 159.72}, CentreRecognitionCase{5, 150.0, 0, 150.0},
                      CentreRecognitionCase{1, 146.98, 1, 146.98}, CentreRecognitionCase{2, 160.0, 2, 160.0},
                      CentreRecognitionCase{0, 146.98, 0, 0}, CentreRecognitionCase{6, 146.98, 0, 146.98}));

// The cases above look at the receive value alone, so the clearing of the transmit value is
// checked here.
TEST_F(Model, CentreRecognitionWithoutModifierClearsBothFrequencies) {
    selectBand(Z273, 2, 0);
    centerVal = CenterRecord{147.0, 147.0, 1};
    DT_GetCenterValues();
    EXPECT_EQ(centerVal.txCenter, 0);
}

// The reference is in kHz while both IFs are in MHz, so code combining them has to convert one of
// them first.
struct LookupCase {
    uint8_t radio, band, modifier;
    double refKHz, rxIF, txIF;
    uint8_t highInjection, bandCode;
};

class BandLookup : public DataTest, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(BandLookup, ReadsTheRowOfTheRadioType) {
    const LookupCase& c = GetParam();
    selectBand(c.radio, c.band, c.modifier);
    EXPECT_EQ(DT_GetFRefData(), c.refKHz);
    EXPECT_EQ(DT_GetIFData(0), c.rxIF);
    EXPECT_EQ(DT_GetIFData(1), c.txIF);
    // Argument 0 asks for the receive IF. The 7 shows that a value other than 1 gives the transmit
    // IF too, rather than an error or 0.
    EXPECT_EQ(DT_GetIFData(7), c.txIF);
    EXPECT_EQ(DT_GetLocalData(), c.highInjection);
    EXPECT_EQ(DT_GetBandCodeMem(), c.bandCode);
}

// Pair 1/3 has code 0x11 on both radios, yet the reference is 7.5 kHz on the RT 85 and 12.5 kHz on
// the Z-273, and the injection differs. A pair without a row gives zeros, but RT 85 0/0 still
// returns 0x40, the code of the Z-273's 0/0. Code 0x00 is no sign of a missing row, since the
// existing RT 85 row 2/6 has it as well.
INSTANTIATE_TEST_SUITE_P(Model, BandLookup,
                         ::testing::Values(LookupCase{RT85, 1, 3, 7.5, 21.4, 19.2, 1, 0x11},
                                           LookupCase{Z273, 1, 3, 12.5, 21.4, 19.2, 0, 0x11},
                                           LookupCase{Z273, 3, 3, 10, 21.4, 20.48, 1, 0x73},
                                           LookupCase{Z273, 4, 0, 12.5, 47, 19.2, 0, 0x04},
                                           LookupCase{Z273, 0, 0, 5, 10.7, 10.24, 1, 0x40},
                                           LookupCase{RT85, 2, 6, 2.5, 21.4, 19.2, 1, 0x00},
                                           LookupCase{RT85, 3, 5, 15, 21.4, 19.2, 0, 0x4B},
                                           LookupCase{RT85, 0, 0, 0, 0, 0, 0, 0x40},
                                           LookupCase{Z273, 4, 2, 0, 0, 0, 0, 0x00},
                                           LookupCase{Z273, 2, 6, 0, 0, 0, 0, 0x00}));

}  // namespace
