#include "link/epromflow.h"

#include "data/data.h"
#include "link/verify.h"

#include <cstring>

const FileDialogRequest kReadTargetDialog{"*.dat", "Save Eprom Data To File", FileButton::OK,
                                          FileOperation::ReadTarget};
const FileDialogRequest kProgramSourceDialog{"*.dat", "Select File for Programming", FileButton::Open,
                                             FileOperation::ProgramSource};
const FileDialogRequest kVerifySourceDialog{"*.dat", "Select File to Verify", FileButton::Open,
                                            FileOperation::VerifySource};
const FileDialogRequest kPrintSourceDialog{"*.dat", "Print a File", FileButton::Open,
                                           FileOperation::PrintSource};

namespace {

const char* const kContinueSuffix = "\n\nPress OK to continue";
const char* const kTypeNotSet = "Unable to Set EPROM Type";
const char* const kNoCommunication = "Communications Unavailable";
const char* const kDecodeProblem = "Problem reading file";
const char* const kSaveProblem = "Problem saving file";
const char* const kReadProblem = "Problem Reading EPROM";
const char* const kOverwriteQuestion = "WARNING: Overwrite Existing File ?";
const char* const kReadSaveQuestion = "WARNING: Data Has Changed. Save?";
const char* const kProgramSaveQuestion = "WARNING: EPROM can only be programmed from a saved file. Save?";
const char* const kVerifySaveQuestion = "WARNING: EPROM can only be verified against a saved file. Save?";
const char* const kPrintSaveQuestion = "WARNING: Data Has Changed. Save First?";
const char* const kLoseDataQuestion = "You Will Lose Current Data. Continue?";
const char* const kPrinterIoError = "Printer I/O Error";
const char* const kChipNotBlank = "chip not blank";

constexpr uint16_t kTypeRecordZ273 = 0;
constexpr uint16_t kTypeRecordRt85 = 1;
constexpr uint8_t kRt85BandNumber = 1;

// What the log says of an exchange: "ok", "timeout", "cancelled" or the message shown.
std::string logResult(const ExchangeResult& result, bool succeeded, const std::string& shown) {
    if (succeeded) return kLoggedOk;
    if (result.timedOut) return "timeout";
    if (result.text.empty() && result.end == ReplyEnd::None) return "cancelled";
    return shown;
}

// The reports show their box and give the log's result.
std::string typeFailureReport(EpromHost& host, ExchangeResult result) {
    const ExchangeResult exchanged = result;
    if (result.timedOut) {
        result.text = kTypeNotSet;
        host.information(kTimedOutNote);
    }
    host.information(withContinueSuffix(result.text));
    return logResult(exchanged, false, result.text);
}

std::string resultReport(EpromHost& host, ExchangeResult result, ReplyEnd success) {
    const ExchangeResult exchanged = result;
    if (result.text.empty()) {
        if (result.timedOut) host.information(kTimedOutNote);
        result.text = kNoCommunication;
    }
    host.information(withContinueSuffix(result.text));
    return logResult(exchanged, result.end == success, result.text);
}

// A unit that closed a read with blocks missing gets the same message as one that fell silent.
std::string readFailureText(const ExchangeResult& result) {
    return !result.text.empty() && result.end != ReplyEnd::ReadComplete ? result.text : kReadProblem;
}

std::string readFailureReport(EpromHost& host, const ExchangeResult& result) {
    const std::string text = readFailureText(result);
    if (text != kReadProblem) {
        host.information(withContinueSuffix(text));
    } else {
        if (result.timedOut) host.information(kTimedOutNote);
        host.warning(kReadProblem);
    }
    return logResult(result, false, text);
}

// Opens the link; false, with the operation logged and the reason shown, when another program
// holds the port.
bool linkOpened(EpromHost& host, ProgrammerOperation operation, const std::string& path, bool withImage) {
    const LinkOpening opening = host.openLink();
    if (!opening.inUse) return true;
    const std::string text = portInUseText(opening);
    host.warning(text);
    host.logOperation(operation, path, withImage, text);
    return false;
}

// Sets the EPROM type on a new dialog; false, with the result in type, when that failed.
bool typeSetOnNewDialog(EpromHost& host, int phase, ExchangeResult& type) {
    host.newDialog(phase);
    type = host.exchange(kOptionSetType);
    return !typeExchangeFailed(type);
}

// Opens the link and sets the type; when either fails, the link is closed and the operation
// logged with the failure.
bool typeSetOrLogged(EpromHost& host, int phase, ProgrammerOperation operation, const std::string& path,
                     bool withImage) {
    if (!linkOpened(host, operation, path, withImage)) return false;
    ExchangeResult type;
    if (typeSetOnNewDialog(host, phase, type)) return true;
    host.closeLink();
    host.logOperation(operation, path, withImage, typeFailureReport(host, type));
    return false;
}

// The last exchange of an operation: its request, the link closed, the result report; the
// log's result.
std::string finalExchange(EpromHost& host, uint8_t option, ReplyEnd success) {
    ExchangeResult result = host.exchange(option);
    host.closeLink();
    return resultReport(host, result, success);
}

// An operation that sets the EPROM type and then sends its own request on the same dialog.
void typedOperation(EpromHost& host, ProgrammerOperation operation, int phase, uint8_t option,
                    ReplyEnd success) {
    if (!typeSetOrLogged(host, phase, operation, "", false)) return;
    host.logOperation(operation, "", false, finalExchange(host, option, success));
}

// The saved file that Program, Auto and Verify work from, loaded into FileBuffer; empty when
// none was loaded.
std::string loadSourceFile(EpromHost& host, const char* question, const FileDialogRequest& dialog) {
    if (!host.offerToSaveFirst(question)) return "";
    // The file just saved (or else the current one) is the likely source.
    FileDialogRequest request = dialog;
    request.proposed = currentFileName;
    std::string path = host.chooseFile(request);
    // A chip is never programmed or verified from a partial image.
    return !path.empty() && host.openWholeImageFile(path) ? path : "";
}

// The chip read back into a buffer of its own and compared with FileBuffer; only a whole
// read-back is compared.
struct Verification {
    ExchangeResult read;
    bool done = false;
    VerifyResult result;
};

Verification readBack(EpromHost& host) {
    uint8_t chip[kImageSize];
    std::memset(chip, 0xFF, sizeof chip);
    Verification v;
    v.read = host.readChip(chip);
    v.done = readCompleted(v.read);
    if (v.done) v.result = compareImages(FileBuffer, chip);
    return v;
}

std::string verifyReport(EpromHost& host, const Verification& v, bool afterProgramming) {
    if (!v.done) {
        const std::string failure = readFailureText(v.read);
        if (v.read.timedOut) host.information(kTimedOutNote);
        host.information(withContinueSuffix(verifyNotDoneText(failure, afterProgramming)));
        return "verify not done: " + logResult(v.read, false, failure);
    }
    const std::string text =
        afterProgramming ? programVerifyText(v.result, currentEprom) : verifyText(v.result, currentEprom);
    host.information(withContinueSuffix(text));
    return verifyLogResult(v.result);
}

// Programming on the open link and, once the unit says it has finished, the read-back on a
// dialog of its own.
struct ProgramRun {
    ExchangeResult program;
    bool verified = true;  // the read-back was asked for
    Verification verify;
};

ProgramRun programAndReadBack(EpromHost& host, bool verify) {
    ProgramRun run;
    run.program = host.exchange(kOptionProgram);
    run.verified = verify;
    if (verify && run.program.end == ReplyEnd::ProgramComplete) {
        host.newDialog(kPhaseVerify);
        run.verify = readBack(host);
    }
    return run;
}

std::string programReport(EpromHost& host, const ProgramRun& run) {
    if (run.program.end != ReplyEnd::ProgramComplete || !run.verified)
        return resultReport(host, run.program, ReplyEnd::ProgramComplete);
    return verifyReport(host, run.verify, true);
}

// A target that is there must be a plain file, asked about before it is replaced: a FIFO or a
// device is refused before the chip is read, not after.
bool mayWriteReadTarget(EpromHost& host, const std::string& path) {
    const FileStamp target = host.fileStamp(path);
    if (!target.exists) return true;
    return target.regular && host.askYesNoCancel(kOverwriteQuestion) == Answer::Yes;
}

// The chosen file is written only now, once the chip came whole and decodes; until then
// neither the file nor the model has been touched.
// The log's result.
std::string keepChipImage(EpromHost& host, const std::string& path, const uint8_t* chip) {
    host.takeImageAsItsRadio(chip);
    if (!host.imageDecodes(chip)) {
        host.warning(kDecodeProblem);
        return kDecodeProblem;
    }
    const SaveResult saved = host.saveImage(path, chip);
    if (saved != SaveResult::Saved) {
        const char* problem = saved == SaveResult::OpenFailed ? kOpenProblem : kSaveProblem;
        host.warning(problem);
        return problem;
    }
    host.adoptReadImage(path, chip);
    return kLoggedOk;
}

void programFromFile(EpromHost& host, bool verify) {
    const std::string path = loadSourceFile(host, kProgramSaveQuestion, kProgramSourceDialog);
    if (path.empty()) return;
    if (!typeSetOrLogged(host, kPhaseProgram, ProgrammerOperation::Program, path, true)) return;
    const ProgramRun run = programAndReadBack(host, verify);
    host.closeLink();
    host.logOperation(ProgrammerOperation::Program, path, true, programReport(host, run));
}

// The type set, the blank check, then programming on the same link; the log's result. Auto
// keeps the unit's own words for a used chip.
std::string blankCheckThenProgram(EpromHost& host, ProgrammerOperation operation, bool verify) {
    ExchangeResult type;
    if (!typeSetOnNewDialog(host, kPhaseBlank, type)) return typeFailureReport(host, type);
    const ExchangeResult blank = host.exchange(kOptionBlank);
    if (!blankPassed(blank)) {
        // No reply, a used chip or an error reply: nothing is programmed.
        const std::string report = resultReport(host, blank, ReplyEnd::BlankPass);
        if (operation == ProgrammerOperation::Auto || blank.end != ReplyEnd::BlankFail) return report;
        host.warning(kChipNotBlank);
        return kNotBlankResult;
    }
    host.pause(kAutoPauseMs);
    host.newDialog(kPhaseProgram);
    return programReport(host, programAndReadBack(host, verify));
}

void programBlankChip(EpromHost& host, ProgrammerOperation operation, bool verify) {
    const std::string path = loadSourceFile(host, kProgramSaveQuestion, kProgramSourceDialog);
    if (path.empty()) return;
    if (!linkOpened(host, operation, path, true)) return;
    const std::string result = blankCheckThenProgram(host, operation, verify);
    host.closeLink();
    host.logOperation(operation, path, true, result);
}

}  // namespace

