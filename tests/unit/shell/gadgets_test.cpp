#include <gtest/gtest.h>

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

TEST_F(GadgetTimeTest, ClockAndDateTexts)
{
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

TEST_F(GadgetTimeTest, PastMidnightTheClockChangesButNotTheDateGadget)
{
    const std::time_t before = 1704067199;  // 23:59:59
    const std::time_t after = before + 61;
    EXPECT_NE(clockText(before), clockText(after));
    EXPECT_NE(dateText(before), dateText(after));
}

struct NameCase {
    std::string name;
    std::string shown;
};

TEST(FileNameGadget, ShortensOnlyWhatItShows)
{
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

TEST(RadioTypeGadget, NamesTheSelectedRadio)
{
    EXPECT_EQ(radioTypeText(Z273), "Midland Mobile-Z273");
    EXPECT_EQ(radioTypeText(RT85), "AWA Mobile-RT85");
    // Any other value is treated as the Z-273, as the command rule does.
    EXPECT_EQ(radioTypeText(1), "Midland Mobile-Z273");
}

TEST(ChangeMarkerGadget, StarWhileDataIsUnsaved)
{
    EXPECT_EQ(changeMarkerText(0), " ");
    EXPECT_EQ(changeMarkerText(1), "*");
    EXPECT_EQ(changeMarkerText(0x80), "*");
}

}  // namespace
