// Undo steps recorded around commands, their names, and what Undo and Redo put back.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "app/tarvomain.h"
#include "data/csv.h"
#include "data/data.h"
#include "rules/imagecheck.h"
#include "shell/cmdtable.h"
#include "shell/commands.h"
#include "shell/fileflows.h"
#include "shell/undo.h"

namespace {

class UndoTest : public ::testing::Test {
protected:
    // The history is the program's one: each test starts after a step of its own ("New"),
    // which also drops whatever earlier tests left to redo.
    void SetUp() override {
        setUpCommandTable();
        currentEprom = Z273;
        currentFileName = "radio.dat";
        runAsUndoStep(cmNewImage, [] {
            DT_InitAllData();
            channelData[79].txAux = 71.9;
        });
        channelData[79].txAux = 0;
        DataChanged = 0;
    }

    static void expectNothingToRedo() {
        EXPECT_FALSE(isCommandEnabled(cmRedo));
        EXPECT_EQ(undoEntrySuffix(cmRedo), "");
    }

    static void editChannel(int channel, double rxFreq) {
        runAsUndoStep(cmEditChannel, [=] { channelData[channel].rxFreq = rxFreq; });
    }
};

TEST_F(UndoTest, StepNamesFollowTheCommandAndTheRowItChanged) {
    UndoStep step{{}, DT_CaptureModel(), DT_CaptureModel(), "radio.dat", "radio.dat"};
    step.after.channels[5].txAux = 67;
    step.after.channels[9].rxFreq = 150;
    step.after.scanA[2] = 5;
    step.after.scanB[63] = 5;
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
        {cmEpromVerify, "Verify"},
        {cmEpromRead, "Eprom Read"},
        {cmPrintHex, "Hex Print"},
        {cmAbout, "Change"},
    };
    for (const auto& c : cases) EXPECT_EQ(undoStepName(c.cmd, step), c.name) << c.cmd;
}

// A step that made another file current says which; one that left no file says nothing more.
TEST_F(UndoTest, AStepThatMadeAnotherFileCurrentNamesIt) {
    UndoStep step{{}, DT_CaptureModel(), DT_CaptureModel(), "radio.dat", "/work/fleet/c.dat"};
    EXPECT_EQ(undoStepName(cmOpenImage, step), "Open c.dat");
    EXPECT_EQ(undoStepName(cmEpromVerify, step), "Verify c.dat");
    step.fileAfter.clear();
    EXPECT_EQ(undoStepName(cmNewImage, step), "New");
}

TEST_F(UndoTest, ACommandThatChangesNothingIsNoStep) {
    runAsUndoStep(cmEditChannel, [] { channelData[3].rxFreq = channelData[3].rxFreq; });
    EXPECT_EQ(undoEntrySuffix(cmUndo), " New");
}