std::string withContinueSuffix(const std::string& text) { return text + kContinueSuffix; }

std::string withoutContinueSuffix(const std::string& text) {
    const std::size_t suffix = std::strlen(kContinueSuffix);
    const bool ends =
        text.size() >= suffix && text.compare(text.size() - suffix, suffix, kContinueSuffix) == 0;
    return ends ? text.substr(0, text.size() - suffix) : text;
}

std::string readIntoText(const std::string& path) {
    return "EPROM Read: " + std::to_string(kImageSize) + " bytes into " + path;
}

bool typeExchangeFailed(const ExchangeResult& result) { return !result.text.empty() || result.timedOut; }

std::string portInUseText(const LinkOpening& opening) {
    return opening.port + " (" + opening.device + ") is in use by another program";
}

bool readCompleted(const ExchangeResult& result) {
    return result.end == ReplyEnd::ReadComplete && result.coverage.whole();
}

bool blankPassed(const ExchangeResult& result) { return result.end == ReplyEnd::BlankPass; }

const char* printerMessage(PrinterStatus state) {
    switch (state) {
    case PrinterStatus::NotResponding: return "Printer Not Responding";
    case PrinterStatus::IoError: return kPrinterIoError;
    case PrinterStatus::OutOfPaper: return "Printer out of Paper";
    case PrinterStatus::Ready: break;
    }
    return "";
}

