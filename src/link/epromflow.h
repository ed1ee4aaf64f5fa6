// The programmer operations, the type and port choices and the print commands as sequences of
// steps against a host that owns the screen, the files and the link. Keeping the order of the
// steps and the choice of every message here lets them be checked without a terminal or a unit.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "link/hostui.h"
#include "link/oplog.h"
#include "link/serprtcl.h"
#include "link/tarvotest.h"
#include "platform/fileops.h"
#include "platform/printer.h"

// Request options of callOption.
constexpr uint8_t kOptionBlank = 1;
constexpr uint8_t kOptionRead = 2;
constexpr uint8_t kOptionProgram = 3;
constexpr uint8_t kOptionVersion = 4;
constexpr uint8_t kOptionSetType = 5;

// Phase numbers of the Communications dialog.
constexpr int kPhaseBlank = 1;
constexpr int kPhaseRead = 2;
constexpr int kPhaseProgram = 3;
constexpr int kPhaseVersion = 4;
constexpr int kPhaseVerify = 5;

constexpr int kAutoPauseMs = 200;

// How an exchange ended, as the operations judge it.
struct ExchangeResult {
    std::string text;  // result text of the reply handling, empty when no reply gave one
    bool timedOut = false;
    ReplyEnd end = ReplyEnd::None;
    ReadCoverage coverage;  // what its read blocks brought
};

// The file dialogs the commands open.
extern const FileDialogRequest kReadTargetDialog;
extern const FileDialogRequest kProgramSourceDialog;
extern const FileDialogRequest kVerifySourceDialog;
extern const FileDialogRequest kPrintSourceDialog;

enum class PrintKind { Report, Hex };

class EpromHost {
public:
    virtual ~EpromHost() = default;

    // Message boxes (warning questions).
    virtual void information(const std::string& text) = 0;
    virtual void warning(const std::string& text) = 0;
    virtual void error(const std::string& text) = 0;
    virtual Answer askYesNoCancel(const std::string& text) = 0;
    virtual Answer askYesNo(const std::string& text) = 0;

    // Files and the model.
    // With unsaved changes asks the question and saves on Yes; false when the command stops.
    virtual bool offerToSaveFirst(const std::string& question) = 0;
    virtual std::string chooseFile(const FileDialogRequest& request) = 0;  // empty when cancelled
    // Loads, decodes and adopts a file as the Open command does, with its messages.
    virtual bool openImageFile(const std::string& path) = 0;
    // As openImageFile, but a file that is not exactly one image is refused ("Problem opening file").
    virtual bool openWholeImageFile(const std::string& path) = 0;
    virtual FileStamp fileStamp(const std::string& path) = 0;  // links followed; never opens it
    // Replaces the file only when every byte was written; on failure the old file stays whole.
    virtual SaveResult saveImage(const std::string& path, const uint8_t* image) = 0;
    // Before an image is decoded: when it fits only the radio type not in use, the screen asks
    // whether to switch to that type; the command line takes it unless a type was given.
    virtual void takeImageAsItsRadio(const uint8_t* image) = 0;
    // Whether the image would decode; the model and FileBuffer stay as they are.
    virtual bool imageDecodes(const uint8_t* image) = 0;
    // The image becomes FileBuffer and the model, the path the current file; the windows are
    // refreshed and the changed flag cleared.
    virtual void adoptReadImage(const std::string& path, const uint8_t* image) = 0;
    virtual void resetModel() = 0;  // defaults, no current file, changed flag clear
    virtual void applyTypeRule() = 0;
    virtual void refreshWindows() = 0;
    virtual void writeConfiguration(uint8_t port) = 0;

    // The programmer link. A port that another program holds is not opened: the operation stops
    // there and says so.
    virtual LinkOpening openLink() = 0;
    virtual void closeLink() = 0;
    virtual void newDialog(int phase) = 0;
    virtual ExchangeResult exchange(uint8_t option) = 0;
    // The read exchange, its blocks going into image (2048 bytes) and nowhere else.
    virtual ExchangeResult readChip(uint8_t* image) = 0;
    virtual void pause(int milliseconds) = 0;
    // One line in the operations log; with the image, its CRC and heading numbers from
    // FileBuffer and the model.
    virtual void logOperation(ProgrammerOperation operation, const std::string& file, bool withImage,
                              const std::string& result) = 0;

    // Dialogs of the settings; false when cancelled.
    virtual bool runTypeDialog(uint16_t& record) = 0;
    virtual bool runPortDialog(uint16_t& record) = 0;

    // The printer.
    virtual PrinterStatus printerState() = 0;  // read once, before any output
    virtual bool print(PrintKind kind) = 0;    // false when a write or the close failed
};

// The log's result of an operation that did what was asked.
constexpr const char* kLoggedOk = "ok";
// The log's result of a programming that found the chip not blank.
constexpr const char* kNotBlankResult = "not blank";
// The message of a file that cannot be opened or created.
constexpr const char* kOpenProblem = "Problem opening file";
// The note shown before the result of an exchange that ran out of time.
constexpr const char* kTimedOutNote = "OK";

std::string withContinueSuffix(const std::string& text);
// A result text as a box shows it, without the line that asks for OK.
std::string withoutContinueSuffix(const std::string& text);
// "EPROM Read: 2048 bytes into PATH", once the read image has been kept.
std::string readIntoText(const std::string& path);
bool typeExchangeFailed(const ExchangeResult& result);
// "COM1 (/dev/ttyUSB0) is in use by another program".
std::string portInUseText(const LinkOpening& opening);
// The unit ended the read and every address arrived in a good block, no frame lost.
bool readCompleted(const ExchangeResult& result);
bool blankPassed(const ExchangeResult& result);
const char* printerMessage(PrinterStatus state);

void runEpromVersion(EpromHost& host);
void runEpromBlankCheck(EpromHost& host);
void runEpromRead(EpromHost& host);
void runEpromProgram(EpromHost& host);
// Programs as runEpromProgram does, and takes the unit's word for the result without reading
// the chip back.
void runEpromProgramWithoutVerify(EpromHost& host);
void runEpromAuto(EpromHost& host);
// Program with a blank check first on the same link, logged as Program: a used chip ("chip not
// blank", logged kNotBlankResult) or no answer ends it before any block is sent.
void runEpromProgramOnBlankChip(EpromHost& host, bool verify);
// Reads the chip and compares it with a saved file; never writes the chip.
void runEpromVerify(EpromHost& host);
void runEpromType(EpromHost& host);
// The type the type dialog sets on a reset model, with the first band the RT 85 has.
void selectRadioType(uint8_t radioType);
// currentPort is passed in and out so that this logic stays free of the shell.
void runComPort(EpromHost& host, uint8_t& currentPort);
void runPrint(EpromHost& host, PrintKind kind);

// One pass of the Communications dialog's loop.
enum class PassOutcome { Running, TimedOut, ReplyEnded };
// The time-out first, then the waiting bytes through takeWaiting (true when a reply ended
// the exchange).
PassOutcome commsPass(uint32_t now, uint32_t start, uint8_t limitSecs,
                      const std::function<bool()>& takeWaiting);

// The phase line of the dialog: its text and left column; false for a phase without one.
struct PhaseLine {
    int left;
    const char* text;
};
bool phaseLine(int phase, PhaseLine& line);

// The progress line of the dialog: bytes read, programmed or verified of the image, empty for the
// other phases.
std::string progressText(int phase, unsigned bytes);
