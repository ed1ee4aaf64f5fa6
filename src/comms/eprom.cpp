#include "comms/eprom.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "data/data.h"
#include "link/exchange.h"
#include "link/oplog.h"
#include "link/pcserial.h"
#include "link/serprtcl.h"
#include "platform/clock.h"
#include "platform/fileops.h"
#include "platform/stopsignal.h"
#include "shell/cluster.h"
#include "shell/cmdtable.h"
#include "shell/commands.h"
#include "shell/escapekey.h"
#include "shell/filedlg.h"
#include "shell/fileflows.h"
#include "shell/helpctxs.h"
#include "shell/msgbox.h"
#include "shell/passhook.h"
#include "shell/radiofit.h"
#include "shell/screentext.h"

namespace {

// While an exchange runs the loop turns about every millisecond, so that replies are taken as
// they arrive; afterwards the keyboard blocks for its usual time again.
constexpr uint64_t kFastReadBlockingUs = 500;
constexpr int kPassWaitNs = 500'000;
// A lone ESC counts as the key once nothing followed it for this long.
constexpr uint64_t kFastEscTimeoutUs = 40'000;

class FastPasses {
public:
    explicit FastPasses(std::function<void()> pass)
        : blocking{finalcut::FKeyboard::getReadBlockingTime()}, escTimeout{escapeKeyTimeout()} {
        finalcut::FKeyboard::setReadBlockingTime(kFastReadBlockingUs);
        setEscapeKeyTimeout(kFastEscTimeoutUs);
        setPassHook(std::move(pass));
    }
    ~FastPasses() {
        setPassHook({});
        finalcut::FKeyboard::setReadBlockingTime(blocking);
        setEscapeKeyTimeout(escTimeout);
    }
    FastPasses(const FastPasses&) = delete;
    FastPasses& operator=(const FastPasses&) = delete;

private:
    uint64_t blocking;
    uint64_t escTimeout;
};

std::string centred(const std::string& text, int width) {
    const int pad = std::max(0, (width - int(text.size())) / 2);
    return std::string(std::size_t(pad), ' ') + text;
}

constexpr Bounds kProgressBounds{3, 2, 45, 3};

}  // namespace

// ---- The Communications dialog ----

TComms::TComms(Link& link, const Bounds& bounds, int phase, const std::string& title)
    : TModalDialog{title, bounds}, link{link}, phase{phase} {
    PhaseLine line{};
    if (phaseLine(phase, line)) addStaticText(this, line.text, Bounds{line.left, 1, 45, 2});
    addStaticText(this, "Press ESC or CANCEL to Exit Communications", Bounds{3, 3, 45, 4});
    addButton("~C~ancel", cmCancel, Bounds{18, 4, 28, 6});
    progressLine = addStaticText(this, "", kProgressBounds);
    openExchangeClock(link);
}

TComms::~TComms() = default;

void TComms::runExchange() {
    outcome = PassOutcome::Running;
    finished = false;
    progressDrawn = false;
    showProgress();
    FastPasses fast{[this] { pass(); }};
    execute();
}

void TComms::onShow(finalcut::FShowEvent* ev) {
    TModalDialog::onShow(ev);
    // From the second exchange on, the window that got the keyboard back when the run before
    // ended is still the active one; without this ESC and Cancel would not reach the dialog.
    activateDialog();
}

void TComms::pass() {
    if (finished) return;
    // Until a key or a received byte may be waiting, at most half a millisecond.
    waitForLink(link, STDIN_FILENO, kPassWaitNs);
    // A window opened over the dialog (help) must not end under it; the link is still served.
    if (outcome == PassOutcome::Running) {
        outcome = exchangePass(link);
        showProgress();
    }
    if (outcome != PassOutcome::Running && topDialog() == this) finish();
}

void TComms::finish() {
    finished = true;
    if (outcome == PassOutcome::TimedOut) {
        endExchangeByTimeOut(link);
        endModal(cmCancel);
        return;
    }
    endModal(cmOK);
}

void TComms::showProgress() {
    if (progressDrawn && link.linkProgress == shownProgress) return;
    const std::string text = progressText(phase, link.linkProgress);
    if (text.empty()) return;
    shownProgress = link.linkProgress;
    progressDrawn = true;
    progressLine->setText(centred(text, kProgressBounds.width()));
    progressLine->redraw();
}

// ---- The host of the operations on this screen ----

namespace {

struct RadioDialogLayout {
    const char* title;
    Bounds bounds;
    unsigned helpCtx;
    Bounds ok, cancel, buttons, label;
    std::vector<std::string> items;
    const char* labelText;
};

// Title, bounds and help context; OK, Cancel, the radio buttons and their label; the items.
const RadioDialogLayout kTypeDialog{
    "EPROM TYPE",   {20, 5, 60, 15}, hcEpromType,   {4, 7, 14, 9},
    {17, 7, 27, 9}, {4, 2, 36, 4},   {8, 1, 21, 2}, {"Midland ~M~obile (Z-273)", "~A~WA Mobile (RT 85)"},
    "~T~ype"};
// Wide enough for the device beside each port.
const RadioDialogLayout kPortDialog{"Com Port",     {4, 5, 76, 13},     hcPortDialog,
                                    {5, 5, 15, 7},  {18, 5, 28, 7},     {6, 2, 17, 4},
                                    {10, 1, 21, 2}, {"COM 1", "COM 2"}, "~P~ort"};
// Where the text beside the first radio button goes; the others follow a row each.
constexpr Bounds kPortDeviceBounds{18, 2, 70, 3};

void addTextsBeside(TModalDialog& dialog, const std::vector<std::string>& texts, const Bounds& first) {
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const int row = first.top + int(i);
        addStaticText(&dialog, cutWord(shownText(texts[i]), std::size_t(first.width())),
                      Bounds{first.left, row, first.right, row + 1});
    }
}

