/*
 * Runs a table of cases through followUpCommand: a refusal gives cmNextItem whatever was pressed,
 * and without one cmNextItem and cmPrevItem come back as they are, while cmOK and 0 both give 0.
 */
#include "editors/listflow.h"

#include <gtest/gtest.h>

#include "shell/commands.h"

namespace {

TEST(ListFlow, NextPreviousAndRefusalsLeadToTheirFollowUp) {
    struct Case {
        bool refused;
        int pressed;
        int followUp;
    };
    const Case cases[] = {
        {false, 0, 0},
        {false, cmOK, 0},
        {false, cmNextItem, cmNextItem},
        {false, cmPrevItem, cmPrevItem},
        {true, 0, cmNextItem},           // reopens the same row
        {true, cmPrevItem, cmNextItem},  // a refusal wins over Previous
        {true, cmNextItem, cmNextItem},
    };
    for (const auto& c : cases)
        EXPECT_EQ(followUpCommand(c.refused, c.pressed), c.followUp) << c.refused << " / " << c.pressed;
}

}  // namespace
