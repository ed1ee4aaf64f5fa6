/*
 * Feeds short literal help texts to HelpFile::parse and compares what topic() and hasTopic()
 * report for chosen context numbers. Each test parses its own text, so none depends on another or
 * on a file on disk. Between them they settle which .topic lines count, what a context without a
 * topic gets and how text lines are cleaned.
 */
#include "shell/helpfile.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

TEST(HelpFile, TopicsByContext) {
    const HelpFile file = HelpFile::parse(
        "notes before the first topic\n"
        ".topic 0\n"
        "Index\n"
        ".topic 3,7\n"
        "Mouse\n"
        "  options\n"
        ".topic 5 , 8,\n"
        "Colours\n");
    // Text ahead of the first .topic line belongs to no topic, so the index holds one line only.
    EXPECT_EQ(file.topic(0), (Lines{"Index"}));
    EXPECT_EQ(file.topic(3), (Lines{"Mouse", "  options"}));
    EXPECT_EQ(file.topic(7), (Lines{"Mouse", "  options"}));
    EXPECT_EQ(file.topic(5), (Lines{"Colours"}));
    EXPECT_EQ(file.topic(8), (Lines{"Colours"}));
    for (unsigned ctx : {0u, 3u, 5u, 7u, 8u}) EXPECT_TRUE(file.hasTopic(ctx)) << ctx;
}

TEST(HelpFile, ContextWithoutTopicShowsTheIndex) {
    const HelpFile file = HelpFile::parse(".topic 12\nExit\n.topic 0\nIndex\n");
    EXPECT_FALSE(file.hasTopic(99));
    EXPECT_EQ(file.topic(99), (Lines{"Index"}));
    // The fallback is topic 0, not the first topic in the text: with only topic 12 present,
    // context 99 gets no lines.
    EXPECT_TRUE(HelpFile::parse(".topic 12\nExit\n").topic(99).empty());
    EXPECT_TRUE(HelpFile::parse("").topic(0).empty());
}

TEST(HelpFile, LinesAreCleanedUp) {
    const HelpFile file = HelpFile::parse(
        ".topic 1\r\n"
        "\r\n"
        "first\r\n"
        "\tindented\r\n"
        "a\tb\r\r\n"
        "\r\n"
        "   \r\n"
        ".topic 2\n");
    // Blank lines at both ends go, and so do repeated carriage returns. Tabs fill to the next
    // multiple of eight: after "a" that takes seven spaces.
    EXPECT_EQ(file.topic(1), (Lines{"first", "        indented", "a       b"}));
    EXPECT_TRUE(file.hasTopic(2));
    EXPECT_TRUE(file.topic(2).empty());
}

TEST(HelpFile, OnlyWellFormedTopicLinesCount) {
    const HelpFile file = HelpFile::parse(
        ".topic 1\n"
        "one\n"
        ".topical 2\n"
        " .topic 3\n"
        ".topic x, 4, 5y\n"
        "four\n"
        ".topic 1\n"
        "second one\n");
    // The first topic 1 wins; "second one" is not appended to it.
    EXPECT_EQ(file.topic(1), (Lines{"one", ".topical 2", " .topic 3"}));
    EXPECT_FALSE(file.hasTopic(2));
    EXPECT_FALSE(file.hasTopic(3));
    // Of "x, 4, 5y" only the 4 is a whole number, so the bad items are skipped without losing the
    // line.
    EXPECT_EQ(file.topic(4), (Lines{"four"}));
    EXPECT_FALSE(file.hasTopic(5));
}

}  // namespace
