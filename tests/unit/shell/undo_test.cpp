// Undo steps recorded around commands, their names, and what Undo and Redo put back.
#include <gtest/gtest.h>

#include <cstring>

#include "app/tarvomain.h"
#include "data/data.h"
#include "shell/cmdtable.h"
#include "shell/commands.h"
#include "shell/undo.h"

namespace {

// Runs each test against the program's global model, file name and undo history. Since the history
// outlives a test, the tests use the step named "New" as their floor and never undo past it.
class UndoTest : public ::testing::Test {
protected:
    // The history is the program's one: each test starts after a step of its own ("New"),
    // which also drops whatever earlier tests left to redo.
    void SetUp() override {
        setUpCommandTable();
        currentEprom = Z273;
        currentFileName = "radio.dat";
        // A command that changes nothing records no step, so the odd txAux value makes sure this
        // one differs even from a model that is already blank.
        runAsUndoStep(cmNewImage, [] {
            DT_InitAllData();
            channelData[79].txAux = 71.9;
        });
        // Cleared outside any step, so the model is blank again while "New" stays on top of the
        // history.
        channelData[79].txAux = 0;
        DataChanged = 0;
    }

    static void expectNothingToRedo() {
        EXPECT_FALSE(isCommandEnabled(cmRedo));
        EXPECT_EQ(undoEntrySuffix(cmRedo), "");
    }

    // Records one step named after the channel. The frequency must differ from the present one, or
    // no step is recorded.
    static void editChannel(int channel, double rxFreq) {
        runAsUndoStep(cmEditChannel, [=] { channelData[channel].rxFreq = rxFreq; });
    }
};

TEST_F(UndoTest, StepNamesFollowTheCommandAndTheRowItChanged) {
    // One pair of snapshots serves all the cases: several rows differ at once, and the command
    // decides which table is searched. For channels the first changed row wins, 5 and not 9.
    // Channel names use the index as it is, while scan entries count from 1, so scanA[2] is "Entry
    // 3".
    const ModelSnapshot before = DT_CaptureModel();
    ModelSnapshot after = before;
    after.channels[5].txAux = 67;
    after.channels[9].rxFreq = 150;
    after.scanA[2] = 5;
    after.scanB[63] = 5;
    const struct {
        int cmd;
        const char* name;
    } cases[] = {
        {cmEditChannel, "Channel 5"},
        {cmEditScanA, "Scan A Entry 3"},
        {cmEditScanB, "Scan B Entry 64"},
        {cmBand, "Band Change"},
        {cmModifierCodes, "Modifier Change"},
        {cmOpenImage, "Open"},
        {cmNewImage, "New"},
        {cmManualEdit, "Manual Edit"},
        {cmHeadingInput, "Heading"},
        {cmImportCsv, "Import CSV"},
        {cmAbout, "Change"},
    };
    for (const auto& c : cases) EXPECT_EQ(undoStepName(c.cmd, before, after), c.name) << c.cmd;
}

TEST_F(UndoTest, ACommandThatChangesNothingIsNoStep) {
    runAsUndoStep(cmEditChannel, [] { channelData[3].rxFreq = channelData[3].rxFreq; });
    EXPECT_EQ(undoEntrySuffix(cmUndo), " New");
}

TEST_F(UndoTest, UndoAndRedoPutTheModelBackAndMarkItUnsaved) {
    editChannel(5, 146.98);
    editChannel(6, 147.0);
    EXPECT_TRUE(isCommandEnabled(cmUndo));
    expectNothingToRedo();
    // The suffix brings its own leading space, so it can be appended straight to a menu word.
    EXPECT_EQ(undoEntrySuffix(cmUndo), " Channel 6");
    // Saving keeps the history.
    DataChanged = 0;

    undoCommand();
    EXPECT_EQ(channelData[6].rxFreq, 0);
    EXPECT_EQ(channelData[5].rxFreq, 146.98);
    EXPECT_EQ(DataChanged, 1);
    EXPECT_EQ(undoEntrySuffix(cmUndo), " Channel 5");
    EXPECT_EQ(undoEntrySuffix(cmRedo), " Channel 6");
    EXPECT_TRUE(isCommandEnabled(cmRedo));

    DataChanged = 0;
    redoCommand();
    EXPECT_EQ(channelData[6].rxFreq, 147.0);
    EXPECT_EQ(DataChanged, 1);
    expectNothingToRedo();
    EXPECT_EQ(undoEntrySuffix(cmEditChannel), "");
}

TEST_F(UndoTest, UndoAndRedoThemselvesAreNoSteps) {
    editChannel(5, 146.98);
    // The undo changes the model inside runAsUndoStep, yet must not be recorded. If it were, it
    // would become the newest step and the redo below would have nothing left to bring back.
    runAsUndoStep(cmUndo, undoCommand);
    EXPECT_EQ(channelData[5].rxFreq, 0);
    EXPECT_EQ(undoEntrySuffix(cmUndo), " New");
    runAsUndoStep(cmRedo, redoCommand);
    EXPECT_EQ(channelData[5].rxFreq, 146.98);
    expectNothingToRedo();
}

TEST_F(UndoTest, AStepThatReplacedTheFileBringsItBack) {
    editChannel(5, 146.98);
    // This step changes the file name together with the data, so undoing it restores both. Redoing
    // it gives the empty name the step ended with, not the later "saved.dat".
    runAsUndoStep(cmBand, [] {
        DT_InitAllData();
        freqStorage[0] = 3;
        currentFileName.clear();
    });
    editChannel(1, 420.0);
    currentFileName = "saved.dat";  // a Save As after the edit

    undoCommand();
    EXPECT_EQ(currentFileName, "saved.dat");  // the edit left the file alone
    undoCommand();
    EXPECT_EQ(currentFileName, "radio.dat");
    EXPECT_EQ(freqStorage[0], 0);
    EXPECT_EQ(channelData[5].rxFreq, 146.98);
    redoCommand();
    EXPECT_EQ(currentFileName, "");
    EXPECT_EQ(freqStorage[0], 3);
}

TEST_F(UndoTest, UndoAppliesTheRadioTypeRule) {
    runAsUndoStep(cmEpromType, [] { currentEprom = RT85; });
    // The step above changes only the type. The rule is applied by hand here so that the undo has
    // command states to reverse.
    applyRadioTypeRule(RT85);
    undoCommand();
    EXPECT_TRUE(isCommandEnabled(cmHeadingInput));
    EXPECT_FALSE(isCommandEnabled(cmTxCarrier));
    redoCommand();
    EXPECT_FALSE(isCommandEnabled(cmHeadingInput));
    EXPECT_TRUE(isCommandEnabled(cmTxCarrier));
    // Returns the commands to the state for Z273, the type the fixture sets before each test.
    applyRadioTypeRule(Z273);
}

TEST_F(UndoTest, StepsInsideACommandAreRecordedOnce) {
    // The inner steps already cover the whole change, so the outer one adds nothing. Undo goes
    // 151, 150, 0; an extra outer step would make the first undo jump straight to 0.
    runAsUndoStep(cmManualEdit, [] {
        runAsUndoStep(cmManualEdit, [] { channelData[0].rxFreq = 150; });
        runAsUndoStep(cmManualEdit, [] { channelData[0].rxFreq = 151; });
    });
    undoCommand();
    EXPECT_EQ(channelData[0].rxFreq, 150);
    undoCommand();
    EXPECT_EQ(channelData[0].rxFreq, 0);
    EXPECT_EQ(undoEntrySuffix(cmUndo), " New");
}

}  // namespace
