/*
 * Checks what the two overview windows show and which of their cells start a command. The text
 * tests write the global model directly, then ask optionsValueTexts or channelsValueTexts for a
 * list of texts, each with its column, row and width. A shared helper looks up a text by its cell
 * and checks both content and width, while the list's size shows that nothing extra is drawn. The
 * frequency format and the hot spots depend only on their parameters, so those tests need no
 * model.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/data.h"
#include "editors/overview.h"
#include "rules/freshmodel.h"
#include "shell/commands.h"

namespace {

struct FrequencyCase {
    double mhz;
    const char* text;
};

class CentreFrequencyText : public ::testing::TestWithParam<FrequencyCase> {};

TEST_P(CentreFrequencyText, ShortestFormPaddedToSevenCharacters) {
    EXPECT_EQ(centreFrequencyText(GetParam().mhz), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Values, CentreFrequencyText,
                         ::testing::Values(FrequencyCase{146.98, "146.980"}, FrequencyCase{160, "160.000"},
                                           FrequencyCase{0, "0"}, FrequencyCase{50, "50.0000"},
                                           FrequencyCase{147.15, "147.150"},
                                           FrequencyCase{146.9875, "146.9875"},
                                           FrequencyCase{1234.56789, "1234.56789"},
                                           FrequencyCase{159.123456789, "159.123457"}));

// Returns the first text at the cell, or null if there is none. The pointer leads into the given
// vector, so it is valid only as long as that vector.
const ValueText* textAt(const std::vector<ValueText>& texts, int column, int row) {
    for (const ValueText& t : texts)
        if (t.column == column && t.row == row) return &t;
    return nullptr;
}

void expectText(const std::vector<ValueText>& texts, int column, int row, const std::string& text) {
    const ValueText* t = textAt(texts, column, row);
    // A fatal assertion leaves only this helper, not the test that called it, so the remaining
    // cells are still checked. It also guards the accesses below against null.
    ASSERT_NE(t, nullptr) << "no value at column " << column << ", row " << row;
    EXPECT_EQ(t->text, text) << "at column " << column << ", row " << row;
    EXPECT_LE(static_cast<int>(t->text.size()), t->width);
}

using OverviewTexts = FreshModel;

TEST_F(OverviewTexts, OptionsShowHeadingAsStoredAndFunctionNames) {
    std::strcpy(storeHeading.modelNo, "1A2B");
    std::strcpy(storeHeading.serialNo, "12345678");
    std::strcpy(storeHeading.cust1No, "ABC");
    std::strcpy(storeHeading.cust2No, "7654321");
    std::strcpy(storeHeading.day, "5");
    std::strcpy(storeHeading.month, "3");
    std::strcpy(storeHeading.year, "7");
    // The options are stored as codes and shown by name: 7 for the transmit time-out appears as
    // "210 Seconds". The heading above is shown as typed, so day "5" gets no leading zero.
    storeFunc1[bclo] = 2;
    storeFunc1[txTimeOut] = 7;
    storeFunc1[intA] = 4;
    storeFunc1[intB] = 3;
    storeFunc1[scanHoldRx] = 3;
    storeFunc1[scanHoldTx] = 0;
    storeFunc2.priorityMonitor = 1;
    storeFunc2.scanMode = 11;

    const auto texts = optionsValueTexts();
    // The 15 cells checked below are all different, so together with this count they cover the
    // whole list.
    EXPECT_EQ(texts.size(), 15u);
    expectText(texts, 8, 2, "1A2B");
    expectText(texts, 6, 3, "12345678");
    expectText(texts, 10, 4, "ABC");
    expectText(texts, 10, 5, "7654321");
    expectText(texts, 7, 6, "5");
    expectText(texts, 10, 6, "3");
    expectText(texts, 13, 6, "7");
    expectText(texts, 10, 8, "4 chans/1 sec");
    expectText(texts, 12, 9, "SEC CTCSS/Open");
    expectText(texts, 26, 2, "With Alert");
    expectText(texts, 28, 3, "210 Seconds");
    expectText(texts, 27, 4, "12.5 m/secs");
    expectText(texts, 27, 5, "400 m/secs");
    expectText(texts, 34, 6, "Infinite");
    expectText(texts, 34, 7, "0.3 Seconds");
}

struct ChannelsCase {
    uint8_t band;
    uint8_t modifier;
    int centreChoice;
    const char* bandName;
    const char* modifierName;
    const char* rxCentre;
    const char* txCentre;
    // An empty step still needs its entry at column 7, row 10: the list has five texts in each
    // case, and a missing one would fail the lookup.
    const char* step;
};

// Takes only the parameter interface, because FreshModel already brings in the test base class and
// TestWithParam would add it a second time.
class ChannelsTexts : public OverviewTexts, public ::testing::WithParamInterface<ChannelsCase> {};

TEST_P(ChannelsTexts, ShowBandModifierCentreAndStep) {
    const ChannelsCase& c = GetParam();
    freqStorage[0] = c.band;
    freqStorage[1] = c.modifier;
    DT_SetCenterValues(c.centreChoice);
    const auto texts = channelsValueTexts();
    EXPECT_EQ(texts.size(), 5u);
    expectText(texts, 2, 2, c.bandName);
    expectText(texts, 2, 5, c.modifierName);
    expectText(texts, 6, 8, c.rxCentre);
    expectText(texts, 6, 9, c.txCentre);
    expectText(texts, 7, 10, c.step);
}

INSTANTIATE_TEST_SUITE_P(Values, ChannelsTexts,
                         ::testing::Values(ChannelsCase{2, 4, 1, "150 MHz", "MOD D", "148.120", "147.200",
                                                        "2.5 kHz"},
                                           // no centre shows single zeros
                                           ChannelsCase{0, 0, 0, "50 MHz", "No Mod", "0", "0", "5 kHz"},
                                           // a pair without a band row has no step
                                           ChannelsCase{4, 3, 0, "800 MHz", "MOD C", "0", "0", ""}));

// Uses values too long for their place: a four-digit year, and a modifier code of 200. The day is
// checked as well, to show that it stays as stored beside the long year.
TEST_F(OverviewTexts, TextsAreCutToTheirWidth) {
    std::strcpy(storeHeading.year, "2024");
    freqStorage[1] = 200;
    for (const ValueText& t : optionsValueTexts()) EXPECT_LE(static_cast<int>(t.text.size()), t.width);
    expectText(optionsValueTexts(), 7, 6, storeHeading.day);
    // The expected text is built from the function's own answer for code 200, cut to the eight
    // columns the modifier has. A shorter name would pass through substr unchanged.
    const std::string name = DT_GetFunctionName(10, 200);
    expectText(channelsValueTexts(), 2, 5, name.substr(0, 8));
}

struct HotSpotCase {
    Overview window;
    // Row comes before column here, the reverse of expectText.
    int row;
    int column;
    // Zero means that the cell starts no command.
    int command;
};

class OverviewHotSpots : public ::testing::TestWithParam<HotSpotCase> {};

TEST_P(OverviewHotSpots, HeadingWordsGiveTheirCommands) {
    EXPECT_EQ(overviewHotSpot(GetParam().window, GetParam().row, GetParam().column), GetParam().command);
}

// Most cells sit on or just past the edge of a heading word. On row 1 of the options window,
// columns 2 to 8 open the heading input, so 2 and 8 must give the command and 1 and 9 must give 0.
// Cells on the value rows, such as row 2, column 2, give 0 too.
INSTANTIATE_TEST_SUITE_P(
    Cells, OverviewHotSpots,
    ::testing::Values(
        HotSpotCase{Overview::Options, 1, 1, 0}, HotSpotCase{Overview::Options, 1, 2, cmHeadingInput},
        HotSpotCase{Overview::Options, 1, 8, cmHeadingInput}, HotSpotCase{Overview::Options, 1, 9, 0},
        HotSpotCase{Overview::Options, 1, 21, cmFunctionCodes1},
        HotSpotCase{Overview::Options, 1, 29, cmFunctionCodes1}, HotSpotCase{Overview::Options, 1, 30, 0},
        HotSpotCase{Overview::Options, 7, 2, cmFunctionCodes2},
        HotSpotCase{Overview::Options, 7, 7, cmFunctionCodes2}, HotSpotCase{Overview::Options, 7, 8, 0},
        HotSpotCase{Overview::Options, 2, 2, 0}, HotSpotCase{Overview::Options, 4, 5, 0},
        HotSpotCase{Overview::Channels, 1, 2, cmBand}, HotSpotCase{Overview::Channels, 1, 6, cmBand},
        HotSpotCase{Overview::Channels, 1, 7, 0}, HotSpotCase{Overview::Channels, 1, 21, 0},
        HotSpotCase{Overview::Channels, 4, 2, cmModifierCodes},
        HotSpotCase{Overview::Channels, 4, 10, cmModifierCodes},
        HotSpotCase{Overview::Channels, 7, 2, cmCentreFrequency},
        HotSpotCase{Overview::Channels, 7, 10, cmCentreFrequency}, HotSpotCase{Overview::Channels, 7, 11, 0},
        HotSpotCase{Overview::Channels, 8, 2, 0}));

}  // namespace