void runEpromVersion(EpromHost& host) {
    if (!linkOpened(host, ProgrammerOperation::Version, "", false)) return;
    host.newDialog(kPhaseVersion);
    host.logOperation(ProgrammerOperation::Version, "", false,
                      finalExchange(host, kOptionVersion, ReplyEnd::Version));
}

void runEpromBlankCheck(EpromHost& host) {
    typedOperation(host, ProgrammerOperation::Blank, kPhaseBlank, kOptionBlank, ReplyEnd::BlankPass);
}

void runEpromRead(EpromHost& host) {
    if (!host.offerToSaveFirst(kReadSaveQuestion)) return;
    std::string path = host.chooseFile(kReadTargetDialog);
    if (path.empty()) return;
    if (!mayWriteReadTarget(host, path)) {
        host.warning(kOpenProblem);
        return;
    }
    uint8_t chip[kImageSize];
    std::memset(chip, 0xFF, sizeof chip);
    if (!typeSetOrLogged(host, kPhaseRead, ProgrammerOperation::Read, path, false)) return;
    ExchangeResult result = host.readChip(chip);
    host.closeLink();
    if (!readCompleted(result)) {
        host.logOperation(ProgrammerOperation::Read, path, false, readFailureReport(host, result));
        return;
    }
    const std::string kept = keepChipImage(host, path, chip);
    host.logOperation(ProgrammerOperation::Read, path, kept == kLoggedOk, kept);
}

