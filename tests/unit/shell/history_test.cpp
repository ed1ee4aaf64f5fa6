/*
 * Exercises the input history, which keeps a separate list of texts for each numeric id, newest
 * first. The lists are reached through free functions and outlive a single test, so the fixture
 * empties them before and after each one.
 */
#include <gtest/gtest.h>

#include "shell/history.h"

namespace {

using Entries = std::vector<std::string>;

class History : public ::testing::Test {
protected:
    void SetUp() override { historyClearAll(); }
    void TearDown() override { historyClearAll(); }
};

TEST_F(History, NewestFirstAndIdsApart) {
    historyAdd(13, "146.98");
    historyAdd(13, "147.15");
    historyAdd(10, "67");
    // Adding under id 10 leaves the list of id 13 as it was.
    EXPECT_EQ(historyEntries(13), (Entries{"147.15", "146.98"}));
    EXPECT_EQ(historyEntries(10), (Entries{"67"}));
    EXPECT_TRUE(historyEntries(11).empty());
}

TEST_F(History, RepeatedEntryMovesUpInsteadOfTwice) {
    for (const char* text : {"a.dat", "b.dat", "c.dat", "a.dat"}) historyAdd(100, text);
    // The second "a.dat" moves to the front, while c and b keep their order.
    EXPECT_EQ(historyEntries(100), (Entries{"a.dat", "c.dat", "b.dat"}));
}

TEST_F(History, BlankTextIsNotRemembered) {
    for (const char* text : {"", " ", "   "}) historyAdd(100, text);
    EXPECT_TRUE(historyEntries(100).empty());
}

TEST_F(History, OldestEntriesGoBeyondTheDepth) {
    const std::size_t added = kHistoryDepth + 5;
    for (std::size_t i = 0; i < added; ++i) historyAdd(12, std::to_string(i));
    const Entries entries = historyEntries(12);
    ASSERT_EQ(entries.size(), kHistoryDepth);
    EXPECT_EQ(entries.front(), std::to_string(added - 1));
    // The texts are 0 up to depth + 4, so the five oldest, 0 to 4, are gone and "5" is last.
    EXPECT_EQ(entries.back(), std::to_string(added - kHistoryDepth));
}

}  // namespace
