/*
 * Builds one tab-separated line per programmer operation, appends it to the log and reads such
 * lines back. record fills a LogEntry from its arguments, the current radio type and the model;
 * logLine turns it into text, and append writes it and keeps count of failures. Reading goes the
 * other way: readOperationsLog takes the file line by line, parseLogLine accepts or rejects each,
 * and lastOperationFor searches what was accepted.
 */
#include "link/oplog.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>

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
        // The separator waits for the next ordinary character, so a run of breaks gives just one
        // and breaks at either end give none: "a\r\nb\n" becomes "a / b".
        if (lineBreak && !line.empty()) line += " / ";
        lineBreak = false;
        // Without the cast, bytes above 0x7F would be negative where char is signed, and UTF-8
        // text would turn into blanks.
        line += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? ' ' : c;
    }
    return line;
}

void addField(std::string& line, const char* key, const std::string& value) {
    // A field left out reads back as empty through LoggedOperation::field, so nothing is lost by
    // skipping it.
    if (value.empty()) return;
    line += '\t';
    line += key;
    line += '=';
    line += oneLine(value);
}

// An operation missing from this list is still written by logLine, but its lines are skipped on
// reading, so a new one must be added here too.
bool knownOperation(const std::string& name) {
    for (auto operation :
         {ProgrammerOperation::Version, ProgrammerOperation::Blank, ProgrammerOperation::Read,
          ProgrammerOperation::Program, ProgrammerOperation::Auto, ProgrammerOperation::Verify})
        if (name == operationName(operation)) return true;
    return false;
}

std::vector<std::string> tabFields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t from = 0;
    for (std::size_t end; (end = line.find('\t', from)) != std::string::npos; from = end + 1)
        fields.push_back(line.substr(from, end - from));
    // What follows the last tab is a field even when empty, so the result has at least one
    // element.
    fields.push_back(line.substr(from));
    return fields;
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
    // entry.radioType must be set before the call: an RT85 image stops here with its CRC alone, as
    // does an image without the marker.
    if (entry.radioType == RT85 || image[codec::kHeadingMarker] != codec::kHeadingPresent) return;
    entry.serial = heading.serialNo;
    entry.customer1 = heading.cust1No;
    entry.customer2 = heading.cust2No;
}

std::string portLogText(uint8_t com, const std::string& device) {
    if (com != 1 && com != 2) return device;
    return "COM" + std::to_string(com) + ":" + device;
}

std::string batchId(const std::string& batchFile, std::time_t started) {
    return loggedFilePath(batchFile) + " " + dateTimeText(started);
}

std::string loggedFilePath(const std::string& file) {
    // An empty name stays empty, so that logLine leaves the file field out.
    if (file.empty()) return file;
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(file, error);
    // The path is tidied as text only, without following symbolic links: "/bench/old/../a.bin"
    // becomes "/bench/a.bin". If no absolute path can be had, the name is logged as given.
    return error ? file : absolute.lexically_normal().string();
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
    addField(line, "serial", entry.serial.empty() ? kNoSerial : entry.serial);
    addField(line, "customer1", entry.customer1);
    addField(line, "customer2", entry.customer2);
    addField(line, "port", entry.port);
    addField(line, "batch", entry.batch);
    addField(line, "result", entry.result);
    return line;
}

std::string LoggedOperation::field(const std::string& key) const {
    for (const auto& [name, value] : fields)
        if (name == key) return value;
    return {};
}

std::optional<LoggedOperation> parseLogLine(const std::string& line) {
    static const std::regex dateTime(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)");
    const std::vector<std::string> parts = tabFields(line);
    if (parts.size() < 2 || !std::regex_match(parts[0], dateTime) || !knownOperation(parts[1])) return {};
    LoggedOperation operation{parts[0], parts[1], {}};
    for (std::size_t i = 2; i < parts.size(); ++i) {
        // Only the first equals sign divides, so "file=a=b.bin" gives the key "file" and the value
        // "a=b.bin". One part without a key rejects the whole line.
        const std::size_t equals = parts[i].find('=');
        if (equals == 0 || equals == std::string::npos) return {};
        operation.fields.emplace_back(parts[i].substr(0, equals), parts[i].substr(equals + 1));
    }
    return operation;
}

bool readOperationsLog(const std::string& path, std::vector<LoggedOperation>& operations, unsigned& skipped) {
    struct stat info {};
    // The file type is checked before opening, since opening a FIFO to read would block until a
    // writer came.
    if (stat(path.c_str(), &info) != 0) return false;
    if (!S_ISREG(info.st_mode)) {
        errno = EINVAL;
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    // Only the count starts afresh; operations are added behind those the caller's vector already
    // holds.
    skipped = 0;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (auto operation = parseLogLine(line))
            operations.push_back(std::move(*operation));
        else
            ++skipped;
    }
    if (in.bad()) return errno = EIO, false;
    return true;
}

// The search runs from the newest entry back. The result points into the vector, so it is valid
// only until that vector changes or goes away.
const LoggedOperation* lastOperationFor(const std::vector<LoggedOperation>& operations,
                                        const std::string& serial) {
    for (auto it = operations.rbegin(); it != operations.rend(); ++it)
        if (it->field("serial") == serial) return &*it;
    return nullptr;
}

std::string operationsLogPath(const char* variable) { return variable ? variable : kDefaultLog; }

bool OperationsLog::append(const std::string& path, const std::string& line) {
    // An empty path means the log is switched off, which is not a failure and loses no line.
    if (path.empty()) return false;
    LineAppender file;
    file.open(path);
    if (file.write(line)) return false;
    ++linesLost;
    // Later failures still add to linesLost but return false, so the operator is told once per
    // OperationsLog object.
    const bool first = !failedBefore;
    failedBefore = true;
    return first;
}

bool OperationsLog::record(ProgrammerOperation operation, const std::string& file, bool withImage,
                           const std::string& result, const std::string& port) {
    LogEntry entry;
    entry.when = clockNow();
    entry.operation = operation;
    entry.file = loggedFilePath(file);
    entry.radioType = currentEprom;
    entry.port = port;
    entry.batch = batch;
    entry.result = result;
    // Has to follow the setting of radioType, which describeImage reads to decide whether the
    // heading counts.
    if (withImage) describeImage(entry, FileBuffer, storeHeading);
    return append(operationsLogPath(std::getenv("TARVO_LOG")), logLine(entry));
}
