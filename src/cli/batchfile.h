// A batch of radios: the rows of a batch file, what the log says was done before, and the
// summary of a run, as text and as JSON.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "link/oplog.h"
#include "rules/stamp.h"

// One radio: the row of the batch file that names it.
struct BatchRadio {
    int line = 0;
    std::string serial;  // as the row gives it
    std::string image;   // the image's path, relative ones taken from the batch file's folder
    HeadingStamp stamp;  // the serial and whatever other heading fields the row gives
    std::string port;    // the row's Port, empty when any port of the batch may take it
};

struct BatchFile {
    std::vector<BatchRadio> radios;
    std::vector<std::string> problems;  // "radios.csv:4: no Serial"; nothing runs when any
};

// The columns Serial and Image are required; Model, Customer1, Customer2, Date and Port may be
// given. A serial named twice is refused: the log could not tell the two radios apart.
BatchFile readBatchFile(const std::string& text, const std::string& path);

// "COM1,COM2, /dev/ttyUSB3" as its ports; blanks around a name go, empty names are left out.
std::vector<std::string> portList(const std::string& text);

// The radio with this serial (as the log has it) was programmed and verified before from this
// very image: its last line in the log says result=ok with the same CRC-32.
bool doneBefore(const std::vector<LoggedOperation>& log, const std::string& serial, uint32_t crc);

// What became of one radio.
struct RadioResult {
    std::string serial;
    std::string image;   // the image file
    std::string port;    // where it ran; empty when it did not
    std::string result;  // as the log's result: "ok", "not blank", "verify failed at 0x01A4", ...
    int exitCode = 0;    // as tarvo-cli program gives it for this radio
    bool hasCrc = false;  // the stamped image is known
    uint32_t crc = 0;
    long long milliseconds = -1;  // its run, -1 when it did not run
    bool resumed = false;         // done before, per the log
};

// The result of a radio that was not run.
constexpr const char* kSkippedResult = "skipped";
constexpr const char* kNotStartedResult = "not started";
// A dry run's result for a radio that would be programmed.
constexpr const char* kReadyResult = "ready";

// The summary table: radio, port, result, CRC-32 and time, one line per radio in the file's order.
std::string summaryTable(const std::vector<RadioResult>& results);

// The summary as one JSON document (schema 1).
std::string summaryJson(const std::string& batch, bool dryRun, int exitCode,
                        const std::vector<RadioResult>& results);
