#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/tarvomain.h"
#include "comms/eprom.h"
#include "data/data.h"
#include "editors/compare.h"
#include "editors/datalist.h"
#include "hexedit/manual.h"
#include "rules/modrules.h"
#include "shell/cmdtable.h"
#include "shell/commands.h"
#include "shell/dialogs.h"
#include "shell/msgbox.h"

using finalcut::FKey;
using finalcut::FWidget;

namespace {

// ---- The hot letters a dialog's controls answer to ----

using Owners = std::map<char, std::set<const FWidget*>>;

void addLetter(Owners& owners, char letter, const FWidget* control) {
    if (std::isalnum(static_cast<unsigned char>(letter)))
        owners[static_cast<char>(std::tolower(static_cast<unsigned char>(letter)))].insert(control);
}

// The letter that the control's shown text marks, or 0.
char markedLetter(FWidget& w) {
    finalcut::FString text;
    if (auto* button = dynamic_cast<finalcut::FButton*>(&w))
        text = button->getText();
    else if (auto* label = dynamic_cast<finalcut::FLabel*>(&w))
        text = label->getText();
    else if (auto* toggle = dynamic_cast<finalcut::FToggleButton*>(&w))
        text = toggle->getText();
    const FKey key = finalcut::getHotkey(text);
    return key != FKey::None && uint32_t(key) < 0x80 ? static_cast<char>(key) : '\0';
}

void collectMarkedLetters(finalcut::FObject& parent, Owners& owners) {
    for (auto* child : parent.getChildren()) {
        auto* w = dynamic_cast<FWidget*>(child);
        if (w == nullptr) continue;
        addLetter(owners, markedLetter(*w), w);
        collectMarkedLetters(*w, owners);
    }
}

// Alt+letter keys of the dialog, by the control that registered them (the radio-button and
// check-box items register theirs from their texts).
void collectAltKeys(const finalcut::FDialog& dialog, Owners& owners) {
    const uint32_t meta = uint32_t(FKey::Meta_offset);
    for (const auto& accel : dialog.getAcceleratorList()) {
        const uint32_t key = uint32_t(accel.key);
        if (key > meta && key - meta < 0x80) addLetter(owners, static_cast<char>(key - meta), accel.object);
    }
}

// "letter: n controls" for every letter that more than one control of the dialog answers to.
std::vector<std::string> sharedLetters(finalcut::FDialog& dialog) {
    Owners owners;
    collectMarkedLetters(dialog, owners);
    collectAltKeys(dialog, owners);
    std::vector<std::string> shared;
    for (const auto& [letter, controls] : owners)
        if (controls.size() > 1)
            shared.push_back(std::string(1, letter) + ": " + std::to_string(controls.size()) + " controls");
    return shared;
}

// ---- Every dialog the program opens, stood in for as it is about to run ----

struct SeenDialog {
    std::string title;
    std::vector<std::string> shared;
};

std::vector<SeenDialog>& seenDialogs() {
    static std::vector<SeenDialog> seen;
    return seen;
}

// A message box is known by its caption, every other dialog by its title.
std::string titleOf(const finalcut::FDialog& dialog) {
    if (const auto* box = dynamic_cast<const finalcut::FMessageBox*>(&dialog))
        return box->getTitlebarText().toString();
    return dialog.getText().toString();
}

void seeDialog(finalcut::FDialog& dialog) {
    seenDialogs().push_back({titleOf(dialog), sharedLetters(dialog)});
}

// The whole program, built but never shown: without a terminal on standard input FINAL CUT
// leaves the screen alone, so the test also runs from a terminal.
class EveryDialog : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const int nothing = open("/dev/null", O_RDONLY);
        dup2(nothing, STDIN_FILENO);
        close(nothing);
        // No port and no printer answers.
        setenv("TARVO_COM1", "/nonexistent/tarvo-com1", 1);
        setenv("TARVO_COM2", "/nonexistent/tarvo-com2", 1);
        setenv("TARVO_PRN", "/nonexistent/tarvo-prn", 1);
        setenv("TARVO_LOG", "", 1);  // the operations it opens log nothing into the working folder
        static char name[] = "tarvo";
        static char* argv[] = {name, nullptr};
        program = std::make_unique<TVDemo>(1, argv);
        finalcut::setExitMessage("");  // the missing terminal is no news here
        clearPostedCommands();
        setModalStandIn([](finalcut::FDialog& dialog) {
            seeDialog(dialog);
            return cmCancel;
        });
    }

    static void TearDownTestSuite() {
        setModalStandIn({});
        program.reset();
    }

    void SetUp() override { seenDialogs().clear(); }

    // The dialogs seen since the test began, by title.
    static std::set<std::string> titlesSeen() {
        std::set<std::string> titles;
        for (const SeenDialog& dialog : seenDialogs()) titles.insert(dialog.title);
        return titles;
    }

    // The walk reached every one of the titles.
    static void expectSeen(const std::set<std::string>& titles) {
        const std::set<std::string> seen = titlesSeen();
        for (const std::string& title : titles)
            EXPECT_TRUE(seen.count(title) == 1) << "\"" << title << "\" was not opened";
    }

    static void expectNoSharedLetters() {
        for (const SeenDialog& dialog : seenDialogs())
            for (const std::string& letter : dialog.shared)
                ADD_FAILURE() << "\"" << dialog.title << "\" shares hot letter " << letter;
    }

    static void runCommands(std::initializer_list<int> commands) {
        for (int cmd : commands) program->handleCommand(cmd);
    }

    // A band and modifier for which the centre-channel dialog opens.
    static void useCentreBand() {
        for (uint8_t band = 0; band < 32; ++band) {
            if (centreFrequencyAllowed(band, 1)) {
                freqStorage[0] = band;
                freqStorage[1] = 1;
                return;
            }
        }
        FAIL() << "no band opens the centre-channel dialog";
    }

    static void useRadio(uint8_t type) {
        currentEprom = type;
        applyRadioTypeRule(type);
    }

    // Each list window opens its entry dialog on its own edit command.
    static void openEveryListEntry() {
        for (TFixedWindow* window : TFixedWindow::all())
            for (auto* child : window->getChildren())
                if (auto* list = dynamic_cast<TDataList*>(child))
                    for (int cmd : {cmEditChannel, cmEditScanA, cmEditScanB}) list->receiveCommand(cmd);
    }

    static std::unique_ptr<TVDemo> program;
};

