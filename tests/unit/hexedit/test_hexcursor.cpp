/*
 * Tests the cursor moves, digit entry and texts of the hex editor, whose image is split into pages
 * of 16 rows by 16 columns. hexStartEdit copies the image into the edit state, the cursor
 * functions choose a cell there, and typed digits or a parsed dialog entry then change the copy.
 * Offsets and cells convert both ways, which lets the tests state a position in either form.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "hexedit/hexcursor.h"

// Found by argument lookup, so it lives beside HexCell rather than in the unnamed namespace.
static std::ostream& operator<<(std::ostream& out, HexCell cell) {
    // The casts print numbers even where a field has a character-sized type.
    return out << "page " << int(cell.page) << " row " << int(cell.row) << " col " << int(cell.col);
}

namespace {

struct MoveCase {
    HexCell from;
    HexMove move;
    HexCell to;
};

// Right and Left run on across rows and pages, Up and Down do the same within one column, and Home
// and End stay on their page. {3, 0, 5} goes Up to {2, 15, 5}. PageUp and PageDown keep row and
// column. A move that would leave the image gives back the same cell instead of wrapping round.
const MoveCase moveCases[] = {
    {{0, 0, 0}, HexMove::Right, {0, 0, 1}},     {{0, 0, 15}, HexMove::Right, {0, 1, 0}},
    {{0, 15, 15}, HexMove::Right, {1, 0, 0}},   {{6, 15, 15}, HexMove::Right, {7, 0, 0}},
    {{7, 15, 15}, HexMove::Right, {7, 15, 15}}, {{0, 0, 1}, HexMove::Left, {0, 0, 0}},
    {{0, 1, 0}, HexMove::Left, {0, 0, 15}},     {{1, 0, 0}, HexMove::Left, {0, 15, 15}},
    {{0, 0, 0}, HexMove::Left, {0, 0, 0}},      {{0, 5, 5}, HexMove::Up, {0, 4, 5}},
    {{3, 0, 5}, HexMove::Up, {2, 15, 5}},       {{0, 0, 5}, HexMove::Up, {0, 0, 5}},
    {{0, 4, 5}, HexMove::Down, {0, 5, 5}},      {{2, 15, 5}, HexMove::Down, {3, 0, 5}},
    {{7, 15, 5}, HexMove::Down, {7, 15, 5}},    {{4, 9, 7}, HexMove::Home, {4, 0, 0}},
    {{4, 0, 0}, HexMove::Home, {4, 0, 0}},      {{4, 9, 7}, HexMove::End, {4, 15, 15}},
    {{7, 15, 15}, HexMove::End, {7, 15, 15}},   {{3, 9, 7}, HexMove::PageDown, {4, 9, 7}},
    {{7, 9, 7}, HexMove::PageDown, {7, 9, 7}},  {{3, 9, 7}, HexMove::PageUp, {2, 9, 7}},
    {{0, 9, 7}, HexMove::PageUp, {0, 9, 7}},
};

TEST(HexCursor, MovesAcrossRowsAndPages) {
    for (const MoveCase& c : moveCases) {
        SCOPED_TRACE(testing::Message() << "from " << c.from << " move " << int(c.move));
        EXPECT_EQ(hexMoveCell(c.from, c.move), c.to);
    }
}

TEST(HexCursor, OffsetAndCellAgree) {
    // Goes through every offset, so each one has its own cell within the limits. The ASSERT checks
    // stop at the first bad offset instead of reporting all that follow.
    for (int offset = 0; offset < kImageSize; ++offset) {
        const HexCell cell = hexCellAt(static_cast<uint16_t>(offset));
        ASSERT_LT(cell.page, kHexPages);
        ASSERT_LT(cell.row, kHexRows);
        ASSERT_LT(cell.col, kHexCols);
        ASSERT_EQ(hexOffset(cell), offset);
    }
    EXPECT_EQ(hexOffset(HexCell{5, 2, 3}), 5 * 256 + 2 * 16 + 3);
}

// Each cell is four positions wide, so x 3 is still column 0, x 4 is column 1 and x 33 is column
// 8. The y is the row, and the page is passed through from the first argument.
TEST(HexCursor, CellUnderPoint) {
    struct Case {
        int x, y;
        HexCell cell;
    } cases[] = {
        {0, 0, {2, 0, 0}}, {3, 2, {2, 2, 0}}, {4, 15, {2, 15, 1}}, {62, 7, {2, 7, 15}}, {33, 9, {2, 9, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "x " << c.x << " y " << c.y);
        EXPECT_EQ(hexCellUnder(2, c.x, c.y), c.cell);
    }
}

class HexDigitEntry : public testing::Test {
protected:
    void SetUp() override {
        // Neighbouring bytes differ, so a write or cursor that is one cell off shows up. The first
        // values are 0x03 and 0x0A.
        for (int i = 0; i < kImageSize; ++i) source[i] = static_cast<uint8_t>(i * 7 + 3);
        hexStartEdit(state, source.data());
    }
    // A refused digit ends only this helper, not the test that called it.
    void type(const std::string& digits) {
        for (char c : digits) ASSERT_TRUE(hexTypeDigit(state, c)) << c;
    }
    // Every byte but the listed ones is as it was.
    void expectOnlyChanged(std::initializer_list<std::pair<int, uint8_t>> changes) {
        // Starts from the source, so the list must name every byte changed since hexStartEdit, not
        // just those of the latest step.
        std::array<uint8_t, kImageSize> expected = source;
        for (const auto& change : changes) expected[change.first] = change.second;
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), state.BufferFF));
    }
    std::array<uint8_t, kImageSize> source{};
    HexEditState state{};
};

TEST_F(HexDigitEntry, StartsOnACopyAtTheFirstCell) {
    EXPECT_EQ(hexCursor(state), (HexCell{0, 0, 0}));
    EXPECT_EQ(state.DigitCount, 0);
    type("99");
    // The source still holds its 3: typing reaches the copy only, and the caller's image stays as
    // it was.
    EXPECT_EQ(source[0], 3);
    EXPECT_EQ(state.BufferFF[0], 0x99);
}

// Offset 0x00F is the last column of row 0, so the second digit completes the byte and carries the
// cursor to row 1.
TEST_F(HexDigitEntry, TwoDigitsReplaceTheByteAndMoveToTheNextRow) {
    hexPlaceCursor(state, hexCellAt(0x00F));
    type("41");
    expectOnlyChanged({{0x00F, 0x41}});
    EXPECT_EQ(hexCursor(state), (HexCell{0, 1, 0}));
    EXPECT_EQ(state.DigitCount, 0);
}

// The byte at 0x123 is 0xF8. Typing c moves the 8 up and puts the new digit below it, which gives
// 0x8C. The cursor waits on the cell, with DigitCount at 1, for the second digit.
TEST_F(HexDigitEntry, OneDigitShiftsTheOldSecondDigitUp) {
    hexPlaceCursor(state, hexCellAt(0x123));
    const uint8_t before = state.BufferFF[0x123];
    type("c");
    const uint8_t expected = static_cast<uint8_t>((before & 0x0F) << 4 | 0x0C);
    expectOnlyChanged({{0x123, expected}});
    EXPECT_EQ(hexCursor(state), hexCellAt(0x123));
    EXPECT_EQ(state.DigitCount, 1);
}

// Eight digits fill four bytes, from 0x0FE over the page border to 0x101, in upper or lower case.
TEST_F(HexDigitEntry, RunsOnAcrossRowsAndPages) {
    hexPlaceCursor(state, HexCell{0, 15, 14});
    type("123456aB");
    expectOnlyChanged({{0x0FE, 0x12}, {0x0FF, 0x34}, {0x100, 0x56}, {0x101, 0xAB}});
    EXPECT_EQ(hexCursor(state), (HexCell{1, 0, 2}));
}

// With no next cell the cursor stays, and a second pair of digits replaces the first in the same
// byte.
TEST_F(HexDigitEntry, LastCellOfTheImageKeepsTheCursor) {
    hexPlaceCursor(state, HexCell{7, 15, 15});
    type("AB");
    expectOnlyChanged({{kImageSize - 1, 0xAB}});
    EXPECT_EQ(hexCursor(state), (HexCell{7, 15, 15}));
    type("cd");
    expectOnlyChanged({{kImageSize - 1, 0xCD}});
}

// The 4 turns 0x03 into 0x34, and after the move the 1 turns 0x0A into 0xA1. If DigitCount were
// not cleared, the 1 would count as a second digit and push the cursor on to column 2.
TEST_F(HexDigitEntry, AMoveStartsTheEntryAfresh) {
    type("4");
    hexMoveCursor(state, HexMove::Right);
    EXPECT_EQ(state.DigitCount, 0);
    type("1");
    EXPECT_EQ(hexCursor(state), (HexCell{0, 0, 1}));
    expectOnlyChanged({{0, static_cast<uint8_t>((source[0] & 0x0F) << 4 | 4)},
                       {1, static_cast<uint8_t>((source[1] & 0x0F) << 4 | 1)}});
}

TEST_F(HexDigitEntry, RefusesNonDigits) {
    for (char c : std::string("gG -x\n")) {
        EXPECT_FALSE(hexTypeDigit(state, c)) << c;
    }
    expectOnlyChanged({});
    EXPECT_EQ(state.DigitCount, 0);
    EXPECT_EQ(hexCursor(state), (HexCell{0, 0, 0}));
}

// A dialog entry replaces the whole byte: "5" stores 0x05 and does not shift the old digit as
// typing does. With moveOn false the cursor stays, and an entry without a value changes neither
// byte nor cursor.
TEST_F(HexDigitEntry, EditDialogEntryStoredAtTheCursor) {
    struct Case {
        const char* text;
        bool moveOn;
        bool stored;
        HexCell after;
    } cases[] = {
        {"41", true, true, {3, 15, 0}}, {"41", false, true, {3, 14, 15}}, {"5", true, true, {3, 15, 0}},
        {"", true, false, {3, 14, 15}}, {"G1", true, false, {3, 14, 15}},
    };
    const HexCell cell{3, 14, 15};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " moveOn " << c.moveOn);
        hexStartEdit(state, source.data());
        hexPlaceCursor(state, cell);
        const HexEntry entry = hexParseEntry(c.text);
        EXPECT_EQ(hexStoreEntry(state, entry, c.moveOn), c.stored);
        // The value may be dereferenced only here, as an entry that was not stored holds none.
        if (c.stored)
            expectOnlyChanged({{hexOffset(cell), *entry.value}});
        else
            expectOnlyChanged({});
        EXPECT_EQ(hexCursor(state), c.after);
    }
}

TEST(HexDigits, ValueOfEachDigit) {
    const std::string digits = "0123456789ABCDEF";
    for (size_t value = 0; value < digits.size(); ++value) {
        const char upper = digits[value];
        const char lower = static_cast<char>(std::tolower(upper));
        EXPECT_TRUE(hexIsDigit(upper));
        EXPECT_TRUE(hexIsDigit(lower));
        EXPECT_EQ(hexDigitValue(upper), value) << upper;
        EXPECT_EQ(hexDigitValue(lower), value) << lower;
    }
    // These are mostly the neighbours of the valid ranges in ASCII, such as / before 0, : after 9
    // and @ before A, where a wrong bound would show.
    for (char c : std::string("gG/:@` ")) EXPECT_FALSE(hexIsDigit(c)) << c;
}

// An empty text has no bad characters and still no value, so a caller must look at the value and
// not just at the count. A single digit is a complete entry: "a" gives 0x0A.
TEST(HexEntryParse, EntriesOfTheEditDialog) {
    struct Case {
        const char* text;
        int bad;
        std::optional<uint8_t> value;
    } cases[] = {
        {"41", 0, 0x41},         {"fF", 0, 0xFF},        {"00", 0, 0x00},         {"5", 0, 0x05},
        {"a", 0, 0x0A},          {"", 0, std::nullopt},  {"G1", 1, std::nullopt}, {"1g", 1, std::nullopt},
        {"GZ", 2, std::nullopt}, {" ", 1, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const HexEntry entry = hexParseEntry(c.text);
        EXPECT_EQ(entry.badCharacters, c.bad);
        EXPECT_EQ(entry.value, c.value);
    }
}

TEST(HexTexts, BytesAndAddresses) {
    EXPECT_EQ(hexByteText(0x0A), "0A");
    EXPECT_EQ(hexByteText(0xFF), "FF");
    EXPECT_EQ(hexByteText(0x00), "00");
    EXPECT_EQ(hexAddressText(0x07FF), "07FF");
    EXPECT_EQ(hexAddressText(0x00AB), "00AB");
}

// A label is the address of the row's first cell: page 5, row 2 starts at 5 * 256 + 2 * 16, which
// is 0x0520.
TEST(HexTexts, RowLabelsOfPageFive) {
    const std::string rowDigits = "0123456789ABCDEF";
    for (uint8_t row = 0; row < kHexRows; ++row)
        EXPECT_EQ(hexRowLabel(5, row), std::string("05") + rowDigits[row] + "0");
    EXPECT_EQ(hexRowLabel(5, 0), "0500");
    EXPECT_EQ(hexRowLabel(5, 15), "05F0");
    EXPECT_EQ(hexRowLabel(0, 1), "0010");
}

}  // namespace
