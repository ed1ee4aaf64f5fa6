#include "link/epromflow.h"

#include "data/data.h"

#include <cstring>

uint8_t timeoutSecs = EXCHANGE_TIMEOUT_SECS;
uint8_t timedOut = 0;

const FileDialogRequest READ_TARGET_DIALOG{"*.dat", "Save Eprom Data To File", FileButton::OK, 16, 100};
const FileDialogRequest PROGRAM_SOURCE_DIALOG{"*.dat", "Select File for Programming", FileButton::Open, 19, 100};
const FileDialogRequest PRINT_SOURCE_DIALOG{"*.dat", "Print a File", FileButton::Open, 19, 100};

namespace {

const char* const CONTINUE_SUFFIX = "\n\nPress OK to continue";
const char* const TIMED_OUT_NOTE = "OK";
const char* const TYPE_NOT_SET = "Unable to Set EPROM Type";
const char* const NO_COMMUNICATION = "Communications Unavailable";
const char* const OPEN_PROBLEM = "Problem opening file";
const char* const DECODE_PROBLEM = "Problem reading file";
const char* const SAVE_PROBLEM = "Problem saving file";
const char* const READ_PROBLEM = "Problem Reading EPROM";
const char* const OVERWRITE_QUESTION = "WARNING: Overwrite Existing File ?";
const char* const READ_SAVE_QUESTION = "WARNING: Data Has Changed. Save?";
const char* const PROGRAM_SAVE_QUESTION =
    "WARNING: EPROM can only be programmed from a saved file. Save?";
const char* const PRINT_SAVE_QUESTION = "WARNING: Data Has Changed. Save First?";
const char* const LOSE_DATA_QUESTION = "You Will Lose Current Data. Continue?";
const char* const PRINTER_IO_ERROR = "Printer I/O Error";

constexpr uint16_t TYPE_RECORD_Z273 = 0;
constexpr uint16_t TYPE_RECORD_RT85 = 1;
constexpr uint8_t RT85_BAND_NUMBER = 1;

void typeFailureReport(EpromHost& host, ExchangeResult result) {
    if (result.timedOut) {
        result.text = TYPE_NOT_SET;
        host.information(TIMED_OUT_NOTE);
    }
    host.information(withContinueSuffix(result.text));
}

void resultReport(EpromHost& host, ExchangeResult result) {
    if (result.text.empty()) {
        if (result.timedOut) host.information(TIMED_OUT_NOTE);
        result.text = NO_COMMUNICATION;
    }
    host.information(withContinueSuffix(result.text));
}

void readFailureReport(EpromHost& host, const ExchangeResult& result) {
    // A unit that closed a read with blocks missing gets the same message as one that fell silent.
    if (!result.text.empty() && result.end != ReplyEnd::ReadComplete) {
        host.information(withContinueSuffix(result.text));
        return;
    }
    if (result.timedOut) host.information(TIMED_OUT_NOTE);
    host.warning(READ_PROBLEM);
}

// Opens the link and sets the EPROM type on a new dialog; false, with the result in type,
// when that failed.
bool openAndSetType(EpromHost& host, int phase, ExchangeResult& type) {
    host.openLink();
    host.newDialog(phase);
    type = host.exchange(OPTION_SET_TYPE);
    return !typeExchangeFailed(type);
}

// The last exchange of an operation: its request, the link closed, the result report.
void finalExchange(EpromHost& host, uint8_t option) {
    ExchangeResult result = host.exchange(option);
    host.closeLink();
    resultReport(host, result);
}

// An operation that sets the EPROM type and then sends its own request on the same dialog.
void typedOperation(EpromHost& host, int phase, uint8_t option) {
    ExchangeResult type;
    if (!openAndSetType(host, phase, type)) {
        host.closeLink();
        typeFailureReport(host, type);
        return;
    }
    finalExchange(host, option);
}

bool loadProgrammingSource(EpromHost& host) {
    if (!host.offerToSaveFirst(PROGRAM_SAVE_QUESTION)) return false;
    std::string path = host.chooseFile(PROGRAM_SOURCE_DIALOG);
    // A chip is never programmed from a partial image.
    return !path.empty() && host.openWholeImageFile(path);
}

bool mayWriteReadTarget(EpromHost& host, const std::string& path) {
    return !host.fileExists(path) || host.askYesNoCancel(OVERWRITE_QUESTION) == Answer::Yes;
}

// The chosen file is written only now, once the chip came whole and decodes; until then
// neither the file nor the model has been touched.
void keepChipImage(EpromHost& host, const std::string& path, const uint8_t* chip) {
    if (!host.imageDecodes(chip)) {
        host.warning(DECODE_PROBLEM);
        return;
    }
    const SaveResult saved = host.saveImage(path, chip);
    if (saved != SaveResult::Saved) {
        host.warning(saved == SaveResult::OpenFailed ? OPEN_PROBLEM : SAVE_PROBLEM);
        return;
    }
    host.adoptReadImage(path, chip);
}

}  // namespace