// OK, Cancel, the radio buttons and their label, in that order, and a text beside each
// button; false after Cancel.
bool runRadioDialog(const RadioDialogLayout& layout, uint16_t& record,
                    const std::vector<std::string>& beside = {}, const Bounds& besideBounds = {}) {
    TModalDialog dialog{layout.title, layout.bounds};
    dialog.setHelpCtx(layout.helpCtx);
    auto* ok = dialog.addButton("~O~K", cmOK, layout.ok, true);
    dialog.addButton("Cancel", cmCancel, layout.cancel);
    auto* buttons = new TRadioButtons{&dialog, layout.items, layout.buttons};
    addLabel(&dialog, layout.labelText, layout.label, buttons);
    addTextsBeside(dialog, beside, besideBounds);
    buttons->setValue(record);
    ok->setFocus();
    if (dialog.execute() != cmOK) return false;
    record = buttons->value();
    return true;
}

// The log of this run: its first failure is told once.
OperationsLog operationsLog;

class ScreenHost : public EpromHost {
public:
    void information(const std::string& text) override { showInformation(text); }
    void warning(const std::string& text) override { showWarning(text); }
    void error(const std::string& text) override { showError(text); }
    Answer askYesNoCancel(const std::string& text) override {
        return ::askYesNoCancel(MsgKind::Warning, text);
    }
    Answer askYesNo(const std::string& text) override { return ::askYesNo(MsgKind::Warning, text); }

    bool offerToSaveFirst(const std::string& question) override { return ::offerToSaveFirst(question); }
    std::string chooseFile(const FileDialogRequest& request) override {
        std::string path;
        return runFileDialog(fileDialogFor(request), path) ? path : std::string{};
    }
    bool openImageFile(const std::string& path) override { return loadImageFile(path); }
    bool openWholeImageFile(const std::string& path) override { return loadWholeImageFile(path); }
    FileStamp fileStamp(const std::string& path) override { return FL_StampOf(path); }
    SaveResult saveImage(const std::string& path, const uint8_t* image) override {
        return FL_SaveImageFile(path, image);
    }
    void takeImageAsItsRadio(const uint8_t* image) override { ::takeImageAsItsRadio(image); }
    bool imageDecodes(const uint8_t* image) override { return DT_ImageDecodes(image) == 1; }
    void adoptReadImage(const std::string& path, const uint8_t* image) override {
        takeChipImage(path, image);
        showInformation(readIntoText(path));
    }
    void resetModel() override {
        DT_InitAllData();
        currentFileName.clear();
        DataChanged = 0;
    }
    void applyTypeRule() override { applyRadioTypeRule(currentEprom); }
    void refreshWindows() override { broadcastRefresh(); }
    void writeConfiguration(uint8_t port) override {
        currentPort = port;
        if (!FL_WriteConfigFile()) showWarning("Problem saving configuration");
    }

    LinkOpening openLink() override { return SE_Init(link, currentPort); }
    void closeLink() override {
        SE_Close(link);
        const std::string traceProblem = SE_TraceProblem(link);
        if (!traceProblem.empty()) showWarning(traceProblem);
    }
    void newDialog(int phase) override {
        comms.reset();
        comms = std::make_unique<TComms>(link, kCommsBounds, phase, kCommsTitle);
    }
    ExchangeResult exchange(uint8_t option) override { return exchangeInto(option, FileBuffer); }
    ExchangeResult readChip(uint8_t* image) override { return exchangeInto(kOptionRead, image); }
    void pause(int milliseconds) override { sleepMilliseconds(milliseconds); }
    void logOperation(ProgrammerOperation operation, const std::string& file, bool withImage,
                      const std::string& result) override {
        // A stop signal ends the exchange as a cancel would; the log tells it apart.
        const std::string logged = caughtStopSignal() ? kInterruptedResult : result;
        const std::string port = portLogText(currentPort, serialDevicePath(currentPort));
        if (operationsLog.record(operation, file, withImage, logged, port))
            showWarning(operationsLog.problem());
    }

    bool runTypeDialog(uint16_t& record) override { return runRadioDialog(kTypeDialog, record); }
    bool runPortDialog(uint16_t& record) override {
        return runRadioDialog(kPortDialog, record, {serialDevicePath(1), serialDevicePath(2)},
                              kPortDeviceBounds);
    }

    PrinterStatus printerState() override { return printerStatus(); }
    bool print(PrintKind kind) override {
        PrinterJob job;
        if (!job.open()) return false;
        if (kind == PrintKind::Report) {
            DT_PrintData(job.stream());
        } else {
            DT_PrintHexData(job.stream());
        }
        return job.close();
    }

private:
    ExchangeResult exchangeInto(uint8_t option, uint8_t* image) {
        startExchange(link, option, image);
        comms->runExchange();
        return finishExchange(link);
    }

    Link link;  // the link of this operation
    std::unique_ptr<TComms> comms;
};

}  // namespace

FileDialogSpec fileDialogFor(const FileDialogRequest& request) {
    const unsigned helpCtx = request.operation == FileOperation::ReadTarget ? hcSaveAsDialog : hcOpenDialog;
    return {request.pattern, request.title, request.button, helpCtx, kImageFileHistory, request.proposed};
}

// ---- The commands ----

void runOnScreen(const std::function<void(EpromHost&)>& operation) {
    ScreenHost host;
    operation(host);
}
