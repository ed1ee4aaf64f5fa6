#include "shell/tarvomain.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <new>

#include "data/data.h"
#include "shell/cmdline.h"
#include "shell/cmdtable.h"
#include "shell/commands.h"
#include "shell/dialogs.h"
#include "shell/escapekey.h"
#include "shell/fileflows.h"
#include "shell/fileops.h"
#include "shell/gadgets.h"
#include "shell/helpctx.h"
#include "shell/helpwin.h"
#include "shell/keyqueue.h"
#include "shell/menus.h"
#include "shell/msgbox.h"
#include "shell/statusline.h"
#include "shell/stopflow.h"
#include "shell/undo.h"
#include "shell/termkeys.h"

namespace {

TVDemo* theApp = nullptr;

std::function<void()>& passHook()
{
    static std::function<void()> hook;
    return hook;
}

// FINAL CUT reads its own options from the command line; the program's are different, so the
// framework sees the program name only.
const int& frameworkArgc()
{
    // Skipping the terminal's data request saves start-up time on xterm-like terminals.
    finalcut::FStartOptions::getInstance().terminal_data_request = false;
    static const int count = 1;
    return count;
}

char** frameworkArgv(char** argv)
{
    static char* args[2] = {nullptr, nullptr};
    args[0] = argv[0];
    return args;
}

// The plain widget that covers the terminal.
class TDesk final : public finalcut::FWidget {
public:
    explicit TDesk(finalcut::FWidget* parent) : FWidget{parent}
    {
        setGeometry(finalcut::FPoint{1, 1},
                    finalcut::FSize{parent->getDesktopWidth(), parent->getDesktopHeight()}, false);
        // The status line takes the last row.
        setBottomPadding(1, false);
    }
};

constexpr const char* RT85_REFUSAL = "This is Unavailable with RT 85 Eprom";

using std::chrono::milliseconds;

// The loop waits in its own pass, on the keyboard and until the next timer: the framework's read
// only looks whether a key is there.
constexpr uint64_t IDLE_READ_BLOCKING_US = 0;
// Longest wait with nothing due.
constexpr milliseconds LONGEST_IDLE_WAIT{1000};
// The bytes of an unfinished key (a lone ESC) are looked at again this soon.
constexpr milliseconds UNFINISHED_KEY_WAIT{5};
constexpr milliseconds CLOCK_TICK{60'000};

milliseconds untilNextClockTick()
{
    const auto now = std::chrono::duration_cast<milliseconds>(
        std::chrono::system_clock::now().time_since_epoch());
    return CLOCK_TICK - now % CLOCK_TICK;
}

// Sleeps until a key may be waiting or the time is up.
void waitForKeyboard(milliseconds longest)
{
    pollfd keyboard{STDIN_FILENO, POLLIN, 0};
    poll(&keyboard, 1, static_cast<int>(std::max(longest, milliseconds{0}).count()));
}

}  // namespace

TVDemo* app()
{
    return theApp;
}

void setPassHook(std::function<void()> hook)
{
    passHook() = std::move(hook);
}

void activateMenuBar()
{
    auto* bar = finalcut::FWidget::getMenuBar();
    if (bar == nullptr)
        return;
    finalcut::FAccelEvent ev{finalcut::Event::Accelerator, finalcut::FWidget::getFocusWidget()};
    finalcut::FApplication::sendEvent(bar, &ev);
}

void outOfMemory()
{
    showError("Not enough memory available to complete operation.");
}

// ---- Start-up ----

TVDemo::TVDemo(int argc, char** argv) : FApplication{frameworkArgc(), frameworkArgv(argv)}
{
    theApp = this;
    installKeyQueue();
    finalcut::FKeyboard::setReadBlockingTime(IDLE_READ_BLOCKING_US);
    root = new TDesk{this};
    finalcut::FWidget::setMainWidget(root);
    menuBar = new TMenuBar{root};
    statusLine = new TStatusLine{root, [this](int cmd) { statusCommand(cmd); }};
    startUp(argc, argv);
}

TVDemo::~TVDemo()
{
    clearPostedCommands();
    theApp = nullptr;
}

void TVDemo::startUp(int argc, char** argv)
{
    currentFileName.clear();
    const CommandLine line = parseCommandLine(argc, argv);
    if (!line.valid) {
        root->show();
        showError("Invalid command line");
        return;
    }
    startupFile = line.fileName;
    DataChanged = 0;
    FL_ReadConfigFile();

    const int columns = static_cast<int>(getDesktopWidth());
    const int rows = static_cast<int>(getDesktopHeight());
    clockView = new TClockView{root, columns};
    dateView = new TDateView{root, columns};
    dateView->update();
    currentEprom = Z273;
    eTypeView = new TETypeView{root, columns};
    changeView = new TChangeView{root, columns, rows};
    for (int cmd : {cmCentreFrequency, cmRT85Options, cmTxCarrier, cmScanInterval})
        disableCommand(cmd);
    showUndoHistory();
    DT_InitAllData();
    buildDesktopWindows();
    fileView = new TFileView{root, columns, rows};
    fileView->update();
    postCommand(cmAbout);
    RTdata[0] = RTdata[1] = RTdata[2] = 0;
    // The first screen the terminal shows is the desktop with the About box on it.
    setTerminalUpdates(TerminalUpdate::Stop);
    root->show();
    addTerminalKeys();
    started = true;
}

void TVDemo::buildDesktopWindows()
{
    setupData();
    setupDataScrollA();
    setupDataScrollB();
    setupDataOptions();
    setupChannels();
    // The channel list is where work starts.
    if (!TFixedWindow::all().empty()) {
        TFixedWindow* first = TFixedWindow::all().front();
        first->activateDialog();
        first->focusFirstChild();
    }
}

// Runs once the screen is up: the gadgets and the status line go on top of everything, and a
// file named on the command line is read as Open reads it.
void TVDemo::firstPass()
{
    firstPassDone = true;
    setTerminalUpdates(TerminalUpdate::Continue);
    for (finalcut::FWindow* w : std::initializer_list<finalcut::FWindow*>{
             statusLine, clockView, dateView, eTypeView, changeView, fileView})
        finalcut::FWindow::raiseWindow(w);
    loadStartupFile();
}

void TVDemo::loadStartupFile()
{
    if (startupFile.empty())
        return;
    if (!FL_StampOf(startupFile).exists) {
        // A new file: the first Save creates it.
        adoptCurrentFile(startupFile);
        return;
    }
    // A file that cannot be read leaves no current file, so that no Save overwrites it unasked.
    loadImageFile(startupFile);
}

// ---- The event loop's passes ----

void TVDemo::processExternalUserEvent()
{
    if (stopOnSignal())
        return;
    settleWaitingKeys();
    if (passHook())
        passHook()();
    if (started && !deferredWorkWaits()) {
        if (!firstPassDone)
            firstPass();
        runPostedCommand();
    }
    deliverWaitingKey(commandDue());
    if (started)
        updateGadgets();
    waitForNextEvent();
}

// Posted commands and the first pass wait for every modal run and an open menu to end, and for
// the bytes of a key on its way (a dialog that opens would throw them away).
bool TVDemo::deferredWorkWaits() const
{
    return anyModalRunning() || getOpenMenu() != nullptr || keyBytesWaiting();
}

bool TVDemo::commandDue() const
{
    return hasPostedCommands() && !deferredWorkWaits();
}

// With nothing to do at once, the screen is brought up to date and the pass sleeps until a key
// comes or the next timer or clock minute is due. The link's passes wait on their own.
void TVDemo::waitForNextEvent()
{
    if (passHook() || commandDue() || inputPending(commandDue()))
        return;
    if (hasPendingTerminalUpdates())
        forceTerminalUpdate();
    waitForKeyboard(keyBytesWaiting() ? UNFINISHED_KEY_WAIT : untilNextTimer());
}

milliseconds TVDemo::untilNextTimer() const
{
    milliseconds wait = std::min(LONGEST_IDLE_WAIT, untilNextClockTick());
    const auto now = getCurrentTime();
    if (const FTimerList* timers = getTimerList()) {
        for (const FTimerData& timer : *timers)
            if (timer.id != 0 && timer.object != nullptr)
                wait = std::min(wait, std::chrono::ceil<milliseconds>(timer.timeout - now));
    }
    return wait;
}

bool TVDemo::anyModalRunning() const
{
    return getModalDialogCounter() > 0 || modalDepth() > 0;
}

void TVDemo::updateGadgets()
{
    clockView->update();
    fileView->update();
    changeView->update();
    eTypeView->update();
}

void TVDemo::runPostedCommand()
{
    PostedCommand posted{};
    if (!takePostedCommand(posted))
        return;
    try {
        // Every change of the data is made by a posted command, so each becomes one undo step.
        runAsUndoStep(posted.cmd, [this, &posted] {
            if (posted.target != nullptr)
                posted.target->receiveCommand(posted.cmd);
            else
                handleCommand(posted.cmd);
        });
    } catch (const std::bad_alloc&) {
        outOfMemory();
    }
}

// ---- Keys of the status line ----

void TVDemo::statusCommand(int cmd)
{
    if (cmd == cmHelp) {
        runHelp();
        return;
    }
    if (!isCommandEnabled(cmd))
        return;
    if (anyModalRunning()) {
        // Inside a dialog the keys reach the dialog only (the hex editor saves on F2).
        if (TModalDialog* dialog = TModalDialog::topDialog())
            dialog->handleCommand(cmd);
        return;
    }
    postCommand(cmd);
}

void TVDemo::runHelp()
{
    showHelp(currentHelpContext());
}

// ---- Dispatch ----

void TVDemo::handleCommand(int cmd)
{
    if (isRefusedForRadio(cmd, currentEprom)) {
        showError(RT85_REFUSAL);
        return;
    }
    if (dispatchOwnCommand(cmd) || dispatchSettingsCommand(cmd) || dispatchEpromCommand(cmd))
        return;
    // Commands of the list views (Next, Previous, edit) go to the window in use.
    if (TFixedWindow* window = TFixedWindow::active())
        window->handleCommand(cmd);
}

bool TVDemo::dispatchOwnCommand(int cmd)
{
    switch (cmd) {
    case cmQuit: quitCommand(); return true;
    case cmHelp: runHelp(); return true;
    case cmMenu: activateMenuBar(); return true;
    case cmNext: TFixedWindow::activateNext(); return true;
    case cmRefreshData: broadcastRefresh(); return true;
    case cmAbout: aboutDlgBox(); return true;
    case cmNewImage: newImageCommand(); return true;
    case cmOpenImage: openFile("*.dat"); return true;
    case cmSaveImage: saveStoredData(); return true;
    case cmSaveImageAs: saveAsStoredData(); return true;
    case cmUndo: undoCommand(); return true;
    case cmRedo: redoCommand(); return true;
    case cmRunShell: shell(); return true;
    case cmMouseOptions: mouse(); return true;
    case cmColours: colors(); return true;
    default: return false;
    }
}

bool TVDemo::dispatchSettingsCommand(int cmd)
{
    switch (cmd) {
    case cmBand: setBand(); return true;
    case cmModifierCodes: setModifierCode(); return true;
    case cmCentreFrequency: setCenterProgrammed(); return true;
    case cmFunctionCodes1: functions1Input(); return true;
    case cmFunctionCodes2: functions2Input(); return true;
    case cmHeadingInput: headingInput(); return true;
    case cmRT85Options: RTOptions(); return true;
    case cmTxCarrier: RTTxCarrier(); return true;
    case cmScanInterval: RTScanInt(); return true;
    default: return false;
    }
}

bool TVDemo::dispatchEpromCommand(int cmd)
{
    switch (cmd) {
    case cmPrintReport: printDetails(); return true;
    case cmPrintHex: printHexDetails(); return true;
    case cmEpromType: getEpromType(); return true;
    case cmEpromBlank: getEpromBlankCheck(); return true;
    case cmEpromProgram: getEpromProgramCheck(); return true;
    case cmEpromAuto: getEpromAutoCheck(); return true;
    case cmEpromVerify: getEpromVerify(); return true;
    case cmEpromRead: getEpromRead(); return true;
    case cmEpromVersion: getEpromVersion(); return true;
    case cmComPort: setComPort(); return true;
    case cmManualEdit: manualEditFunc(); return true;
    default: return false;
    }
}

void TVDemo::quitCommand()
{
    if (!offerToSaveFirst("Data Has Changed.  Save Data Before Quiting?"))
        return;
    FApplication::quit();
}

// ---- File commands ----

void TVDemo::openFile(const std::string& pattern)
{
    openImageCommand(pattern);
}

void TVDemo::saveStoredData()
{
    saveImageCommand();
}

bool TVDemo::saveAsStoredData()
{
    return saveImageAsCommand();
}
