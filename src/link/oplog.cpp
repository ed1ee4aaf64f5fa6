#include "link/oplog.h"

#include <cstdio>
#include <cstdlib>

#include "data/codec.h"
#include "data/crc32.h"
#include "platform/clock.h"

namespace {

const char* const kDefaultLog = "tarvo.log";

// Line breaks become " / " and other control characters blanks, so an entry stays one line
// and its fields stay apart.
std::string oneLine(const std::string& text) {
    std::string line;
    bool lineBreak = false;
    for (char c : text) {
        if (c == '\n' || c == '\r') {
            lineBreak = true;
            continue;
        }
        if (lineBreak && !line.empty()) line += " / ";
        lineBreak = false;
        line += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? ' ' : c;
    }
    return line;
}

void addField(std::string& line, const char* key, const std::string& value) {
    if (value.empty()) return;
    line += '\t';
    line += key;
    line += '=';
    line += oneLine(value);
}

}  // namespace

const char* operationName(ProgrammerOperation operation) {
    switch (operation) {
    case ProgrammerOperation::Version: return "VERSION";
    case ProgrammerOperation::Blank: return "BLANK";
    case ProgrammerOperation::Read: return "READ";
    case ProgrammerOperation::Program: return "PROGRAM";
    case ProgrammerOperation::Auto: return "AUTO";
    case ProgrammerOperation::Verify: return "VERIFY";
    }
    return "";
}

const char* radioShortName(uint8_t radioType) { return radioType == RT85 ? "RT 85" : "Z-273"; }

void describeImage(LogEntry& entry, const uint8_t* image, const HeadingRecord& heading) {
    entry.hasImage = true;
    entry.crc = DT_Crc32(image, kImageSize);
    if (entry.radioType == RT85 || image[codec::kHeadingMarker] != codec::kHeadingPresent) return;
    entry.serial = heading.serialNo;
    entry.customer1 = heading.cust1No;
    entry.customer2 = heading.cust2No;
}

std::string logLine(const LogEntry& entry) {
    std::string line = dateTimeText(entry.when) + '\t' + operationName(entry.operation);
    addField(line, "file", entry.file);
    addField(line, "type", radioShortName(entry.radioType));
    if (entry.hasImage) {
        char crc[16];
        std::snprintf(crc, sizeof crc, "%08X", entry.crc);
        addField(line, "crc32", crc);
    }
    addField(line, "serial", entry.serial);
    addField(line, "customer1", entry.customer1);
    addField(line, "customer2", entry.customer2);
    addField(line, "result", entry.result);
    return line;
}

std::string operationsLogPath(const char* variable) { return variable ? variable : kDefaultLog; }

bool OperationsLog::append(const std::string& path, const std::string& line) {
    if (path.empty()) return false;
    LineAppender file;
    file.open(path);
    if (file.write(line)) return false;
    ++linesLost;
    const bool first = !failedBefore;
    failedBefore = true;
    return first;
}

bool OperationsLog::record(ProgrammerOperation operation, const std::string& file, bool withImage,
                           const std::string& result) {
    LogEntry entry;
    entry.when = clockNow();
    entry.operation = operation;
    entry.file = file;
    entry.radioType = currentEprom;
    entry.result = result;
    if (withImage) describeImage(entry, FileBuffer, storeHeading);
    return append(operationsLogPath(std::getenv("TARVO_LOG")), logLine(entry));
}
