#include "cli/clihost.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <utility>

#include "cli/commands.h"
#include "cli/inputfile.h"
#include "data/data.h"
#include "link/exchange.h"
#include "link/pcserial.h"
#include "link/serprtcl.h"
#include "link/tarvotest.h"
#include "link/trace.h"
#include "link/verify.h"
#include "platform/clock.h"
#include "platform/stopsignal.h"
#include "rules/imagecheck.h"

namespace {

// Nothing but the link to wait for: a pass may sleep longer than the screen's, as received
// bytes wake it at once.
constexpr long kPassWaitNs = 20'000'000;
const char* const kDevicePortName = "device";

OperationsLog operationsLog;

// The length is tested first, which keeps the four indexes in range: "com1" matches, while "COM10"
// has five characters and ends up as a device path. The casts are needed because toupper is
// undefined for negative char values.
bool isComPort(const std::string& value, char digit) {
    return value.size() == 4 && std::toupper(static_cast<unsigned char>(value[0])) == 'C' &&
           std::toupper(static_cast<unsigned char>(value[1])) == 'O' &&
           std::toupper(static_cast<unsigned char>(value[2])) == 'M' && value[3] == digit;
}

}  // namespace

LinkPort linkPortOf(const std::string& value) {
    LinkPort port;
    if (isComPort(value, '1'))
        port.com = 1;
    else if (isComPort(value, '2'))
        port.com = 2;
    else
        port.device = value;
    return port;
}

std::string configuredPortName() {
    FL_ReadConfigFile();
    return "COM" + std::to_string(currentPort);
}

int operationExitCode(const OperationOutcome& outcome) {
    if (outcome.stopSignal) return stopExitCode(outcome.stopSignal);
    if (outcome.fileProblem) return exitcode::kTrouble;
    if (outcome.refused) return exitcode::kDifferent;
    if (outcome.result == kLoggedOk || outcome.result == kVerifyOkResult) return exitcode::kDone;
    if (outcome.result.rfind(kVerifyFailedResult, 0) == 0) return exitcode::kDifferent;
    if (outcome.lastEnd == ReplyEnd::BlankFail) return exitcode::kNotBlank;
    return exitcode::kLinkFailure;
}

CliHost::CliHost(CliSettings settings) : settings{std::move(settings)} {}

OperationOutcome CliHost::outcome() const {
    OperationOutcome outcome = done;
    outcome.stopSignal = caughtStopSignal();
    return outcome;
}

// Once stopped, what the flow says of the exchange cut short is no news: "interrupted" is.
void CliHost::say(bool isInformation, const std::string& text) {
    if (!caughtStopSignal()) shown.push_back({isInformation, withoutContinueSuffix(text)});
}

// The bare "OK" note of a time-out says nothing on a line of its own: the trace's words do.
void CliHost::information(const std::string& text) {
    say(true, text == kTimedOutNote ? timeoutNote(link.timeoutSecs) : text);
}
void CliHost::warning(const std::string& text) { say(false, text); }
void CliHost::error(const std::string& text) { say(false, text); }
// The only question is whether to overwrite the file the command names: it asked for that.
Answer CliHost::askYesNoCancel(const std::string&) { return Answer::Yes; }
Answer CliHost::askYesNo(const std::string&) { return Answer::No; }

// The command line holds no unsaved data.
bool CliHost::offerToSaveFirst(const std::string&) { return true; }

// The file a read is to write is checked before the link opens, not after the chip was read.
std::string CliHost::chooseFile(const FileDialogRequest& request) {
    const bool writes = request.operation == FileOperation::ReadTarget;
    if (!writes || FL_MaySaveTo(settings.file)) return settings.file;
    done.fileProblem = true;
    say(false, std::string(kOpenProblem) + ": " + settings.file);
    logOperation(ProgrammerOperation::Read, settings.file, false, kOpenProblem);
    return "";
}
bool CliHost::openImageFile(const std::string& path) { return openWholeImageFile(path); }

void CliHost::takeFittingType(const std::string& path, const uint8_t* image) {
    if (settings.typeGiven) return;
    std::string note;
    currentEprom = fittingRadioType(path, image, note);
    if (!note.empty()) say(false, note);
}

// The heading of the command line put onto FileBuffer and the model; why not, or empty.
std::string CliHost::stampSource(const std::string& path) {
    if (settings.stamp.empty()) return {};
    const StampedImage stamped = stampHeading(FileBuffer, currentEprom, settings.stamp);
    std::string failure;
    for (const std::string& problem : stamped.problems)
        failure += (failure.empty() ? "" : "\n") + path + ": " + problem;
    if (!failure.empty()) return failure;
    for (const std::string& warning : stamped.warnings) say(false, path + ": warning: " + warning);
    std::memcpy(FileBuffer, stamped.image.data(), sizeof FileBuffer);
    DT_ReadFile();
    return {};
}

bool CliHost::sourcePassesCheck(const std::string& path) {
    if (!settings.checkSource) return true;
    const std::vector<std::string> problems = modelProblems();
    if (problems.empty()) return true;
    for (const std::string& problem : problems) say(false, path + ": " + problem);
    say(false, path + ": not programmed: the check finds " + std::to_string(problems.size()) + " problem" +
                   (problems.size() == 1 ? "" : "s") + "; --force programs it anyway");
    done.refused = true;
    return false;
}