std::string withContinueSuffix(const std::string& text) { return text + CONTINUE_SUFFIX; }

bool typeExchangeFailed(const ExchangeResult& result) { return !result.text.empty() || result.timedOut; }

bool readCompleted(const ExchangeResult& result) {
    return result.end == ReplyEnd::ReadComplete && result.coverage.whole();
}

bool blankPassed(const ExchangeResult& result) { return result.end == ReplyEnd::BlankPass; }

const char* printerMessage(PrinterStatus state) {
    switch (state) {
        case PrinterStatus::NotResponding: return "Printer Not Responding";
        case PrinterStatus::IoError: return PRINTER_IO_ERROR;
        case PrinterStatus::OutOfPaper: return "Printer out of Paper";
        case PrinterStatus::Ready: break;
    }
    return "";
}

void runEpromVersion(EpromHost& host) {
    host.openLink();
    host.newDialog(PHASE_VERSION);
    finalExchange(host, OPTION_VERSION);
}

void runEpromBlankCheck(EpromHost& host) { typedOperation(host, PHASE_BLANK, OPTION_BLANK); }

void runEpromRead(EpromHost& host) {
    if (!host.offerToSaveFirst(READ_SAVE_QUESTION)) return;
    std::string path = host.chooseFile(READ_TARGET_DIALOG);
    if (path.empty()) return;
    if (!mayWriteReadTarget(host, path)) {
        host.warning(OPEN_PROBLEM);
        return;
    }
    uint8_t chip[IMAGE_SIZE];
    std::memset(chip, 0xFF, sizeof chip);
    ExchangeResult type;
    if (!openAndSetType(host, PHASE_READ, type)) {
        host.closeLink();
        typeFailureReport(host, type);
        return;
    }
    ExchangeResult result = host.readChip(chip);
    host.closeLink();
    if (!readCompleted(result)) {
        readFailureReport(host, result);
        return;
    }
    keepChipImage(host, path, chip);
}

void runEpromProgram(EpromHost& host) {
    if (loadProgrammingSource(host)) typedOperation(host, PHASE_PROGRAM, OPTION_PROGRAM);
}

void runEpromAuto(EpromHost& host) {
    if (!loadProgrammingSource(host)) return;
    ExchangeResult type;
    if (!openAndSetType(host, PHASE_BLANK, type)) {
        typeFailureReport(host, type);
        host.closeLink();
        return;
    }
    ExchangeResult blank = host.exchange(OPTION_BLANK);
    if (!blankPassed(blank)) {
        // No reply, a used chip or an error reply: nothing is programmed.
        resultReport(host, blank);
        host.closeLink();
        return;
    }
    host.pause(AUTO_PAUSE_MS);
    host.newDialog(PHASE_PROGRAM);
    ExchangeResult result = host.exchange(OPTION_PROGRAM);
    resultReport(host, result);
    host.closeLink();
}

void runEpromType(EpromHost& host) {
    uint16_t record = currentEprom == RT85 ? TYPE_RECORD_RT85 : TYPE_RECORD_Z273;
    if (!host.runTypeDialog(record)) return;
    if (DataChanged && host.askYesNo(LOSE_DATA_QUESTION) != Answer::Yes) return;
    host.resetModel();
    if (record == TYPE_RECORD_RT85) {
        currentEprom = RT85;
        freqStorage[0] = RT85_BAND_NUMBER;
    } else {
        currentEprom = Z273;
    }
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
    if (!host.offerToSaveFirst(PRINT_SAVE_QUESTION)) return;
    std::string path = host.chooseFile(PRINT_SOURCE_DIALOG);
    if (!path.empty() && !host.openImageFile(path)) return;
    PrinterStatus state = host.printerState();
    if (state != PrinterStatus::Ready) {
        host.error(printerMessage(state));
        return;
    }
    if (!host.print(kind)) host.error(PRINTER_IO_ERROR);
}

PassOutcome commsPass(uint32_t now, uint32_t start, uint8_t limitSecs, const std::function<bool()>& takeWaiting) {
    if (int64_t(now) - int64_t(start) > limitSecs) return PassOutcome::TimedOut;
    return takeWaiting() ? PassOutcome::ReplyEnded : PassOutcome::Running;
}

bool phaseLine(int phase, PhaseLine& line) {
    switch (phase) {
        case PHASE_BLANK: line = {13, "BLANK Test In Progress"}; return true;
        case PHASE_READ: line = {15, "READ In Progress"}; return true;
        case PHASE_PROGRAM: line = {13, "PROGRAMMING In Progress"}; return true;
        case PHASE_VERSION: line = {12, "VERSION Read In Progress"}; return true;
    }
    return false;
}

std::string progressText(int phase, unsigned bytes) {
    const char* verb = phase == PHASE_READ ? "read" : phase == PHASE_PROGRAM ? "programmed" : nullptr;
    if (!verb) return "";
    if (bytes > unsigned(IMAGE_SIZE)) bytes = IMAGE_SIZE;
    return std::to_string(bytes) + " bytes " + verb + " of " + std::to_string(IMAGE_SIZE);
}
