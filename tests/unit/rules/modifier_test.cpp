/*
 * Tests the rules behind the band, modifier and centre frequency choices of two radio types. The
 * choice lists translate between button positions, which count from 0 without gaps, and stored
 * numbers, which can skip values; kNoButton stands for a number that has no button. Most tests
 * pass type, band and modifier as arguments, but the step test and the reset test work on globals
 * such as currentEprom and freqStorage, where element 0 is the band and element 1 the modifier.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "data/data.h"
#include "rules/modrules.h"

namespace {

std::vector<int> numbersOf(const std::vector<ModifierChoice>& choices) {
    std::vector<int> numbers;
    for (const ModifierChoice& c : choices) numbers.push_back(c.number);
    return numbers;
}

// The numbers are listed in button order, so an element's position is its button.
struct ListCase {
    uint8_t radioType;
    uint8_t band;
    std::vector<int> numbers;
};

class ModifierLists : public ::testing::TestWithParam<ListCase> {};

TEST_P(ModifierLists, ButtonsStandForTheirNumbersBothWays) {
    const auto choices = modifierChoices(GetParam().radioType, GetParam().band);
    // A fatal check, because the loop below uses the button as an index into the expected numbers
    // and a longer choice list would run past their end.
    ASSERT_EQ(numbersOf(choices), GetParam().numbers);
    for (std::size_t button = 0; button < choices.size(); ++button) {
        // 99 is the stored modifier handed in as a fallback. It is in none of the lists, so it
        // would show up if a button were not recognised.
        const uint8_t number = chosenModifier(choices, static_cast<int>(button), 99);
        EXPECT_EQ(number, GetParam().numbers[button]);
        EXPECT_EQ(modifierButtonOf(choices, number), static_cast<int>(button));
    }
}

// The RT85 lists show why a button cannot be stored as it is: on band 2, button 2 stands for
// modifier 4 and button 4 for modifier 6. Bands 0 and 4 have no list for that type, and the loop
// then runs zero times.
INSTANTIATE_TEST_SUITE_P(
    ByTypeAndBand, ModifierLists,
    ::testing::Values(ListCase{Z273, 0, {0, 1, 2, 3, 4, 5}}, ListCase{Z273, 2, {0, 1, 2, 3, 4, 5}},
                      ListCase{Z273, 3, {0, 1, 2, 3, 4, 5}}, ListCase{Z273, 4, {0, 1}},
                      ListCase{RT85, 1, {0, 1, 2, 3, 4}}, ListCase{RT85, 2, {0, 1, 4, 5, 6}},
                      ListCase{RT85, 3, {0, 1, 4, 5}}, ListCase{RT85, 0, {}}, ListCase{RT85, 4, {}}));

TEST(ModifierChoices, TextsNameTheLetterWithTheRangeAndStepOfItsRow) {
    // Names are padded to a common width so that the ranges start in one column. Range and step
    // come from the row of that type, band and modifier: on RT85 band 2, modifier 1 reaches 175
    // MHz while its neighbours stop at 174.
    EXPECT_EQ(modifierTexts(RT85, 2, modifierChoices(RT85, 2)),
              (std::vector<std::string>{
                  "~N~O Modifier        136-174 MHz  5 kHz", "Modifier Code - ~A~  136-175 MHz  5 kHz",
                  "Modifier Code - ~D~  136-174 MHz  6.25 kHz", "Modifier Code - ~E~  136-174 MHz  7.5 kHz",
                  "Modifier Code - ~F~  136-174 MHz  2.5 kHz"}));
    EXPECT_EQ(modifierTexts(Z273, 4, modifierChoices(Z273, 4)),
              (std::vector<std::string>{"~N~O Modifier        806-866 MHz  12.5 kHz",
                                        "Modifier Code - ~A~  806-866 MHz  12.5 kHz"}));
}

TEST(ModifierChoices, AChoiceWithoutARowShowsItsNameOnly) {
    // Modifier 9 has no row in the band table, so there is no range or step to add.
    const std::vector<ModifierChoice> unknown{{"Modifier Code - ~Z~", 9}};
    EXPECT_EQ(modifierTexts(Z273, 2, unknown), (std::vector<std::string>{"Modifier Code - ~Z~"}));
}

struct StepCase {
    uint8_t radioType;
    uint8_t band;
    uint8_t modifier;
    std::string step;
};

TEST(ChannelRaster, CurrentPlanGivesTheStepOfItsRow) {
    const StepCase cases[] = {
        {Z273, 2, 2, "12.5 kHz"}, {Z273, 0, 4, "2.5 kHz"}, {RT85, 1, 2, "6.25 kHz"},
        {RT85, 3, 5, "15 kHz"},   {RT85, 0, 0, ""},  // no row: nothing to say
    };
    for (const StepCase& c : cases) {
        // currentStepText() takes no arguments and reads the plan from these three globals, so
        // they must be set before the call.
        currentEprom = c.radioType;
        freqStorage[0] = c.band;
        freqStorage[1] = c.modifier;
        EXPECT_EQ(currentStepText(), c.step) << int(c.band) << "/" << int(c.modifier);
    }
    // Puts the plan back to Z273, band 0, modifier 0. The last check passes its row directly and
    // does not depend on that plan.
    currentEprom = Z273;
    freqStorage[0] = freqStorage[1] = 0;
    EXPECT_EQ(stepText(frequencyBand[2]), "12.5 kHz");
}

TEST(ModifierChoices, Rt85BandTwoMarksEAndStoresSixForF) {
    const auto choices = modifierChoices(RT85, 2);
    const int marked = modifierButtonOf(choices, 5);
    // Stops here if the button is wrong, since the next line uses it as an index.
    ASSERT_EQ(marked, 3);
    EXPECT_STREQ(choices[marked].text, "Modifier Code - ~E~");
    // The fifth button stores 6 although the stored modifier passed in is 5, so the result comes
    // from the list and not from the fallback.
    EXPECT_EQ(chosenModifier(choices, 4, 5), 6);
}

// Modifier 6 exists on RT85 band 2 but not on band 3. With no button marked and none chosen, the
// stored number survives unchanged.
TEST(ModifierChoices, NumberWithoutButtonMarksNoneAndIsKept) {
    const auto choices = modifierChoices(RT85, 3);
    EXPECT_EQ(modifierButtonOf(choices, 6), kNoButton);
    EXPECT_EQ(chosenModifier(choices, kNoButton, 6), 6);
}

// An empty list differs from a list without a chosen button: here the stored 3 is dropped and 0 is
// returned.
TEST(ModifierChoices, BandWithoutListStoresNoModifier) {
    EXPECT_EQ(chosenModifier(modifierChoices(RT85, 0), kNoButton, 3), 0);
}

// button is the expected position, or kNoButton where the type does not offer the band.
struct BandCase {
    uint8_t radioType;
    uint8_t band;
    int button;
};

class BandButtons : public ::testing::TestWithParam<BandCase> {};

TEST_P(BandButtons, BandNumberAndButtonCorrespond) {
    const BandCase& c = GetParam();
    EXPECT_EQ(bandButtonOf(c.radioType, c.band), c.button);
    // Without a button there is nothing to translate back. 77 is the fallback for an unknown
    // button and differs from the bands tested.
    if (c.button != kNoButton) {
        EXPECT_EQ(chosenBand(c.radioType, c.button, 77), c.band);
    }
}

// The RT85 list starts at band 1, so its button is the band number less one: band 3 is button 2.
// On Z273 the two are equal.
INSTANTIATE_TEST_SUITE_P(ByType, BandButtons,
                         ::testing::Values(BandCase{Z273, 0, 0}, BandCase{Z273, 2, 2}, BandCase{Z273, 4, 4},
                                           BandCase{Z273, 5, kNoButton}, BandCase{RT85, 0, kNoButton},
                                           BandCase{RT85, 1, 0}, BandCase{RT85, 3, 2},
                                           BandCase{RT85, 4, kNoButton}));

TEST(BandChoices, ListsByRadioType) {
    EXPECT_EQ(bandChoices(Z273).size(), 5u);
    EXPECT_EQ(bandChoices(Z273)[0], "Band Code ~0~  (25 - 55 MHz)");
    EXPECT_EQ(bandChoices(RT85).size(), 3u);
    EXPECT_EQ(bandChoices(RT85)[0], "Band Code ~1~  (60 - 90 MHz)");
}

TEST(BandChoices, EachBandIsNamedWithItsRange) {
    EXPECT_EQ(bandChoices(Z273),
              (std::vector<std::string>{"Band Code ~0~  (25 - 55 MHz)", "Band Code ~1~  (60 - 90 MHz)",
                                        "Band Code ~2~  (136 - 174 MHz)", "Band Code ~3~  (403 - 520 MHz)",
                                        "Band Code ~4~  (806 - 866 MHz)"}));
    EXPECT_EQ(bandChoices(RT85),
              (std::vector<std::string>{"Band Code ~1~  (60 - 90 MHz)", "Band Code ~2~  (136 - 174 MHz)",
                                        "Band Code ~3~  (403 - 520 MHz)"}));
}

TEST(BandChoices, NoButtonKeepsTheStoredBand) {
    EXPECT_EQ(chosenBand(RT85, kNoButton, 0), 0);
    // Button 7 is past the five Z273 bands and is treated like no button, so stored band 3 is
    // kept.
    EXPECT_EQ(chosenBand(Z273, 7, 3), 3);
}

// For Z273, choosing the number already stored is no change and keeps the data; for RT85 it resets
// as well.
TEST(BandAndModifierChoices, OnlyTheRt85ResetsOnTheSameNumber) {
    struct ResetCase {
        uint8_t radioType;
        uint8_t chosen;
        uint8_t stored;
        bool resets;
    };
    const ResetCase cases[] = {
        {Z273, 2, 2, false}, {Z273, 0, 2, true}, {Z273, 3, 2, true},
        {RT85, 2, 2, true},  {RT85, 0, 0, true}, {RT85, 1, 3, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(choiceResets(c.radioType, c.chosen, c.stored), c.resets)
            << int(c.radioType) << ": " << int(c.chosen) << " over " << int(c.stored);
}

struct AccessCase {
    uint8_t radioType;
    uint8_t band;
    uint8_t modifier;
    CentreAccess access;
};

class CentreAccessRule : public ::testing::TestWithParam<AccessCase> {};

TEST_P(CentreAccessRule, ByTypeBandAndModifier) {
    const AccessCase& c = GetParam();
    EXPECT_EQ(centreAccess(c.radioType, c.band, c.modifier), c.access);
    // This call is given no radio type. Neither RT85 case uses band 2, the band of the two open
    // cases.
    EXPECT_EQ(centreFrequencyAllowed(c.band, c.modifier),
              c.radioType == Z273 && c.access == CentreAccess::Open);
}

// Band 2 alone is not enough: modifier 0 is refused there, while 1 and 5 are open. For RT85 the
// answer names the radio type as the reason, not the band or modifier.
INSTANTIATE_TEST_SUITE_P(Cases, CentreAccessRule,
                         ::testing::Values(AccessCase{Z273, 2, 1, CentreAccess::Open},
                                           AccessCase{Z273, 2, 5, CentreAccess::Open},
                                           AccessCase{Z273, 2, 0, CentreAccess::WrongBandOrModifier},
                                           AccessCase{Z273, 3, 1, CentreAccess::WrongBandOrModifier},
                                           AccessCase{Z273, 0, 0, CentreAccess::WrongBandOrModifier},
                                           AccessCase{RT85, 1, 0, CentreAccess::NotForThisEprom},
                                           AccessCase{RT85, 3, 5, CentreAccess::NotForThisEprom}));

struct CentreTextCase {
    uint8_t modifier;
    const char* aBand;
    const char* bBand;
};

class CentreTexts : public ::testing::TestWithParam<CentreTextCase> {};

TEST_P(CentreTexts, ShowThePairsOfTheModifier) {
    const auto texts = centreChoiceTexts(GetParam().modifier);
    // Fatal, because the three texts are then read by index.
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], "~N~o BAND");
    EXPECT_EQ(texts[1], GetParam().aBand);
    EXPECT_EQ(texts[2], GetParam().bBand);
}

// Modifiers 2 and 3 share one set of pairs, and so do 5, 6 and 0. The lookup thus gives texts for
// modifier 0 too, although centre frequencies are not open with it; access has to be checked
// separately.
INSTANTIATE_TEST_SUITE_P(ByModifier, CentreTexts,
                         ::testing::Values(CentreTextCase{1, "~A~ BAND   RX 146.980MHz    TX 147.150MHz",
                                                          "~B~ BAND   RX 159.670MHz    TX 160.500MHz"},
                                           CentreTextCase{2, "~A~ BAND   RX 147.000MHz    TX 147.000MHz",
                                                          "~B~ BAND   RX 160.000MHz    TX 160.000MHz"},
                                           CentreTextCase{3, "~A~ BAND   RX 147.000MHz    TX 147.000MHz",
                                                          "~B~ BAND   RX 160.000MHz    TX 160.000MHz"},
                                           CentreTextCase{4, "~A~ BAND   RX 148.120MHz    TX 147.200MHz",
                                                          "~B~ BAND   RX 160.920MHz    TX 160.000MHz"},
                                           CentreTextCase{5, "~A~ BAND   RX 146.920MHz    TX 147.840MHz",
                                                          "~B~ BAND   RX 159.720MHz    TX 160.640MHz"},
                                           CentreTextCase{6, "~A~ BAND   RX 146.920MHz    TX 147.840MHz",
                                                          "~B~ BAND   RX 159.720MHz    TX 160.640MHz"},
                                           CentreTextCase{0, "~A~ BAND   RX 146.920MHz    TX 147.840MHz",
                                                          "~B~ BAND   RX 159.720MHz    TX 160.640MHz"}));

TEST(BandReset, LeavesDefaultsAndTheNewPair) {
    // Starts from known defaults, then makes the model differ from them in channels, scan lists,
    // stored functions, centre values and file name, so that a part left out of the reset is
    // noticed.
    DT_InitAllData();
    channelData[5] = {146.98, 147.15, 67.0, 23.0};
    scanArrayA[0] = 5;
    scanArrayB[3] = 5;
    storeFunc1[txTimeOut] = 7;
    freqStorage[0] = 2;
    freqStorage[1] = 1;
    DT_SetCenterValues(1);
    currentFileName = "/tmp/radio.dat";
    // Set before the call to show that the reset does not clear the flag: the model still counts
    // as changed afterwards.
    DataChanged = 1;

    resetForBandAndModifier(3, 4);

    for (const ChannelRecord& c : channelData) {
        EXPECT_EQ(c.rxFreq, 0);
        EXPECT_EQ(c.txFreq, 0);
        EXPECT_EQ(c.rxAux, 0);
        EXPECT_EQ(c.txAux, 0);
    }
    for (int slot = 0; slot < kScanSlots; ++slot) {
        // An unused slot holds SCAN_EMPTY and not 0, because 0 is a valid channel number.
        EXPECT_EQ(scanArrayA[slot], SCAN_EMPTY);
        EXPECT_EQ(scanArrayB[slot], SCAN_EMPTY);
    }
    EXPECT_EQ(storeFunc1[txTimeOut], 0);
    // The new pair must outlast the reset of the other data; storing it before the defaults would
    // lose it if those also cover freqStorage.
    EXPECT_EQ(freqStorage[0], 3);
    EXPECT_EQ(freqStorage[1], 4);
    EXPECT_EQ(centerVal.centerBand, 0);
    EXPECT_EQ(centerVal.rxCenter, 0);
    EXPECT_EQ(centerVal.txCenter, 0);
    EXPECT_TRUE(currentFileName.empty());
    EXPECT_EQ(DataChanged, 1);
}

}  // namespace