bool CliHost::openWholeImageFile(const std::string& path) {
    std::string failure = loadImage(path);
    if (failure.empty()) takeFittingType(path, FileBuffer);
    const std::string problem = failure.empty() ? decodeLoadedImage() : std::string();
    if (!problem.empty()) failure = path + ": " + problem;
    if (failure.empty()) failure = stampSource(path);
    if (failure.empty()) {
        currentFileName = path;
        return sourcePassesCheck(path);
    }
    done.fileProblem = true;
    say(false, failure);
    return false;
}

FileStamp CliHost::fileStamp(const std::string& path) { return FL_StampOf(path); }

SaveResult CliHost::saveImage(const std::string& path, const uint8_t* image) {
    // A stopped read leaves no file, even when the chip came whole just before.
    if (caughtStopSignal()) return SaveResult::WriteFailed;
    const SaveResult saved = FL_SaveImageFile(path, image);
    if (saved != SaveResult::Saved) done.fileProblem = true;
    return saved;
}

// The chip's image is kept in the command's file.
void CliHost::takeImageAsItsRadio(const uint8_t* image) { takeFittingType(settings.file, image); }

bool CliHost::imageDecodes(const uint8_t* image) {
    const bool decodes = DT_ImageDecodes(image) == 1;
    if (!decodes) done.fileProblem = true;
    return decodes;
}

void CliHost::adoptReadImage(const std::string& path, const uint8_t* image) {
    // The copy takes sizeof FileBuffer bytes, so image must be at least that long and must not
    // overlap FileBuffer.
    std::memcpy(FileBuffer, image, sizeof FileBuffer);
    DT_ReadFile();
    currentFileName = path;
    DataChanged = 0;
    say(true, readIntoText(path));
}

// Asked only by commands the command line does not have (the type and port dialogs, printing).
void CliHost::resetModel() { DT_InitAllData(); }
void CliHost::applyTypeRule() {}
void CliHost::refreshWindows() {}
void CliHost::writeConfiguration(uint8_t) {}
bool CliHost::runTypeDialog(uint16_t&) { return false; }
bool CliHost::runPortDialog(uint16_t&) { return false; }
PrinterStatus CliHost::printerState() { return PrinterStatus::NotResponding; }
bool CliHost::print(PrintKind) { return false; }

LinkOpening CliHost::openLink() {
    if (settings.port.com) return SE_Init(link, settings.port.com);
    return SE_InitDevice(link, kDevicePortName, settings.port.device);
}

void CliHost::closeLink() {
    SE_Close(link);
    const std::string traceProblem = SE_TraceProblem(link);
    if (!traceProblem.empty()) say(false, traceProblem);
}

void CliHost::newDialog(int newPhase) {
    phase = newPhase;
    openExchangeClock(link);
}

ExchangeResult CliHost::exchange(uint8_t option) { return exchangeInto(option, FileBuffer); }
ExchangeResult CliHost::readChip(uint8_t* image) { return exchangeInto(kOptionRead, image); }
void CliHost::pause(int milliseconds) { sleepMilliseconds(milliseconds); }

void CliHost::logOperation(ProgrammerOperation operation, const std::string& file, bool withImage,
                           const std::string& result) {
    done.result = caughtStopSignal() ? kInterruptedResult : result;
    // A log that cannot be written is news also after a stop.
    const std::string port = portLogText(settings.port.com, settings.port.com ? serialDevicePath(settings.port.com)
                                                                                : settings.port.device);
    if (!settings.logged) return;
    operationsLog.setBatch(settings.batch);
    if (operationsLog.record(operation, file, withImage, done.result, port))
        shown.push_back({false, operationsLog.problem()});
}

ExchangeResult CliHost::exchangeInto(uint8_t option, uint8_t* image) {
    // After a stop signal nothing more is sent: the flow only winds down.
    if (caughtStopSignal()) return ExchangeResult{};
    startExchange(link, option, image);
    PassOutcome outcome = PassOutcome::Running;
    // A signal ends the wait for the link at once; the pass after it ends the exchange.
    while (outcome == PassOutcome::Running && !caughtStopSignal()) {
        waitForLink(link, -1, kPassWaitNs);
        outcome = exchangePass(link);
        showProgress();
    }
    if (outcome == PassOutcome::TimedOut) endExchangeByTimeOut(link);
    clearProgress();
    last = finishExchange(link);
    done.lastEnd = last.end;
    return last;
}

void CliHost::showProgress() {
    if (!settings.progress || (progressDrawn && link.linkProgress == shownProgress)) return;
    PhaseLine line{};
    if (!phaseLine(phase, line)) return;
    const std::string bytes = progressText(phase, link.linkProgress);
    shownProgress = link.linkProgress;
    progressDrawn = true;
    if (settings.progressSink) return settings.progressSink(bytes.empty() ? line.text : bytes);
    std::fprintf(stderr, "\r%s%s%s\033[K", line.text, bytes.empty() ? "" : ": ", bytes.c_str());
    std::fflush(stderr);
}

void CliHost::clearProgress() {
    if (!progressDrawn) return;
    progressDrawn = false;
    if (!settings.progressSink) std::fputs("\r\033[K", stderr);
}
