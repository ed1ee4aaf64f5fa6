// The undo history and the model copies it keeps.
#include "data/undo.h"

#include <cstddef>

#include "support.h"

namespace {

// A model copy told apart by channel 0's receive frequency.
ModelSnapshot modelWith(double rxFreq) {
    // The braces zero every other field, so two models made with the same frequency compare as
    // equal and the frequency alone decides whether a step changes anything.
    ModelSnapshot s{};
    s.channels[0].rxFreq = rxFreq;
    return s;
}

// Both file names are empty, so these steps differ only in name and model.
UndoStep step(const std::string& name, double before, double after) {
    return {name, modelWith(before), modelWith(after), "", ""};
}

double rxOf(const ModelSnapshot& s) { return s.channels[0].rxFreq; }

// Undo and redo hand back the step they pass over: the caller restores its before model after an
// undo and its after model after a redo. With nothing left in that direction they return null, and
// the names are empty.
TEST(UndoHistory, UndoAndRedoWalkTheStepsInOrder) {
    UndoHistory history;
    EXPECT_FALSE(history.canUndo());
    EXPECT_FALSE(history.canRedo());
    EXPECT_EQ(history.undo(), nullptr);
    EXPECT_EQ(history.redo(), nullptr);
    EXPECT_EQ(history.undoName(), "");

    history.push(step("Channel 0", 0, 150));
    history.push(step("Band Change", 150, 160));
    EXPECT_EQ(history.undoName(), "Band Change");
    EXPECT_EQ(history.redoName(), "");

    // The newest step comes back first: Band Change went from 150 to 160, so its before model
    // holds 150. The step then becomes the next one to redo, and Channel 0 the next to undo.
    const UndoStep* undone = history.undo();
    ASSERT_NE(undone, nullptr);
    EXPECT_EQ(rxOf(undone->before), 150);
    EXPECT_EQ(history.undoName(), "Channel 0");
    EXPECT_EQ(history.redoName(), "Band Change");
    ASSERT_NE(history.undo(), nullptr);
    EXPECT_FALSE(history.canUndo());
    EXPECT_EQ(history.redoName(), "Channel 0");

    // Redo runs the other way, oldest undone step first: Channel 0 leads to 150, then Band Change
    // to 160.
    const UndoStep* redone = history.redo();
    ASSERT_NE(redone, nullptr);
    EXPECT_EQ(rxOf(redone->after), 150);
    EXPECT_EQ(history.redoName(), "Band Change");
    EXPECT_EQ(rxOf(history.redo()->after), 160);
    EXPECT_FALSE(history.canRedo());
    EXPECT_EQ(history.undoName(), "Band Change");
}

TEST(UndoHistory, ANewStepDropsTheUndoneOnes) {
    UndoHistory history;
    history.push(step("Channel 1", 0, 1));
    history.push(step("Channel 2", 1, 2));
    history.push(step("Channel 3", 2, 3));
    history.undo();
    history.undo();
    // Two undos leave only Channel 1 applied, so this push discards Channel 2 and Channel 3 and
    // the history holds Channel 1 and Heading. Undoing Heading gives its before value of 1 and
    // leaves Channel 1 as the next to undo.
    history.push(step("Heading", 1, 9));
    EXPECT_FALSE(history.canRedo());
    EXPECT_EQ(history.size(), 2u);
    EXPECT_EQ(rxOf(history.undo()->before), 1);
    EXPECT_EQ(history.undoName(), "Channel 1");
}

TEST(UndoHistory, KeepsTheNewestHundredSteps) {
    UndoHistory history;
    EXPECT_EQ(UndoHistory::kDefaultDepth, 100u);
    // Steps 0 to 129 go in. With room for 100, the 30 oldest fall out and Channel 30, whose before
    // value is 30, becomes the last one that can be undone.
    for (int i = 0; i < 130; ++i) history.push(step("Channel " + std::to_string(i), i, i + 1));
    EXPECT_EQ(history.size(), 100u);
    int undone = 0;
    const UndoStep* oldest = nullptr;
    // Runs until undo returns null. The pointer from the last successful call is read after the
    // loop, so the test relies on undo leaving the steps in place.
    while (const UndoStep* s = history.undo()) {
        oldest = s;
        ++undone;
    }
    EXPECT_EQ(undone, 100);
    ASSERT_NE(oldest, nullptr);
    EXPECT_EQ(oldest->name, "Channel 30");
    EXPECT_EQ(rxOf(oldest->before), 30);
}

// A command is a step when it changed the data, or made another file current though the data
// stayed as it was (a file equal to the screen opened): undoing it must bring the file back.
TEST(UndoStep, ChangedDataOrAnotherCurrentFileMakeAStep) {
    // The model before is 150 and the file before is a.dat in each case. Only the first case
    // repeats both and is no step; the empty name shows that losing the current file counts as
    // well.
    const struct {
        double rxAfter;
        const char* fileAfter;
        bool step;
    } cases[] = {
        {150, "a.dat", false}, {151, "a.dat", true}, {150, "c.dat", true}, {150, "", true}, {151, "", true},
    };
    for (const auto& c : cases) {
        const UndoStep s{"Open", modelWith(150), modelWith(c.rxAfter), "a.dat", c.fileAfter};
        EXPECT_EQ(s.changesAnything(), c.step) << c.rxAfter << " " << c.fileAfter;
    }
}

class ModelCopies : public DataTest {};

// Gives the parts values of their own, captures them, resets the model and restores the copy. The
// radio type travels with the copy, so currentEprom must come back as RT85 too.
TEST_F(ModelCopies, RestoringPutsBackEveryPart) {
    channelData[7] = ChannelRecord{147.0125, 147.5, 71.9, -23};
    scanArrayA[3] = 7;
    scanArrayB[63] = 1;
    storeFunc1[bclo] = 2;
    storeFunc2 = Func2Record{3, 11};
    std::strcpy(storeHeading.serialNo, "AB12");
    RTdata[2] = 0x40;
    freqStorage[0] = 2;
    freqStorage[1] = 3;
    centerVal = CenterRecord{151.5, 152.5, 1};
    currentEprom = RT85;
    const ModelSnapshot edited = DT_CaptureModel();

    currentEprom = Z273;
    DT_InitAllData();
    // Proves that the reset really changed the model; otherwise a restore that did nothing would
    // pass.
    EXPECT_FALSE(DT_SameModel(DT_CaptureModel(), edited));
    DT_RestoreModel(edited);
    EXPECT_TRUE(DT_SameModel(DT_CaptureModel(), edited));
    // Some values are also read directly, because a part that DT_SameModel overlooked could get
    // lost without the comparison above noticing.
    EXPECT_EQ(channelData[7].txAux, -23);
    EXPECT_EQ(scanArrayB[63], 1);
    EXPECT_EQ(storeFunc2.scanMode, 11);
    EXPECT_STREQ(storeHeading.serialNo, "AB12");
    EXPECT_EQ(centerVal.txCenter, 152.5);
    EXPECT_EQ(currentEprom, RT85);
}

TEST_F(ModelCopies, EveryPartCountsAsAChange) {
    // A fixed date makes sure that the rows setting day 6, month 12 and year 25 each differ from
    // the base, whatever date the model held before.
    DT_SetHeadingDate(2024, 11, 5);
    const ModelSnapshot base = DT_CaptureModel();
    const struct {
        const char* part;
        // A plain function pointer is enough because the lambdas capture nothing; each one edits
        // just the model it is given.
        void (*change)(ModelSnapshot&);
    } changes[] = {
        {"channel TX aux", [](ModelSnapshot& s) { s.channels[79].txAux = 67; }},
        {"scan A", [](ModelSnapshot& s) { s.scanA[0] = 4; }},
        {"scan B", [](ModelSnapshot& s) { s.scanB[63] = 4; }},
        {"TX TOT", [](ModelSnapshot& s) { s.func1[txTimeOut] = 3; }},
        {"BCLO", [](ModelSnapshot& s) { s.func1[bclo] = 1; }},
        {"PRI MON", [](ModelSnapshot& s) { s.func2.priorityMonitor = 2; }},
        {"SCAN MODE", [](ModelSnapshot& s) { s.func2.scanMode = 5; }},
        {"heading serial", [](ModelSnapshot& s) { std::strcpy(s.heading.serialNo, "1234"); }},
        {"heading customer 1", [](ModelSnapshot& s) { std::strcpy(s.heading.cust1No, "12"); }},
        {"heading customer 2", [](ModelSnapshot& s) { std::strcpy(s.heading.cust2No, "4711"); }},
        {"heading day", [](ModelSnapshot& s) { std::strcpy(s.heading.day, "6"); }},
        {"heading month", [](ModelSnapshot& s) { std::strcpy(s.heading.month, "12"); }},
        {"heading year", [](ModelSnapshot& s) { std::strcpy(s.heading.year, "25"); }},
        {"heading model", [](ModelSnapshot& s) { s.heading.modelNo[0] = '9'; }},
        {"RT 85 byte", [](ModelSnapshot& s) { s.rtData[1] = 1; }},
        {"band", [](ModelSnapshot& s) { s.freq[0] = 3; }},
        {"modifier", [](ModelSnapshot& s) { s.freq[1] = 2; }},
        {"centre RX", [](ModelSnapshot& s) { s.center.rxCenter = 150; }},
        {"centre TX", [](ModelSnapshot& s) { s.center.txCenter = 156.025; }},
        {"centre band", [](ModelSnapshot& s) { s.center.centerBand = 2; }},
        {"radio type", [](ModelSnapshot& s) { s.radioType = RT85; }},
    };
    for (const auto& c : changes) {
        // Each change starts from a fresh copy of the base, so a part that the comparison misses
        // can't hide behind an earlier row's change.
        ModelSnapshot changed = base;
        c.change(changed);
        EXPECT_FALSE(DT_SameModel(base, changed)) << c.part;
        // The same file name on both sides leaves the model as the only reason for a step.
        const UndoStep edit{"Edit", base, changed, "a.dat", "a.dat"};
        EXPECT_TRUE(edit.changesAnything()) << c.part;
    }
}

TEST_F(ModelCopies, WhatFollowsATerminatorOrFillsARecordIsNoChange) {
    ModelSnapshot a = DT_CaptureModel();
    std::strcpy(a.heading.cust2No, "12");
    ModelSnapshot b = a;
    // The text "12" ends at index 2, so index 5 lies behind the terminator and isn't part of the
    // text.
    b.heading.cust2No[5] = 'X';
    static_assert(offsetof(Func2Record, scanMode) == 2, "one padding byte after priorityMonitor");
    // Byte 1 is the padding between priorityMonitor at 0 and scanMode at 2, which the assertion
    // above pins down. A comparison of raw memory would report a change here; one by fields
    // doesn't.
    reinterpret_cast<uint8_t*>(&b.func2)[1] = 0x5A;
    EXPECT_TRUE(DT_SameModel(a, b));
}

}  // namespace
