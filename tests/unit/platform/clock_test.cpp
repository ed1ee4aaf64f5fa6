/*
 * Checks the calendar texts and dates, the steady clocks and the setting that shortens a timeout
 * second. Calendar results depend on the local zone, so those tests call useZone before they
 * convert a fixed time.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/clock.h"
#include "timezone.h"

namespace {

class ClockTest : public TimeZoneTest {};

TEST_F(ClockTest, CtimeTextHasTheLibraryLayoutWithoutItsLineEnd) {
    useZone("UTC");
    struct Case {
        std::time_t t;
        const char* text;
    };
    const Case cases[] = {
        {1709629662, "Tue Mar  5 09:07:42 2024"},
        {1704067199, "Sun Dec 31 23:59:59 2023"},
        {0, "Thu Jan  1 00:00:00 1970"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ctimeText(c.t), c.text);
        // The C library's text has 26 characters with its newline and terminator; 24 are left
        // without them.
        EXPECT_EQ(ctimeText(c.t).size(), 24u);
    }
}

TEST_F(ClockTest, TextsAndDatesFollowTheLocalZone) {
    const std::time_t lateEvening = 1704067199;  // 23:59:59 on 31 Dec 2023 in UTC
    useZone("UTC");
    const CalendarDate utc = localDate(lateEvening);
    EXPECT_EQ(utc.day, 31);
    EXPECT_EQ(utc.month, 12);
    EXPECT_EQ(utc.year, 2023);
    // POSIX zone strings count westward, so the minus sign means east of UTC. 23:59:59 plus ten
    // hours is 09:59:59 the next day.
    useZone("UTC-10");  // ten hours ahead: already the new year
    const CalendarDate ahead = localDate(lateEvening);
    EXPECT_EQ(ahead.day, 1);
    EXPECT_EQ(ahead.month, 1);
    EXPECT_EQ(ahead.year, 2024);
    EXPECT_EQ(ctimeText(lateEvening).substr(11, 5), "09:59");
}

TEST_F(ClockTest, SteadyClocksDoNotGoBack) {
    const long long ms = steadyMilliseconds();
    const long long s = steadySeconds();
    EXPECT_GE(steadyMilliseconds(), ms);
    EXPECT_GE(steadySeconds(), s);
    // Both count the same clock.
    EXPECT_LE(s, steadyMilliseconds() / 1000);
}

TEST(TimeoutSecond, OnlyAPositiveNumberShortensIt) {
    struct Case {
        const char* setting;
        long long ms;
    };
    // The text must be a number from end to end: "20x" gives the normal 1000 and not 20. A null
    // pointer is an unset variable.
    const Case cases[] = {{nullptr, 1000}, {"200", 200}, {"1", 1},      {"0", 1000},
                          {"-5", 1000},    {"", 1000},   {"20x", 1000}, {"fast", 1000}};
    for (const Case& c : cases)
        EXPECT_EQ(timeoutSecondMs(c.setting), c.ms) << (c.setting ? c.setting : "unset");
}

}  // namespace
