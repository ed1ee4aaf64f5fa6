/*
 * Tests the rules for showing and editing the two scan lists, whose entries hold a channel number
 * or SCAN_EMPTY. scanRulesFor() turns list and radio type into the limits that decide which
 * entries open and where stepping ends. applyScanText() then changes one entry from typed text,
 * checking it against the global channelData and raising DataChanged when it stores or deletes. It
 * is given no rules, so the caller has to check access first.
 */
#include "rules/scanrules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "rules/freshmodel.h"

namespace {

class ScanRules : public FreshModel {
protected:
    void SetUp() override {
        FreshModel::SetUp();
        // With channel 7 below, these are the programmed channels; a test that needs another one
        // has to add it.
        for (int ch : {3, 5, 9}) channelData[ch].rxFreq = 146.98;
        channelData[7].txFreq = 147.15;  // transmit only still counts as programmed
        // This also fills the extra byte with SCAN_EMPTY, so a test that wants a used value there
        // must write it itself.
        std::fill(std::begin(list), std::end(list), SCAN_EMPTY);
    }

    // One byte more than the list: a used value behind the end catches reads past it.
    uint8_t list[kScanSlots + 1];
};

// The index counts from 0 and the shown number from 1. The gap shrinks as the number grows, which
// keeps the channels in one column.
TEST_F(ScanRules, RowShowsEntryNumberAndChannelUnderChn) {
    struct RowCase {
        int index;
        uint8_t entry;
        const char* text;
    };
    const RowCase cases[] = {{0, 5, "1        5"},    {8, 12, "9        12"}, {9, 7, "10       7"},
                             {10, 79, "11       79"}, {63, 0, "64       0"},  {0, SCAN_EMPTY, "1         "}};
    for (const auto& c : cases) EXPECT_EQ(scanRowText(c.index, c.entry), c.text) << c.index;
}

TEST_F(ScanRules, RowsNineToElevenAlignTheirChannels) {
    // The search skips the row number at position 0. Channel 4 is used because that digit does not
    // occur in the numbers 9, 10 and 11.
    const std::size_t column = scanRowText(8, 4).find('4', 1);
    EXPECT_EQ(scanRowText(9, 4).rfind('4'), column);
    EXPECT_EQ(scanRowText(10, 4).rfind('4'), column);
}

TEST_F(ScanRules, BuildRowsCoversTheWholeList) {
    list[0] = 5;
    list[1] = 79;
    char rows[kScanSlots][kScanRowSize];
    buildScanRows(list, rows);
    EXPECT_STREQ(rows[0], "1        5");
    EXPECT_STREQ(rows[1], "2        79");
    EXPECT_STREQ(rows[2], "3         ");
    EXPECT_STREQ(rows[63], "64        ");
}

TEST_F(ScanRules, EntryTextIsTheChannelOrNothing) {
    EXPECT_EQ(scanEntryText(SCAN_EMPTY), "");
    EXPECT_EQ(scanEntryText(0), "0");
    EXPECT_EQ(scanEntryText(42), "42");
}

TEST_F(ScanRules, RulesByListAndRadioType) {
    struct RuleCase {
        ScanListId list;
        uint8_t radio;
        int lastEditable;
        bool fillInOrder;
        bool inert;
    };
    // lastEditable is an index, so 30 means 31 entries and -1 means none, which makes the list
    // inert.
    const RuleCase cases[] = {{ScanListId::A, Z273, 63, true, false},
                              {ScanListId::B, Z273, 63, true, false},
                              {ScanListId::A, RT85, 30, false, false},
                              {ScanListId::B, RT85, -1, true, true}};
    for (const auto& c : cases) {
        const ScanListRules rules = scanRulesFor(c.list, c.radio);
        EXPECT_EQ(rules.lastEditable, c.lastEditable);
        EXPECT_EQ(rules.fillInOrder, c.fillInOrder);
        EXPECT_EQ(scanListInert(rules), c.inert);
    }
}

TEST_F(ScanRules, OnlyEditableEntriesOpen) {
    const ScanListRules z273 = scanRulesFor(ScanListId::A, Z273);
    const ScanListRules rt85 = scanRulesFor(ScanListId::A, RT85);
    const ScanListRules inert = scanRulesFor(ScanListId::B, RT85);
    EXPECT_TRUE(scanEntryOpens(z273, 0));
    EXPECT_TRUE(scanEntryOpens(z273, 63));
    EXPECT_TRUE(scanEntryOpens(rt85, 30));
    EXPECT_FALSE(scanEntryOpens(rt85, 31));
    EXPECT_FALSE(scanEntryOpens(rt85, 63));
    EXPECT_FALSE(scanEntryOpens(inert, 0));
}

// With fillInOrder, an entry needs a used one directly before it; the first has none before it and
// is open. RT85 list A has no such order, so entry 20 is accessible behind empty ones.
TEST_F(ScanRules, AnEntryOpensOnlyAfterAUsedOne) {
    const ScanListRules z273 = scanRulesFor(ScanListId::A, Z273);
    EXPECT_TRUE(scanEntryAccessible(z273, list, 0));
    EXPECT_FALSE(scanEntryAccessible(z273, list, 1));
    list[0] = 5;
    EXPECT_TRUE(scanEntryAccessible(z273, list, 1));
    EXPECT_FALSE(scanEntryAccessible(z273, list, 2));
    EXPECT_TRUE(scanEntryAccessible(scanRulesFor(ScanListId::A, RT85), list, 20));
}

TEST_F(ScanRules, NextAndPreviousStopAtTheEnds) {
    const ScanListRules z273 = scanRulesFor(ScanListId::A, Z273);
    const ScanListRules rt85 = scanRulesFor(ScanListId::A, RT85);
    EXPECT_EQ(nextScanEntry(z273, 0), 1);
    EXPECT_EQ(nextScanEntry(z273, 62), 63);
    // -1 says there is no further entry. For RT85 the end is its last editable entry, 30, although
    // the array goes on.
    EXPECT_EQ(nextScanEntry(z273, 63), -1);
    EXPECT_EQ(nextScanEntry(rt85, 29), 30);
    EXPECT_EQ(nextScanEntry(rt85, 30), -1);
    EXPECT_EQ(previousScanEntry(1), 0);
    EXPECT_EQ(previousScanEntry(63), 62);
    EXPECT_EQ(previousScanEntry(0), -1);
}

TEST_F(ScanRules, TypedTextFillsChangesOrIsRefused) {
    struct EditCase {
        uint8_t before;
        const char* text;
        ScanEditResult result;
        uint8_t after;
    };
    // Text is compared by its number, so "05" over 5 is no change. 6 is a valid but unprogrammed
    // channel and 80 is past the last channel; both get the same refusal and leave the entry
    // alone.
    const EditCase cases[] = {
        {SCAN_EMPTY, "5", ScanEditResult::Stored, 5},
        {5, "9", ScanEditResult::Stored, 9},
        {5, "7", ScanEditResult::Stored, 7},
        {5, "5", ScanEditResult::Unchanged, 5},
        {5, "05", ScanEditResult::Unchanged, 5},
        {SCAN_EMPTY, "6", ScanEditResult::NotProgrammed, SCAN_EMPTY},
        {5, "80", ScanEditResult::NotProgrammed, 5},
        {5, "99", ScanEditResult::NotProgrammed, 5},
        {5, "x", ScanEditResult::NotProgrammed, 5},  // reads as channel 0, not programmed
    };
    for (const auto& c : cases) {
        list[0] = c.before;
        // Lowered for each case, because an earlier Stored case leaves the flag at 1.
        DataChanged = 0;
        EXPECT_EQ(applyScanText(list, 0, c.text), c.result) << c.text;
        EXPECT_EQ(list[0], c.after) << c.text;
        const bool changed = c.result == ScanEditResult::Stored;
        EXPECT_EQ(DataChanged, changed ? 1 : 0) << c.text;
    }
}

TEST_F(ScanRules, LetterReadsAsChannelZero) {
    // Once channel 0 is programmed, the text refused in the table above is stored as a real entry
    // 0.
    channelData[0].rxFreq = 150.0;
    EXPECT_EQ(applyScanText(list, 0, "x"), ScanEditResult::Stored);
    EXPECT_EQ(list[0], 0);
}

// Emptying an entry that has a used one behind it would leave a gap, so it is refused. Once entry
// 1 is gone, entry 0 is the last and can be emptied too.
TEST_F(ScanRules, OnlyTheLastUsedEntryCanBeEmptied) {
    list[0] = 3;
    list[1] = 5;
    for (const char* empty : {"", " "}) {
        DataChanged = 0;
        EXPECT_EQ(applyScanText(list, 0, empty), ScanEditResult::CannotDelete);
        EXPECT_EQ(list[0], 3);
        EXPECT_EQ(DataChanged, 0);
    }
    EXPECT_EQ(applyScanText(list, 1, ""), ScanEditResult::Deleted);
    EXPECT_EQ(list[1], SCAN_EMPTY);
    EXPECT_EQ(DataChanged, 1);
    EXPECT_EQ(applyScanText(list, 0, " "), ScanEditResult::Deleted);
    EXPECT_EQ(list[0], SCAN_EMPTY);
}

TEST_F(ScanRules, TheSixtyFourthEntryCanBeEmptiedWithoutLookingPastTheList) {
    // The byte behind the list is filled as well: if the check for a following entry looked at it,
    // the last entry would seem to have a successor and could not be deleted.
    std::fill(std::begin(list), std::end(list), uint8_t{9});
    EXPECT_EQ(applyScanText(list, 62, ""), ScanEditResult::CannotDelete);
    EXPECT_EQ(applyScanText(list, 63, ""), ScanEditResult::Deleted);
    EXPECT_EQ(list[63], SCAN_EMPTY);
    EXPECT_EQ(list[kScanSlots], 9);
    // Now possible, because entry 63 has just been emptied.
    EXPECT_EQ(applyScanText(list, 62, ""), ScanEditResult::Deleted);
}

// An RT 85 image carries 32 entries of list A, of which the first 31 can be edited: the 32nd
// stays as it came, and entry 31 keeps its place in front of it.
TEST_F(ScanRules, Rt85KeepsTheThirtySecondEntryThatCannotBeOpened) {
    const ScanListRules rt85 = scanRulesFor(ScanListId::A, RT85);
    list[30] = 3;
    list[31] = 5;
    EXPECT_FALSE(scanEntryOpens(rt85, 31));
    EXPECT_EQ(nextScanEntry(rt85, 30), -1);
    // The refusal comes from the used entry 31 alone. Changing entry 30 is still allowed, since
    // that leaves no gap.
    EXPECT_EQ(applyScanText(list, 30, ""), ScanEditResult::CannotDelete);
    EXPECT_EQ(applyScanText(list, 30, "9"), ScanEditResult::Stored);
    EXPECT_EQ(list[30], 9);
    EXPECT_EQ(list[31], 5);
}

TEST_F(ScanRules, RefusalsHaveTheirMessages) {
    EXPECT_STREQ(scanEditMessage(ScanEditResult::NotProgrammed), "Incorrect Program Channel");
    EXPECT_STREQ(scanEditMessage(ScanEditResult::CannotDelete), "Cannot Delete This Scan Channel");
    // A null message means there is nothing to report, so a caller has to test for it before
    // showing the text.
    for (auto ok : {ScanEditResult::Deleted, ScanEditResult::Stored, ScanEditResult::Unchanged})
        EXPECT_EQ(scanEditMessage(ok), nullptr);
    EXPECT_STREQ(kScanAccessMessage, "ERROR: Unable to access this item");
}

}  // namespace