std::unique_ptr<TVDemo> EveryDialog::program;

TEST_F(EveryDialog, MenuDialogsOfTheZ273GiveEachHotLetterToOneControl) {
    useRadio(Z273);
    useCentreBand();
    runCommands({cmAbout, cmOpenImage, cmSaveImageAs, cmMouseOptions, cmColours, cmBand, cmModifierCodes,
                 cmCentreFrequency, cmFunctionCodes1, cmFunctionCodes2, cmHeadingInput, cmEpromType,
                 cmComPort, cmEpromRead, cmEpromProgram, cmEpromVersion, cmExportCsv, cmImportCsv,
                 cmCompareImage});
    expectSeen({"About", "Open a File", "Save File As", "Mouse options", "Colours", "Frequency Band",
                "Modifier Codes", "Center Channel", "Radio Functions - Part 1", "Radio Functions - Part 2",
                "EPROM Heading", "EPROM TYPE", "Com Port", "Save Eprom Data To File",
                "Select File for Programming", "Communications", "Export CSV", "Import CSV",
                "Compare With File"});
    expectNoSharedLetters();
}

TEST_F(EveryDialog, RT85OptionDialogsGiveEachHotLetterToOneControl) {
    useRadio(RT85);
    runCommands({cmRT85Options, cmTxCarrier, cmScanInterval});
    useRadio(Z273);
    expectSeen({"RT 85 Eprom Options", "RT 85 Eprom TX Carrier", "RT 85 Eprom Scan Interval"});
    expectNoSharedLetters();
}

TEST_F(EveryDialog, ListEntryDialogsGiveEachHotLetterToOneControl) {
    openEveryListEntry();
    expectSeen({"Channel Settings", "Scan A", "Scan B"});
    expectNoSharedLetters();
}

// The hex editor and its edit dialog, the Communications dialog and the Differences window are built as their
// commands build them; the message boxes come in their three button sets.
TEST_F(EveryDialog, HexEditorCommsAndMessageBoxesGiveEachHotLetterToOneControl) {
    const std::vector<uint8_t> image(kImageSize, 0xFF);
    TVManual editor{image.data()};
    seeDialog(editor);
    TVManDial edit{0x123, 0x45};
    seeDialog(edit);
    Link link;
    TComms comms{link, kCommsBounds, 0, kCommsTitle};
    seeDialog(comms);
    showMessage(MsgKind::Information, "Done");
    askYesNo(MsgKind::Warning, "Sure?");
    askYesNoCancel(MsgKind::Error, "Save first?");
    showDifferences("radio.dat", {"band: 2 -> 3"});
    expectSeen({"Manual Edit", "EDIT", kCommsTitle, "Information", "Warning", "Error", "Differences"});
    expectNoSharedLetters();
}

// What the Communications dialog shows the operator on its first row, phase by phase: the
// line of the operation under way, or nothing for a phase that has none.
TEST_F(EveryDialog, CommsDialogShowsThePhaseOfTheOperationUnderWay) {
    const struct {
        int phase;
        const char* text;
        int column;
    } cases[] = {
        {kPhaseBlank, "BLANK Test In Progress", 13},
        {kPhaseRead, "READ In Progress", 15},
        {kPhaseProgram, "PROGRAMMING In Progress", 13},
        {kPhaseVersion, "VERSION Read In Progress", 12},
        {kPhaseVerify, "Verifying", 19},
        {0, nullptr, 0},
        {6, nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.phase);
        Link link;
        TComms comms{link, kCommsBounds, c.phase, kCommsTitle};
        using Shown = std::vector<std::pair<std::string, int>>;
        Shown firstRow;
        for (auto* child : comms.getChildren())
            if (auto* label = dynamic_cast<finalcut::FLabel*>(child); label && label->getY() == 1)
                firstRow.emplace_back(label->getText().toString(), label->getX());
        const Shown expected = c.text ? Shown{{c.text, c.column}} : Shown{};
        EXPECT_EQ(firstRow, expected);
    }
}

}  // namespace
