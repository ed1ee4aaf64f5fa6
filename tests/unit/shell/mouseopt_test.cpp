/*
 * Covers the arithmetic behind the mouse options: swapping buttons, converting the double-click
 * delay between ticks and microseconds, recognising a double click and placing the thumb of the
 * speed bar. The detector and the bar functions take times, values and widths as arguments, so no
 * real clock or screen is involved. The reversal flag and the recorded delay are shared by the
 * whole process, so the tests that change them put them back.
 */
#include <gtest/gtest.h>

#include "shell/mouseopt.h"

using finalcut::MouseButton;

namespace {

class MouseButtons : public ::testing::Test {
protected:
    // Runs after a failed check too, so reversal never stays on for other tests.
    void TearDown() override { mouseButtonsReversed = false; }
};

TEST_F(MouseButtons, ReversalSwapsLeftAndRightOnly) {
    struct Case {
        MouseButton physical;
        MouseButton normal;
        MouseButton reversed;
    };
    const MouseButton shiftLeft = MouseButton::Left | MouseButton::Shift;
    const MouseButton shiftRight = MouseButton::Right | MouseButton::Shift;
    // Left and Right held together stay as they are, since swapping both gives the same pair.
    const Case cases[] = {
        {MouseButton::Left, MouseButton::Left, MouseButton::Right},
        {MouseButton::Right, MouseButton::Right, MouseButton::Left},
        {MouseButton::Middle, MouseButton::Middle, MouseButton::Middle},
        {MouseButton::None, MouseButton::None, MouseButton::None},
        {shiftLeft, shiftLeft, shiftRight},
        {MouseButton::Left | MouseButton::Right, MouseButton::Left | MouseButton::Right,
         MouseButton::Left | MouseButton::Right},
    };
    for (const Case& c : cases) {
        mouseButtonsReversed = false;
        EXPECT_EQ(effectiveButton(c.physical), c.normal) << int(c.physical);
        mouseButtonsReversed = true;
        EXPECT_EQ(effectiveButton(c.physical), c.reversed) << int(c.physical);
    }
}

TEST(MouseTicks, ClockTicksAndMicroseconds) {
    // A tick is 1/18.2 of a second, 54945.05 microseconds, and the fraction is dropped: 20 ticks
    // give 1098901, not 20 times 54945.
    EXPECT_EQ(ticksToMicroseconds(1), 54945u);
    EXPECT_EQ(ticksToMicroseconds(20), 1098901u);
    EXPECT_EQ(ticksToMicroseconds(0), 0u);
    EXPECT_EQ(microsecondsToTicks(500000), 9);  // FINAL CUT's own delay
    // Converting to ticks clamps to the allowed range, while the other direction does not: 0 ticks
    // give 0 above.
    EXPECT_EQ(microsecondsToTicks(0), kDblclickTicksMin);
    EXPECT_EQ(microsecondsToTicks(10000000), kDblclickTicksMax);
    // Going there and back must not lose a tick. Two ticks give 109890 microseconds, which is
    // 1.999998 ticks, so cutting off the fraction instead of rounding would return 1.
    for (int ticks = kDblclickTicksMin; ticks <= kDblclickTicksMax; ++ticks)
        EXPECT_EQ(microsecondsToTicks(ticksToMicroseconds(ticks)), ticks);
}

TEST(MouseTicks, SettingRecordsWithinTheBarsRange) {
    // Keep the current setting to restore at the end. The checks between are EXPECT, so a failure
    // still reaches the restore.
    const int before = doubleClickTicks();
    setDoubleClickTicks(4);
    EXPECT_EQ(doubleClickTicks(), 4);
    setDoubleClickTicks(50);
    EXPECT_EQ(doubleClickTicks(), kDblclickTicksMax);
    setDoubleClickTicks(-3);
    EXPECT_EQ(doubleClickTicks(), kDblclickTicksMin);
    setDoubleClickTicks(before);
}

TEST(DoubleClick, TwoPressesWithinTheDelay) {
    struct Press {
        uint64_t at;
        bool isDouble;
    };
    const uint64_t delay = 500;
    const Press presses[] = {
        {1000, false}, {1400, true},   // second within the delay
        {1500, false},                 // a third starts afresh
        {2100, false},                 // too late for the one before
        {2600, true},                  // exactly at the delay still counts
        {5000, false}, {5501, false},  // just too late
    };
    // One detector for the whole sequence, since each answer depends on the presses before it. At
    // 1500 only 100 has passed since 1400, yet that press had completed a double click and can't
    // begin another.
    DoubleClickDetector detector;
    for (const Press& p : presses) EXPECT_EQ(detector.press(p.at, delay), p.isDouble) << p.at;
}

TEST(SpeedBar, ThumbFollowsTheValue) {
    const int width = 27;  // arrows in columns 1 and 27, track 2..26
    EXPECT_EQ(speedBarThumbColumn(kDblclickTicksMin, width), 2);
    EXPECT_EQ(speedBarThumbColumn(kDblclickTicksMax, width), 26);
    // Values beyond the range hold the thumb at the ends of the track instead of running over the
    // arrows.
    EXPECT_EQ(speedBarThumbColumn(-5, width), 2);
    EXPECT_EQ(speedBarThumbColumn(99, width), 26);
    // Below the first track column, so the first comparison holds.
    int previous = 0;
    for (int value = kDblclickTicksMin; value <= kDblclickTicksMax; ++value) {
        const int column = speedBarThumbColumn(value, width);
        // Strictly rising columns mean no two values share one, which is what lets the column be
        // turned back into its value.
        EXPECT_GT(column, previous) << value;
        EXPECT_EQ(speedBarValueAtColumn(column, width), value) << value;
        previous = column;
    }
}

TEST(SpeedBar, ColumnsOutsideTheTrackGiveItsEnds) {
    // Columns 1 and 27 are the arrows; they and anything beyond give the nearest end's value.
    EXPECT_EQ(speedBarValueAtColumn(1, 27), kDblclickTicksMin);
    EXPECT_EQ(speedBarValueAtColumn(27, 27), kDblclickTicksMax);
    EXPECT_EQ(speedBarValueAtColumn(100, 27), kDblclickTicksMax);
}

}  // namespace
