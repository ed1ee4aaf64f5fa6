#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <ctime>
#include <string>

#include "data/data.h"
#include "shell/gadgets.h"
#include "timezone.h"

namespace {

// The gadget texts come from local time; pin the zone so the cases read the same everywhere.
class GadgetTimeTest : public TimeZoneTest {};

struct TimeCase {
    std::time_t t;
    const char* clock;
    const char* date;
};

TEST_F(GadgetTimeTest, ClockAndDateTexts) {
    const TimeCase cases[] = {
        {1709629662, "09:07", "Tue Mar  5 2024"},  // one-digit day padded with a space
        {1704067199, "23:59", "Sun Dec 31 2023"},
        {1763769605, "00:00", "Sat Nov 22 2025"},  // 24-hour clock just after midnight
    };
    for (const auto& c : cases) {
        EXPECT_EQ(clockText(c.t), c.clock) << c.t;
        EXPECT_EQ(dateText(c.t), c.date) << c.t;
    }
}

TEST_F(GadgetTimeTest, PastMidnightTheClockChangesButNotTheDateGadget) {
    const std::time_t before = 1704067199;  // 23:59:59
    const std::time_t after = before + 61;
    EXPECT_NE(clockText(before), clockText(after));
    EXPECT_NE(dateText(before), dateText(after));
}

struct NameCase {
    std::string name;
    std::string shown;
};

TEST(FileNameGadget, ShortensOnlyWhatItShows) {
    const std::string nineteen = "/home/op/abcdef.dat";  // 19 characters
    const std::string twenty = "/home/op/abcdefg.dat";   // 20 characters
    ASSERT_EQ(nineteen.size(), 19u);
    ASSERT_EQ(twenty.size(), 20u);
    const NameCase cases[] = {
        {"", ""},
        {"UNIT.DAT", "UNIT.DAT"},
        {nineteen, nineteen},
        {twenty, "...../abcdefg.dat"},
        {"/RADIO/WORK/UNIT0017.DAT", "...../UNIT0017.DAT"},
        // Last part of exactly 15 characters with its '/': kept whole, 20 columns in all.
        {"/radio/work/0123456789.dat", "...../0123456789.dat"},
        // Last part too long for the view, or no '/': the last 15 characters.
        {"/radio/work/a-very-long-image-name.dat", ".....-image-name.dat"},
        {"a-name-without-any-folder.dat", ".....-any-folder.dat"},
    };
    for (const auto& c : cases) {
        const std::string shown = fileNameText(c.name);
        EXPECT_EQ(shown, c.shown) << c.name;
        EXPECT_LE(shown.size(), 20u) << c.name;
    }
}

// Columns on the screen, not bytes: each name below is cut between characters.
TEST(FileNameGadget, CutsUtf8NamesBetweenCharactersByWidth) {
    const char* previous = std::setlocale(LC_CTYPE, nullptr);
    const std::string saved = previous != nullptr ? previous : "C";
    if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) GTEST_SKIP() << "no UTF-8 locale";
    const NameCase cases[] = {
        // 19 characters in 22 bytes: shown whole.
        {"/home/op/\u00e9t\u00e9-\u00e9t.dat", "/home/op/\u00e9t\u00e9-\u00e9t.dat"},
        // The last part takes 13 columns in 21 bytes: kept whole.
        {"/home/op/work/\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9.dat",
         "...../\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9.dat"},
        // Too long a last part: the characters that fit in 15 columns.
        {"/radio/"
         "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9.dat",
         ".....\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9.dat"},
        // Two columns each: five fit beside ".dat", a sixth would split the view.
        {"/radio/\u6a5f\u5668\u6a5f\u5668\u6a5f\u5668\u6a5f\u5668\u6a5f.dat",
         ".....\u6a5f\u5668\u6a5f\u5668\u6a5f.dat"},
        // A combining accent stays with its letter.
        {"/radio/work/e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301.dat",
         ".....e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301.dat"},
        // A byte that is no UTF-8 shows as '?', never as a broken character.
        {"/w/\xff"
         "bad.dat",
         "/w/?bad.dat"},
    };
    for (const auto& c : cases) {
        const std::string shown = fileNameText(c.name);
        EXPECT_EQ(shown, c.shown) << c.name;
        EXPECT_FALSE(finalcut::FString{shown}.isEmpty()) << c.name;
    }
    std::setlocale(LC_CTYPE, saved.c_str());
}

TEST(RadioTypeGadget, NamesTheSelectedRadio) {
    EXPECT_EQ(radioTypeText(Z273), "Midland Mobile-Z273");
    EXPECT_EQ(radioTypeText(RT85), "AWA Mobile-RT85");
    // Any other value is treated as the Z-273, as the command rule does.
    EXPECT_EQ(radioTypeText(1), "Midland Mobile-Z273");
}

TEST(ChangeMarkerGadget, StarWhileDataIsUnsaved) {
    EXPECT_EQ(changeMarkerText(0), " ");
    EXPECT_EQ(changeMarkerText(1), "*");
    EXPECT_EQ(changeMarkerText(0x80), "*");
}

}  // namespace
