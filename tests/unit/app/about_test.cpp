/*
 * Checks how centredLines breaks a text into lines of a fixed width and pads them on both sides.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/about.h"

namespace {

std::string trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

TEST(AboutText, LinesAreWrappedAtSpacesAndCentred) {
    // "Tarvo Eprom Programmer" has 22 characters, one too many for the width, so it breaks before
    // the last word. The empty line between the newlines stays as a line of 21 spaces.
    const auto lines = centredLines("Tarvo Eprom Programmer\n\nVersion 1.3.1", 21);
    std::vector<std::string> words;
    for (const auto& line : lines) {
        EXPECT_EQ(line.size(), 21u) << "[" << line << "]";
        words.push_back(trimmed(line));
    }
    const std::vector<std::string> expected{"Tarvo Eprom", "Programmer", "", "Version 1.3.1"};
    EXPECT_EQ(words, expected);
    // Centred: the spaces on the left and on the right differ by at most one.
    const std::string& version = lines.back();
    const auto left = version.find_first_not_of(' ');
    const auto right = version.size() - 1 - version.find_last_not_of(' ');
    // The difference is unsigned: a larger left side would wrap to a huge number and fail, so an
    // odd space has to stand on the right.
    EXPECT_LE(right - left, 1u);
}

TEST(AboutText, AWordLongerThanTheWidthIsCut) {
    const auto lines = centredLines("abcdefghij", 4);
    const std::vector<std::string> expected{"abcd", "efgh", " ij "};
    EXPECT_EQ(lines, expected);
}

}  // namespace
