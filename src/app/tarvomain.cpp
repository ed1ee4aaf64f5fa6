#include "app/tarvomain.h"

#include <poll.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <new>

#include "app/menus.h"
#include "comms/eprom.h"
#include "data/data.h"
#include "editors/channels.h"
#include "editors/compare.h"
#include "editors/csvflow.h"
#include "editors/function.h"
#include "editors/options.h"
#include "editors/scrollv2.h"
#include "editors/scrollvi.h"
#include "hexedit/manual.h"
#include "platform/fileops.h"
#include "platform/numberlocale.h"
#include "platform/stopsignal.h"
#include "shell/cmdline.h"
#include "shell/cmdtable.h"
#include "shell/colordlg.h"
#include "shell/commands.h"
#include "shell/desklayout.h"
#include "shell/dialogs.h"
#include "shell/escapekey.h"
#include "shell/fileflows.h"
#include "shell/gadgets.h"
#include "shell/helpctx.h"
#include "shell/helpwin.h"
#include "shell/keyqueue.h"
#include "shell/mouseopt.h"
#include "shell/msgbox.h"
#include "shell/passhook.h"
#include "shell/sizenotice.h"
#include "shell/statusline.h"
#include "shell/stopflow.h"
#include "shell/termkeys.h"
#include "shell/undo.h"

namespace {

TVDemo* theApp = nullptr;

// FINAL CUT reads its own options from the command line; the program's are different, so the
// framework sees the program name only.
const int& frameworkArgc() {
    // Skipping the terminal's data request saves start-up time on xterm-like terminals.
    finalcut::FStartOptions::getInstance().terminal_data_request = false;
    static const int count = 1;
    return count;
}

char** frameworkArgv(char** argv) {
    static char* args[2] = {nullptr, nullptr};
    args[0] = argv[0];
    return args;
}

// The plain widget that covers the terminal.
class TDesk final : public finalcut::FWidget {
public:
    explicit TDesk(finalcut::FWidget* parent) : FWidget{parent} {
        cover();
        // The status line takes the last row.
        setBottomPadding(1, false);
    }