void runEpromProgram(EpromHost& host) { programFromFile(host, true); }

void runEpromProgramWithoutVerify(EpromHost& host) { programFromFile(host, false); }

void runEpromAuto(EpromHost& host) { programBlankChip(host, ProgrammerOperation::Auto, true); }

void runEpromProgramOnBlankChip(EpromHost& host, bool verify) {
    programBlankChip(host, ProgrammerOperation::Program, verify);
}

void runEpromVerify(EpromHost& host) {
    const std::string path = loadSourceFile(host, kVerifySaveQuestion, kVerifySourceDialog);
    if (path.empty()) return;
    if (!typeSetOrLogged(host, kPhaseVerify, ProgrammerOperation::Verify, path, true)) return;
    const Verification v = readBack(host);
    host.closeLink();
    host.logOperation(ProgrammerOperation::Verify, path, true, verifyReport(host, v, false));
}

void selectRadioType(uint8_t radioType) {
    currentEprom = radioType;
    if (radioType == RT85) freqStorage[0] = kRt85BandNumber;
}

void runEpromType(EpromHost& host) {
    uint16_t record = currentEprom == RT85 ? kTypeRecordRt85 : kTypeRecordZ273;
    if (!host.runTypeDialog(record)) return;
    if (DataChanged && host.askYesNo(kLoseDataQuestion) != Answer::Yes) return;
    host.resetModel();
    selectRadioType(record == kTypeRecordRt85 ? RT85 : Z273);
    host.applyTypeRule();
    // After the type is set, so the windows show the new type's defaults.
    host.refreshWindows();
}

void runComPort(EpromHost& host, uint8_t& currentPort) {
    uint16_t record = currentPort == 2 ? 1 : 0;
    if (!host.runPortDialog(record)) return;
    if (int(record) != int(currentPort) - 1) DataChanged = 1;
    currentPort = record == 1 ? 2 : 1;
    host.writeConfiguration(currentPort);
}

void runPrint(EpromHost& host, PrintKind kind) {
    if (!host.offerToSaveFirst(kPrintSaveQuestion)) return;
    std::string path = host.chooseFile(kPrintSourceDialog);
    if (!path.empty() && !host.openImageFile(path)) return;
    PrinterStatus state = host.printerState();
    if (state != PrinterStatus::Ready) {
        host.error(printerMessage(state));
        return;
    }
    if (!host.print(kind)) {
        host.error(kPrinterIoError);
        return;
    }
    host.information("Printed to " + printerDestination());
}

PassOutcome commsPass(uint32_t now, uint32_t start, uint8_t limitSecs,
                      const std::function<bool()>& takeWaiting) {
    if (int64_t(now) - int64_t(start) > limitSecs) return PassOutcome::TimedOut;
    return takeWaiting() ? PassOutcome::ReplyEnded : PassOutcome::Running;
}

bool phaseLine(int phase, PhaseLine& line) {
    switch (phase) {
    case kPhaseBlank: line = {13, "BLANK Test In Progress"}; return true;
    case kPhaseRead: line = {15, "READ In Progress"}; return true;
    case kPhaseProgram: line = {13, "PROGRAMMING In Progress"}; return true;
    case kPhaseVersion: line = {12, "VERSION Read In Progress"}; return true;
    case kPhaseVerify: line = {19, "Verifying"}; return true;
    }
    return false;
}

std::string progressText(int phase, unsigned bytes) {
    const char* verb = phase == kPhaseRead      ? "read"
                       : phase == kPhaseProgram ? "programmed"
                       : phase == kPhaseVerify  ? "verified"
                                                : nullptr;
    if (!verb) return "";
    if (bytes > unsigned(kImageSize)) bytes = kImageSize;
    return std::to_string(bytes) + " bytes " + verb + " of " + std::to_string(kImageSize);
}
