/*
 * Tests that rowText() turns a row of a fixed-width character table into a string, ending at the
 * asked length, the terminator or the row width, and gives an empty string for an index outside
 * the table.
 */
#include "rules/listrows.h"

#include <gtest/gtest.h>

namespace {

TEST(ListRows, CopiesAtMostTheAskedCharactersOfAnExistingRow) {
    const char rows[3][8] = {"first", "second!", ""};
    struct Case {
        int item;
        std::size_t maxChars;
        const char* text;
    };
    const Case cases[] = {{0, 20, "first"}, {0, 3, "fir"}, {1, 7, "second!"}, {1, 8, "second!"},
                          {2, 5, ""},       {0, 0, ""},    {-1, 5, ""},       {3, 5, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(rowText(rows, 3, c.item, c.maxChars), c.text) << c.item << "/" << c.maxChars;
}

TEST(ListRows, RowWithoutTerminatorStopsAtItsWidth) {
    char rows[2][4];
    std::memcpy(rows[0], "abcd", 4);  // no room left for the terminator
    std::memcpy(rows[1], "xyz", 4);
    // Reading on past the width would run into row 1.
    EXPECT_EQ(rowText(rows, 2, 0, 10), "abcd");
}

}  // namespace