    void cover() {
        const FWidget* parent = getParentWidget();
        setGeometry(finalcut::FPoint{1, 1},
                    finalcut::FSize{parent->getDesktopWidth(), parent->getDesktopHeight()}, false);
    }
};

constexpr const char* kRt85Refusal = "This is Unavailable with RT 85 Eprom";

using std::chrono::milliseconds;

// The loop waits in its own pass, on the keyboard and until the next timer: the framework's read
// only looks whether a key is there.
constexpr uint64_t kIdleReadBlockingUs = 0;
// The bytes of an unfinished key (a lone ESC) are looked at again this soon.
constexpr milliseconds kUnfinishedKeyWait{5};
constexpr milliseconds kClockTick{60'000};

milliseconds untilNextClockTick() {
    const auto now =
        std::chrono::duration_cast<milliseconds>(std::chrono::system_clock::now().time_since_epoch());
    return kClockTick - now % kClockTick;
}

// The signals that must end a wait: a stop and a terminal resize.
sigset_t wakingSignals() {
    sigset_t signals = stopSignals();
    sigaddset(&signals, SIGWINCH);
    return signals;
}

bool wakingSignalCame() {
    return caughtStopSignal() != 0 || finalcut::FVTerm::getFOutput()->hasTerminalResized();
}

// Sleeps until a key may be waiting, a stop or resize signal came or the time is up. The signals
// are held from the look at them until the sleep, so one that comes in between ends the sleep
// instead of waiting for the next minute.
void waitForKeyboard(milliseconds longest) {
    const sigset_t waking = wakingSignals();
    sigset_t open;
    pthread_sigmask(SIG_BLOCK, &waking, &open);
    if (!wakingSignalCame()) {
        pollfd keyboard{STDIN_FILENO, POLLIN, 0};
        const auto ms = std::max(longest, milliseconds{0}).count();
        const timespec timeout{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1'000'000};
        ppoll(&keyboard, 1, &timeout, &open);
    }
    pthread_sigmask(SIG_SETMASK, &open, nullptr);
}

}  // namespace

TVDemo* app() { return theApp; }

void activateMenuBar() {
    auto* bar = finalcut::FWidget::getMenuBar();
    if (bar == nullptr) return;
    finalcut::FAccelEvent ev{finalcut::Event::Accelerator, finalcut::FWidget::getFocusWidget()};
    finalcut::FApplication::sendEvent(bar, &ev);
}

void outOfMemory() { showError("Not enough memory available to complete operation."); }

// ---- Start-up ----

TVDemo::TVDemo(int argc, char** argv) : FApplication{frameworkArgc(), frameworkArgv(argv)} {
    // The toolkit's constructor took the whole locale from the environment; the windows built
    // below already show numbers.
    keepNumbersLocaleFree();
    theApp = this;
    setUpCommandTable();
    installKeyQueue();
    finalcut::FKeyboard::setReadBlockingTime(kIdleReadBlockingUs);
    root = new TDesk{this};
    finalcut::FWidget::setMainWidget(root);
    menuBar = new TMenuBar{root};
    statusLine = new TStatusLine{root, terminalLayout().statusLine, [this](int cmd) { statusCommand(cmd); }};
    startUp(argc, argv);
}

void TVDemo::initTerminal() {
    FApplication::initTerminal();
    keepNumbersLocaleFree();
}

TVDemo::~TVDemo() {
    clearPostedCommands();
    theApp = nullptr;
}

void TVDemo::startUp(int argc, char** argv) {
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
    FL_RemoveDeadSpares(".");

    const DeskLayout layout = terminalLayout();
    clockView = new TClockView{root, layout.clock};
    dateView = new TDateView{root, layout.date};
    dateView->update();
    currentEprom = Z273;
    eTypeView = new TETypeView{root, layout.radioType};
    changeView = new TChangeView{root, layout.changeMarker};
    disableCommand(cmCentreFrequency);
    applyRadioTypeRule(currentEprom);
    showUndoHistory();
    DT_InitAllData();
    buildDesktopWindows(layout);
    fileView = new TFileView{root, layout.fileName};
    fileView->update();
    sizeNotice = new TSizeNotice{root};
    setKeyGate(admitsKey);
    postCommand(cmAbout);
    RTdata[0] = RTdata[1] = RTdata[2] = 0;
    // The first screen the terminal shows is the desktop with the About box on it.
    setTerminalUpdates(TerminalUpdate::Stop);
    root->show();
    addTerminalKeys();
    started = true;
}

void TVDemo::buildDesktopWindows(const DeskLayout& layout) {
    channelWindow = buildChannelListWindow(layout.channelList);
    scanWindowA = buildScanWindow(kScanListA, layout.scanA);
    scanWindowB = buildScanWindow(kScanListB, layout.scanB);
    optionsWindow = buildOptionsOverview(layout.options);
    channelsWindow = buildChannelsOverview(layout.channels);
    // The channel list is where work starts.
    if (!TFixedWindow::all().empty()) {
        TFixedWindow* first = TFixedWindow::all().front();
        first->activateDialog();
        first->focusFirstChild();
    }
}

// Runs once the screen is up: the gadgets and the status line go on top of everything, and a
// file named on the command line is read as Open reads it.
void TVDemo::firstPass() {
    firstPassDone = true;
    for (finalcut::FWindow* w : std::initializer_list<finalcut::FWindow*>{statusLine, clockView, dateView,
                                                                          eTypeView, changeView, fileView})
        finalcut::FWindow::raiseWindow(w);
    // A terminal too small from the start shows the notice only.
    layOut();
    // The gadgets are complete before anything reaches the terminal.
    updateGadgets();
    setTerminalUpdates(TerminalUpdate::Continue);
    loadStartupFile();
}

// ---- The terminal's size ----

DeskLayout TVDemo::terminalLayout() const {
    return deskLayout(static_cast<int>(getDesktopWidth()), static_cast<int>(getDesktopHeight()));
}

void TVDemo::onResize(finalcut::FResizeEvent* ev) {
    // The framework's part: the new size, its virtual terminal, every window adjusted.
    resize();
    if (started) layOut();
    redraw();
    ev->accept();
}

void TVDemo::layOut() {
    const DeskLayout layout = terminalLayout();
    static_cast<TDesk*>(root)->cover();
    if (layout.tooSmall) {
        sizeNotice->showFor(static_cast<int>(getDesktopWidth()), static_cast<int>(getDesktopHeight()));
        return;
    }
    sizeNotice->hideNotice();
    statusLine->setBounds(layout.statusLine);
    clockView->setBounds(layout.clock);
    dateView->setBounds(layout.date);
    eTypeView->setBounds(layout.radioType);
    changeView->setBounds(layout.changeMarker);
    fileView->setBounds(layout.fileName);
    channelWindow->setBounds(layout.channelList);
    scanWindowA->setBounds(layout.scanA);
    scanWindowB->setBounds(layout.scanB);
    optionsWindow->setBounds(layout.options);
    channelsWindow->setBounds(layout.channels);
    TModalDialog::recentreRunning();
}

// Below the least size only Alt-X is taken, unless the notice stands aside for a question.
bool TVDemo::admitsKey(finalcut::FKey key) {
    const TSizeNotice* notice = app() != nullptr ? app()->sizeNotice : nullptr;
    return notice == nullptr || !notice->isShown() || key == finalcut::FKey::Meta_x;
}

void TVDemo::loadStartupFile() {
    if (startupFile.empty()) return;
    if (!FL_StampOf(startupFile).exists) {
        // A new file: the first Save creates it.
        adoptCurrentFile(startupFile);
        return;
    }
    // A file that cannot be read leaves no current file, so that no Save overwrites it unasked.
    loadImageFile(startupFile);
}

// ---- The event loop's passes ----
//
// Every pass of every event loop, modal runs included, comes here. Its guards, in the order
// they run, and why each is there:
//  1. stopOnSignal: a stop signal ends every loop; from then on a pass does nothing else (the
//     open link is closed and changed data saved for recovery once, in the stop flow).
//  2. settleWaitingKeys: on a loaded machine the framework can throw a lone ESC away when its
//     key timeout runs out between its own two checks; while key bytes wait, the timeout is
//     taken here, in one step, so ESC always reaches the dialog it is meant to close.
//  3. passHook: the Communications dialog serves the link from here while an exchange runs,
//     inside its own modal run, where nothing below would run for it (it also shortens the ESC
//     timeout, so ESC cancels an exchange at once).
//  4. deferredWorkWaits: posted commands and the first pass wait for every modal run and an
//     open menu to end and for the bytes of a key on its way, because a dialog that opens
//     empties the framework's key buffer.
//  5. deliverWaitingKey: typed-ahead keys go out one a pass, to the view that has the focus when
//     their turn comes, and wait while a window is closing or a command is due: the framework
//     would give them to the view that is going away.
//  6. waitForNextEvent: the only sleep, and only when none of the above has work now; while a
//     hook is set the link waits on its own (see waitForLink).
// 4 and 5 wait for each other on purpose: a command waits for a half-read key, a key for a due
// command, so keys and commands run in the order they were typed. 2 is what makes ESC safe;
// the key queue (5) then hands that ESC out like any other key.

void TVDemo::processExternalUserEvent() {
    if (stopOnSignal()) return;
    settleWaitingKeys();
    if (passHook()) passHook()();
    if (started && !deferredWorkWaits()) {
        if (!firstPassDone) firstPass();
        runPostedCommand();
    }
    deliverWaitingKey(commandDue());
    if (started) showChanges();
    waitForNextEvent();
}

// What this pass changed goes to the terminal now, in one flush: the windows drawn in the pass
// are copied out too, not only what the framework's own pass already holds.
void TVDemo::showChanges() {
    refreshOverviews();
    updateGadgets();
    forceTerminalUpdate();
}

bool TVDemo::deferredWorkWaits() const {
    return anyModalRunning() || getOpenMenu() != nullptr || keyBytesWaiting();
}

bool TVDemo::commandDue() const { return hasPostedCommands() && !deferredWorkWaits(); }

// Sleeps until a key comes or the next timer or clock minute is due; a quit ends the loop at once.
void TVDemo::waitForNextEvent() {
    if (isQuit() || passHook() || commandDue() || inputPending(commandDue())) return;
    waitForKeyboard(keyBytesWaiting() ? kUnfinishedKeyWait : untilNextTimer());
}

milliseconds TVDemo::untilNextTimer() const {
    milliseconds wait = untilNextClockTick();
    const auto now = getCurrentTime();
    if (const FTimerList* timers = getTimerList()) {
        for (const FTimerData& timer : *timers)
            if (timer.id != 0 && timer.object != nullptr)
                wait = std::min(wait, std::chrono::ceil<milliseconds>(timer.timeout - now));
    }
    return wait;
}

bool TVDemo::anyModalRunning() const { return getModalDialogCounter() > 0 || modalDepth() > 0; }

void TVDemo::updateGadgets() {
    clockView->update();
    fileView->update();
    changeView->update();
    eTypeView->update();
}

void TVDemo::runPostedCommand() {
    PostedCommand posted{};
    if (!takePostedCommand(posted)) return;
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

void TVDemo::statusCommand(int cmd) {
    if (cmd == cmHelp) {
        runHelp();
        return;
    }
    if (!isCommandEnabled(cmd)) return;
    if (anyModalRunning()) {
        // Inside a dialog the keys reach the dialog only (the hex editor saves on F2).
        if (TModalDialog* dialog = TModalDialog::topDialog()) dialog->handleCommand(cmd);
        return;
    }
    postCommand(cmd);
}

void TVDemo::runHelp() { showHelp(currentHelpContext()); }

// ---- The command table ----

const std::vector<TVDemo::CommandRow>& TVDemo::commandTable() {
    using R = RadioRule;
    using M = MenuId;
    static const std::vector<CommandRow> rows{
        {cmMouseOptions, {M::System, "~M~ouse..."}, runMouseOptions, hcMouseEntry, R::Any},
        {cmColours, {M::System, "~C~olours..."}, runColourDialog, hcColoursEntry, R::Any},
        {cmComPort,
         {M::System, "Com ~P~ort..."},
         [] { runOnScreen([](EpromHost& host) { runComPort(host, currentPort); }); },
         hcComPortEntry,
         R::Any},
        {cmAbout,
         {M::System, "~A~bout...", nullptr, true},
         [] { app()->aboutDlgBox(); },
         hcAboutEntry,
         R::Any},
        {cmNewImage, {M::File, "~N~ew"}, newImageCommand, hcNewEntry, R::Any, "New"},
        {cmOpenImage, {M::File, "~O~pen...", "F3"}, openImageCommand, hcOpenEntry, R::Any, "Open"},
        {cmSaveImage, {M::File, "~S~ave", "F2"}, saveImageCommand, hcSaveEntry, R::Any},
        {cmSaveImageAs, {M::File, "save ~A~s..."}, [] { saveImageAsCommand(); }, hcSaveAsEntry, R::Any},
        {cmExportCsv, {M::File, "~E~xport CSV..."}, exportCsvCommand, hcExportCsvEntry, R::Any},
        {cmImportCsv, {M::File, "~I~mport CSV..."}, importCsvCommand, hcImportCsvEntry, R::Any, "Import CSV"},
        {cmCompareImage, {M::File, "~C~ompare..."}, compareCommand, hcCompareEntry, R::Any},
        {cmPrintReport,
         {M::File, "~P~rint..."},
         [] { runOnScreen([](EpromHost& host) { runPrint(host, PrintKind::Report); }); },
         hcPrintEntry,
         R::Any,
         "Print"},
        {cmPrintHex,
         {M::File, "~H~ex Print..."},
         [] { runOnScreen([](EpromHost& host) { runPrint(host, PrintKind::Hex); }); },
         hcPrintEntry,
         R::Any,
         "Hex Print"},
        {cmUndo, {M::File, "~U~ndo", "Alt-BkSp", true}, undoCommand, hcUndoEntry, R::Any},
        {cmRedo, {M::File, "~R~edo", "Ctrl-Y"}, redoCommand, hcRedoEntry, R::Any},
        {cmRunShell, {M::File, "~D~OS Shell", nullptr, true}, [] { app()->shell(); }, hcShellEntry, R::Any},
        {cmQuit, {M::File, "E~x~it", "Alt-X", true}, [] { app()->quitCommand(); }, hcExitEntry, R::Any},
        {cmEpromType,
         {M::Eprom, "~T~ype..."},
         [] { runOnScreen(runEpromType); },
         hcEpromType,
         R::Any,
         "Eprom Type"},
        {cmEpromBlank, {M::Eprom, "~B~lank"}, [] { runOnScreen(runEpromBlankCheck); }, hcBlankEntry, R::Any},
        {cmEpromProgram,
         {M::Eprom, "~P~rogram"},
         [] { runOnScreen(runEpromProgram); },
         hcProgramEntry,
         R::Any,
         "Program"},
        {cmEpromVerify,
         {M::Eprom, "~V~erify"},
         [] { runOnScreen(runEpromVerify); },
         hcVerifyEntry,
         R::Any,
         "Verify"},
        {cmEpromAuto,
         {M::Eprom, "~A~uto (B & P)"},
         [] { runOnScreen(runEpromAuto); },
         hcAutoEntry,
         R::Any,
         "Auto Program"},
        {cmEpromRead,
         {M::Eprom, "~R~ead..."},
         [] { runOnScreen(runEpromRead); },
         hcReadEntry,
         R::Any,
         "Eprom Read"},
        {cmEpromVersion,
         {M::Eprom, "Version ~I~nfo"},
         [] { runOnScreen(runEpromVersion); },
         hcVersionEntry,
         R::Any},
        {cmManualEdit, {M::Eprom, "~M~anual Edit"}, runManualEdit, hcVersionEntry, R::Any, "Manual Edit"},
        {cmBand, {M::Channels, "~B~and"}, runBandDialog, hcBandEntry, R::Any, "Band Change"},
        {cmModifierCodes,
         {M::Channels, "~M~odifier Codes"},
         runModifierDialog,
         hcModifierEntry,
         R::Any,
         "Modifier Change"},
        {cmCentreFrequency,
         {M::Channels, "~C~enter Frequency"},
         runCentreDialog,
         hcCentre,
         R::Any,
         "Center Frequency"},
        {cmFunctionCodes1,
         {M::Options, "Function Codes ~1~"},
         runFunctions1Input,
         hcFunctions1Entry,
         R::Z273Only,
         "Function Codes 1"},
        {cmFunctionCodes2,
         {M::Options, "Function Codes ~2~"},
         runFunctions2Input,
         hcFunctions2Entry,
         R::Z273Only,
         "Function Codes 2"},
        {cmHeadingInput, {M::Options, "~H~eading Input"}, runHeadingInput, hcHeading, R::Z273Only, "Heading"},
        {cmRT85Options,
         {M::Options, "~R~T 85 Options"},
         runRTOptions,
         hcRtOptionsEntry,
         R::RT85Only,
         "RT 85 Options"},
        {cmTxCarrier,
         {M::Options, "~T~X Carrier"},
         runRTTxCarrier,
         hcTxCarrierEntry,
         R::RT85Only,
         "TX Carrier"},
        {cmScanInterval,
         {M::Options, "~S~can Interval"},
         runRTScanInt,
         hcScanIntervalEntry,
         R::RT85Only,
         "Scan Interval"},
        {cmHelp, {}, [] { app()->runHelp(); }, hcNoContext, R::Any},
        {cmMenu, {}, activateMenuBar, hcNoContext, R::Any},
        {cmNext, {}, TFixedWindow::activateNext, hcNoContext, R::Any},
        {cmRefreshData, {}, broadcastRefresh, hcNoContext, R::Any},
    };
    return rows;
}

const TVDemo::CommandRow* TVDemo::commandRow(int cmd) {
    for (const CommandRow& row : commandTable())
        if (row.cmd == cmd) return &row;
    return nullptr;
}

void setUpCommandTable() {
    for (const TVDemo::CommandRow& row : TVDemo::commandTable()) {
        setRadioRule(row.cmd, row.radio);
        if (row.undoName != nullptr) setUndoStepName(row.cmd, row.undoName);
    }
}

unsigned commandHelpCtx(int cmd) {
    const TVDemo::CommandRow* row = TVDemo::commandRow(cmd);
    return row != nullptr ? row->helpCtx : hcNoContext;
}

// ---- Dispatch ----

void TVDemo::handleCommand(int cmd) {
    if (isRefusedForRadio(cmd, currentEprom)) {
        showError(kRt85Refusal);
        return;
    }
    if (const CommandRow* row = commandRow(cmd)) {
        row->handler();
        return;
    }
    // Commands of the list views (Next, Previous, edit) go to the window in use.
    if (TFixedWindow* window = TFixedWindow::active()) window->handleCommand(cmd);
}

void TVDemo::quitCommand() {
    // On a terminal too small for the desktop the question still shows.
    sizeNotice->setAside(true);
    const bool goAhead = offerToSaveFirst("Data Has Changed.  Save Data Before Quiting?");
    sizeNotice->setAside(false);
    if (goAhead) FApplication::quit();
}
