// The programmer operations on the command line: the host that answers the operation flows
// without a screen (the command's file for every file dialog, Yes to overwriting the file the
// command names, the messages kept for standard error) and runs each exchange in a loop of its
// own, and the exit code the outcome gives.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "link/epromflow.h"
#include "link/linkstate.h"
#include "rules/stamp.h"

// Where the unit hangs: COM1 or COM2 as the driver maps them, or a terminal device.
struct LinkPort {
    uint8_t com = 0;     // 1 or 2; 0 when device is named
    std::string device;  // a path, used when com is 0
};

// "COM1" and "COM2" (any case) are the driver's ports; any other value is a device path.
LinkPort linkPortOf(const std::string& value);

struct CliSettings {
    std::string file;  // the file of the command: the read's target, the source of program and verify
    LinkPort port;
    bool progress = false;     // draw the phase and the bytes moved on standard error
    bool typeGiven = false;    // --type named the radio type; else each image is read as the type it fits
    HeadingStamp stamp;        // put onto the source image before it is sent; the file stays as it is
    bool checkSource = false;  // refuse a source image that the check finds problems in
    bool logged = true;        // a line in the operations log per operation
    std::string batch;         // the batch (batchId) the operation belongs to, empty for none
    // Takes the progress instead of standard error: the bytes moved ("798 bytes programmed of
    // 2048"), or the phase where none are counted ("BLANK Test In Progress").
    std::function<void(const std::string&)> progressSink;
};

// The port tarvo.opt holds: "COM1" or "COM2".
std::string configuredPortName();

// What an operation left behind, for its exit code.
struct OperationOutcome {
    int stopSignal = 0;                 // the stop signal that cut it short, 0 for none
    bool fileProblem = false;           // a file could not be loaded, decoded, stamped or written
    bool refused = false;               // the check found problems in the source image
    std::string result;                 // the result the operations log got, empty when none was logged
    ReplyEnd lastEnd = ReplyEnd::None;  // how the last exchange ended
};

// 0 done, 1 verify mismatch or a refused source, 2 a file error, 3 a link failure or time-out, 4 the chip is
// not blank, 128 + N stopped by signal N.
int operationExitCode(const OperationOutcome& outcome);

struct CliMessage {
    bool information;  // a result the flow shows; warnings and errors are not
    std::string text;  // without the line that asks for OK
};

class CliHost : public EpromHost {
public:
    explicit CliHost(CliSettings settings);

    // With the stop signal caught since the program started, if any.
    OperationOutcome outcome() const;
    const std::vector<CliMessage>& messages() const { return shown; }
    const ExchangeResult& lastExchange() const { return last; }

    void information(const std::string& text) override;
    void warning(const std::string& text) override;
    void error(const std::string& text) override;
    Answer askYesNoCancel(const std::string& text) override;
    Answer askYesNo(const std::string& text) override;

    bool offerToSaveFirst(const std::string& question) override;
    std::string chooseFile(const FileDialogRequest& request) override;
    bool openImageFile(const std::string& path) override;
    bool openWholeImageFile(const std::string& path) override;
    FileStamp fileStamp(const std::string& path) override;
    SaveResult saveImage(const std::string& path, const uint8_t* image) override;
    void takeImageAsItsRadio(const uint8_t* image) override;
    bool imageDecodes(const uint8_t* image) override;
    void adoptReadImage(const std::string& path, const uint8_t* image) override;
    void resetModel() override;
    void applyTypeRule() override;
    void refreshWindows() override;
    void writeConfiguration(uint8_t port) override;

    LinkOpening openLink() override;
    void closeLink() override;
    void newDialog(int phase) override;
    ExchangeResult exchange(uint8_t option) override;
    ExchangeResult readChip(uint8_t* image) override;
    void pause(int milliseconds) override;
    void logOperation(ProgrammerOperation operation, const std::string& file, bool withImage,
                      const std::string& result) override;

    bool runTypeDialog(uint16_t& record) override;
    bool runPortDialog(uint16_t& record) override;
    PrinterStatus printerState() override;
    bool print(PrintKind kind) override;

private:
    ExchangeResult exchangeInto(uint8_t option, uint8_t* image);
    void showProgress();
    void clearProgress();
    void say(bool isInformation, const std::string& text);
    void takeFittingType(const std::string& path, const uint8_t* image);
    std::string stampSource(const std::string& path);
    bool sourcePassesCheck(const std::string& path);

    CliSettings settings;
    OperationOutcome done;
    std::vector<CliMessage> shown;
    Link link;  // the link of this run's operation
    ExchangeResult last;
    int phase = 0;
    bool progressDrawn = false;
    unsigned shownProgress = 0;
};
