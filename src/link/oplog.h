// The operations log: one line per programmer operation, appended to tarvo.log in the working
// folder (TARVO_LOG names another file; set and empty turns the log off), so that a fleet's
// chips can be traced to the images that went into them.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/data.h"
#include "platform/appendfile.h"

enum class ProgrammerOperation : uint8_t { Version, Blank, Read, Program, Auto, Verify };

// "VERSION", "BLANK", "READ", "PROGRAM", "AUTO", "VERIFY".
const char* operationName(ProgrammerOperation operation);
// "Z-273" or "RT 85".
const char* radioShortName(uint8_t radioType);

struct LogEntry {
    std::time_t when = 0;
    ProgrammerOperation operation = ProgrammerOperation::Version;
    std::string file;  // empty for an operation without one
    uint8_t radioType = Z273;
    bool hasImage = false;  // the image is known: its CRC-32 goes into the line
    uint32_t crc = 0;
    std::string serial;  // the heading's numbers, empty where the image has none
    std::string customer1;
    std::string customer2;
    std::string port;    // the port and its device, as portLogText gives it; empty for none
    std::string batch;   // the batch of a batch's radio: its file and start time (batchId)
    std::string result;  // "ok", "verify ok", "timeout", "cancelled" or the message shown
};

// The batch field: the batch file's absolute path and the time the batch started,
// "/bench/radios.csv 2024-05-01 14:05:12", so that two runs of one file stay apart.
std::string batchId(const std::string& batchFile, std::time_t started);

// What the log calls the port: "COM1:/dev/ttyUSB0" for COM port 1 or 2, else the device.
std::string portLogText(uint8_t com, const std::string& device);

// The file as the log names it: absolute, so that a line says which file wherever it was run.
std::string loggedFilePath(const std::string& file);

// The CRC-32 of the image and, where it carries a heading (a Z-273 image with the heading
// marker), the serial and customer numbers as the model decoded them.
void describeImage(LogEntry& entry, const uint8_t* image, const HeadingRecord& heading);

// Date and time, operation, then key=value fields separated by tabs; the texts are kept on
// one line. serial is "-" where the image has none (or there is no image).
std::string logLine(const LogEntry& entry);

// The serial field of a line whose image carries no heading serial.
constexpr const char* kNoSerial = "-";

// A line of the log read back, from this version or an older one (which had no port, no
// serial for an image without one, and the file as given).
struct LoggedOperation {
    std::string when;                                         // "2024-05-01 14:05:12", local time
    std::string operation;                                    // "PROGRAM"
    std::vector<std::pair<std::string, std::string>> fields;  // key and value, in the line's order
    // The value of the field, empty when the line has none.
    std::string field(const std::string& key) const;
};

// The line as logLine wrote it; nothing for a line that is no log line.
std::optional<LoggedOperation> parseLogLine(const std::string& line);

// The operations of the log file, oldest first; skipped counts the lines that are none. False
// when the file cannot be read, errno saying why (EINVAL: not a regular file, such as a FIFO).
bool readOperationsLog(const std::string& path, std::vector<LoggedOperation>& operations, unsigned& skipped);

// The last of the operations with this serial field, or null.
const LoggedOperation* lastOperationFor(const std::vector<LoggedOperation>& operations,
                                        const std::string& serial);

// The log file for the value of TARVO_LOG (null when unset): tarvo.log by default, empty when
// the log is off.
std::string operationsLogPath(const char* variable);

// The result of an operation a stop signal cut short (tarvo-cli says the word on standard error).
constexpr const char* kInterruptedResult = "interrupted";

// What the operator is told, once, when the log cannot be written.
constexpr const char* kLogProblem = "Problem writing log";

class OperationsLog {
public:
    // Appends the line to the file without waiting (a FIFO whose reader stopped loses it);
    // true only for the first failure of the run, when the operator is to be told once.
    bool append(const std::string& path, const std::string& line);
    // The line of an operation on the current radio type through port (portLogText), appended
    // to the file TARVO_LOG names; with the image, its CRC and heading numbers from FileBuffer
    // and the model. True as append gives it.
    bool record(ProgrammerOperation operation, const std::string& file, bool withImage,
                const std::string& result, const std::string& port);
    // Every line recorded from now on names the batch (batchId); empty for none.
    void setBatch(const std::string& id) { batch = id; }
    // What the operator is told: "Problem writing log: 1 line lost".
    std::string problem() const { return linesLostText(kLogProblem, linesLost); }

private:
    std::string batch;
    bool failedBefore = false;
    unsigned long linesLost = 0;  // in this run
};