// The heading dialog may change one text only: each is a step of its own that Undo puts back.
// The date texts are none that today's date gives, so each edit differs from the model.
TEST_F(UndoTest, AHeadingEditOfOneTextAloneIsAStep) {
    const struct {
        const char* field;
        char* text;
        const char* typed;
    } cases[] = {
        {"serial", storeHeading.serialNo, "1234"},    {"customer 1", storeHeading.cust1No, "12"},
        {"customer 2", storeHeading.cust2No, "4711"}, {"day", storeHeading.day, "32"},
        {"month", storeHeading.month, "13"},          {"year", storeHeading.year, "99"},
        {"model", storeHeading.modelNo, "120"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        const std::string before = c.text;
        runAsUndoStep(cmHeadingInput, [&c] { std::strcpy(c.text, c.typed); });
        EXPECT_EQ(undoEntrySuffix(cmUndo), " Heading");
        undoCommand();
        EXPECT_EQ(std::string(c.text), before);
        EXPECT_EQ(undoEntrySuffix(cmUndo), " New");
    }
}

TEST_F(UndoTest, UndoAndRedoPutTheModelBackAndMarkItUnsaved) {
    editChannel(5, 146.98);
    editChannel(6, 147.0);
    EXPECT_TRUE(isCommandEnabled(cmUndo));
    expectNothingToRedo();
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
    runAsUndoStep(cmUndo, undoCommand);
    EXPECT_EQ(channelData[5].rxFreq, 0);
    EXPECT_EQ(undoEntrySuffix(cmUndo), " New");
    runAsUndoStep(cmRedo, redoCommand);
    EXPECT_EQ(channelData[5].rxFreq, 146.98);
    expectNothingToRedo();
}

TEST_F(UndoTest, AStepThatReplacedTheFileBringsItBack) {
    editChannel(5, 146.98);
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
    applyRadioTypeRule(RT85);
    undoCommand();
    EXPECT_TRUE(isCommandEnabled(cmHeadingInput));
    EXPECT_FALSE(isCommandEnabled(cmTxCarrier));
    redoCommand();
    EXPECT_FALSE(isCommandEnabled(cmHeadingInput));
    EXPECT_TRUE(isCommandEnabled(cmTxCarrier));
    applyRadioTypeRule(Z273);
}

TEST_F(UndoTest, StepsInsideACommandAreRecordedOnce) {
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

// a.dat is open; c.dat holds the same bytes and was written at another time. Each command that
// can make another file current, done, undone and redone: Undo puts back the data, the name
// and the stamp together, so that a Save after it sees no change on disk.
class UndoAcrossFiles : public UndoTest {
protected:
    void SetUp() override {
        UndoTest::SetUp();
        ASSERT_NE(::mkdtemp(folder), nullptr);
        a = inFolder("a.dat");
        c = inFolder("c.dat");
        std::ifstream in{TARVO_FIXTURES "/z273.dat", std::ios::binary};
        const std::string bytes{std::istreambuf_iterator<char>{in}, {}};
        ASSERT_EQ(bytes.size(), std::size_t(kImageSize));
        std::memcpy(image, bytes.data(), kImageSize);
        writeImage(a, 1000);
        writeImage(c, 2000);
        ASSERT_TRUE(loadImageFile(a));
        onScreen = DT_CaptureModel();
    }

    void TearDown() override {
        std::remove(a.c_str());
        std::remove(c.c_str());
        ::rmdir(folder);
    }

    void writeImage(const std::string& path, long seconds) {
        ASSERT_EQ(FL_SaveImageFile(path, image), SaveResult::Saved);
        const timespec times[2] = {{seconds, 0}, {seconds, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    }

    std::string inFolder(const char* name) const { return std::string(folder) + "/" + name; }

    char folder[32] = "/tmp/tarvo-undo-XXXXXX";
    std::string a, c;
    uint8_t image[kImageSize];
    ModelSnapshot onScreen;
};

TEST_F(UndoAcrossFiles, UndoPutsBackTheFileItsDataAndItsStamp) {
    const struct {
        int cmd;
        const char* step;
        std::string fileAfter;
        std::function<void()> run;
    } cases[] = {
        {cmOpenImage, "Open c.dat", c, [this] { loadImageFile(c); }},
        {cmEpromRead, "Eprom Read c.dat", c,
         [this] {
             writeImage(c, 3000);
             takeChipImage(c, image);
         }},
        {cmNewImage, "New", "", newImageCommand},
        // A plan is no image: the image file stays the current one.
        {cmImportCsv, "Import CSV", a,
         [] {
             DT_ImportCsv("Location,Frequency\n5,146.5\n", "PLAN.csv", {}, planChannelProblems,
                          scanListProblems);
         }},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.step);
        ASSERT_TRUE(loadImageFile(a));
        runAsUndoStep(k.cmd, k.run);
        const ModelSnapshot done = DT_CaptureModel();
        EXPECT_EQ(currentFileName, k.fileAfter);
        EXPECT_EQ(undoEntrySuffix(cmUndo), std::string(" ") + k.step);

        undoCommand();
        EXPECT_EQ(currentFileName, a);
        EXPECT_TRUE(DT_SameModel(DT_CaptureModel(), onScreen));
        EXPECT_FALSE(currentFileChangedOnDisk());
        EXPECT_EQ(undoEntrySuffix(cmRedo), std::string(" ") + k.step);

        redoCommand();
        EXPECT_EQ(currentFileName, k.fileAfter);
        EXPECT_TRUE(DT_SameModel(DT_CaptureModel(), done));
        EXPECT_FALSE(currentFileChangedOnDisk());
    }
}

// Two files opened one after the other, then undone back to the first.
TEST_F(UndoAcrossFiles, UndoBackOverTwoOpenedFilesKeepsEachStamp) {
    const std::string b = inFolder("b.dat");
    writeImage(b, 1500);
    runAsUndoStep(cmOpenImage, [&] { loadImageFile(b); });
    runAsUndoStep(cmOpenImage, [&] { loadImageFile(c); });
    EXPECT_EQ(undoEntrySuffix(cmUndo), " Open c.dat");
    undoCommand();
    EXPECT_EQ(currentFileName, b);
    EXPECT_FALSE(currentFileChangedOnDisk());
    EXPECT_EQ(undoEntrySuffix(cmUndo), " Open b.dat");
    undoCommand();
    EXPECT_EQ(currentFileName, a);
    EXPECT_FALSE(currentFileChangedOnDisk());
    // Someone else's change is still seen.
    writeImage(a, 4000);
    EXPECT_TRUE(currentFileChangedOnDisk());
    std::remove(b.c_str());
}

}  // namespace
