/*
 * Checks the table of commands: which are enabled, who is told of a switch, what the radio type
 * allows, the queue of posted commands and the modal depth. The tests reach this state through
 * free functions and it outlives a test, so the fixture enables the commands and empties the queue
 * before and after each one. Watches, receivers and modal scopes act for as long as they live, so
 * several tests use an inner block to end one at a chosen point.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "app/tarvomain.h"
#include "data/data.h"
#include "shell/cmdtable.h"
#include "shell/commands.h"

namespace {

class CommandTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        setUpCommandTable();
        enableAllCommands();
        clearPostedCommands();
    }
    void TearDown() override {
        enableAllCommands();
        clearPostedCommands();
    }
};

TEST_F(CommandTableTest, CommandsStartEnabledAndSwitchByNumber) {
    EXPECT_TRUE(isCommandEnabled(cmCentreFrequency));
    disableCommand(cmCentreFrequency);
    EXPECT_FALSE(isCommandEnabled(cmCentreFrequency));
    EXPECT_TRUE(isCommandEnabled(cmBand));
    enableCommand(cmCentreFrequency);
    EXPECT_TRUE(isCommandEnabled(cmCentreFrequency));
}

// Four switches are made but two are heard: the repeated disable changes nothing, and the last
// comes after the block has destroyed the watch.
TEST_F(CommandTableTest, WatchersHearEachChangeOnce) {
    std::vector<std::pair<int, bool>> heard;
    {
        CommandWatch watch{[&heard](int cmd, bool on) { heard.emplace_back(cmd, on); }};
        disableCommand(cmTxCarrier);
        disableCommand(cmTxCarrier);  // no change, no news
        enableCommand(cmTxCarrier);
    }
    disableCommand(cmTxCarrier);  // the watch is gone
    const std::vector<std::pair<int, bool>> expected{{cmTxCarrier, false}, {cmTxCarrier, true}};
    EXPECT_EQ(heard, expected);
}

struct RuleCase {
    uint8_t radio;
    bool rt85Commands;
};

TEST_F(CommandTableTest, RadioTypeRule) {
    const int rt85Only[] = {cmRT85Options, cmTxCarrier, cmScanInterval};
    const int z273Only[] = {cmFunctionCodes1, cmFunctionCodes2, cmHeadingInput};
    // The value 1 is expected to act like Z273. RT85 comes again at the end, so the rule must also
    // enable what the cases between had disabled.
    const RuleCase cases[] = {{RT85, true}, {Z273, false}, {1, false}, {RT85, true}};
    for (const auto& c : cases) {
        applyRadioTypeRule(c.radio);
        // The radio is cast to int for the message because a uint8_t would print as a character.
        for (int cmd : rt85Only)
            EXPECT_EQ(isCommandEnabled(cmd), c.rt85Commands) << int(c.radio) << " " << cmd;
        for (int cmd : z273Only)
            EXPECT_EQ(isCommandEnabled(cmd), !c.rt85Commands) << int(c.radio) << " " << cmd;
        // The rule leaves every other command alone.
        EXPECT_TRUE(isCommandEnabled(cmOpenImage));
        EXPECT_TRUE(isCommandEnabled(cmCentreFrequency));
    }
}

// The command is disabled beforehand, so this shows that the rule doesn't enable it for either
// type; the test above shows only that it doesn't disable it.
TEST_F(CommandTableTest, RadioTypeRuleDoesNotTouchTheCentreCommand) {
    disableCommand(cmCentreFrequency);
    applyRadioTypeRule(RT85);
    applyRadioTypeRule(Z273);
    EXPECT_FALSE(isCommandEnabled(cmCentreFrequency));
}

struct Recorder : CommandReceiver {
    std::vector<int> got;
    void receiveCommand(int cmd) override { got.push_back(cmd); }
};

TEST_F(CommandTableTest, PostedCommandsComeOutOldestFirstWithTheirTarget) {
    Recorder list;
    postCommand(cmAbout);
    postCommand(cmEditChannel, &list);
    postCommand(cmNextItem, &list);
    // A command posted without a target comes out with a null one.
    std::vector<std::pair<int, CommandReceiver*>> out;
    PostedCommand p{};
    while (takePostedCommand(p)) out.emplace_back(p.cmd, p.target);
    const std::vector<std::pair<int, CommandReceiver*>> expected{
        {cmAbout, nullptr}, {cmEditChannel, &list}, {cmNextItem, &list}};
    EXPECT_EQ(out, expected);
    EXPECT_FALSE(hasPostedCommands());
}

TEST_F(CommandTableTest, AReceiverThatGoesDropsItsPendingCommands) {
    Recorder stays;
    {
        // Its two commands lie on both sides of the one for the other receiver. When the block
        // ends, both must go, or the queue would hand out a pointer to a destroyed object.
        Recorder goes;
        postCommand(cmEditScanA, &goes);
        postCommand(cmEditScanB, &stays);
        postCommand(cmPrevItem, &goes);
    }
    PostedCommand p{};
    ASSERT_TRUE(takePostedCommand(p));
    EXPECT_EQ(p.cmd, cmEditScanB);
    EXPECT_EQ(p.target, &stays);
    EXPECT_FALSE(takePostedCommand(p));
}

TEST_F(CommandTableTest, ModalDepthFollowsNestedScopes) {
    EXPECT_EQ(modalDepth(), 0);
    {
        ModalScope outer;
        EXPECT_EQ(modalDepth(), 1);
        {
            ModalScope inner;
            EXPECT_EQ(modalDepth(), 2);
        }
        EXPECT_EQ(modalDepth(), 1);
    }
    EXPECT_EQ(modalDepth(), 0);
}

}  // namespace

namespace {

// Runs without the fixture, so it sets up the table itself. Refusal is one-sided: RT85 refuses the
// Z273 dialogs, but Z273 does not refuse cmRT85Options.
TEST(RadioRefusal, OnlyTheZ273DialogsRefuseForTheRT85) {
    setUpCommandTable();
    struct Case {
        int cmd;
        uint8_t radio;
        bool refused;
    };
    const Case cases[] = {
        {cmFunctionCodes1, RT85, true}, {cmFunctionCodes2, RT85, true}, {cmHeadingInput, RT85, true},
        {cmRT85Options, RT85, false},   {cmBand, RT85, false},          {cmFunctionCodes1, Z273, false},
        {cmHeadingInput, Z273, false},  {cmRT85Options, Z273, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isRefusedForRadio(c.cmd, c.radio), c.refused) << c.cmd << " " << int(c.radio);
}

}  // namespace
