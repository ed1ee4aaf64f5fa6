/*
 * Carries out two commands in the same steps: gather everything first, print it as text or JSON,
 * then flush and choose the exit code. For the ports, the paths come from the system and, with
 * --probe, one Prober shared by the device list and the COM ports asks for units; its results stay
 * parallel to the lists by index. For the log, the lines read are filtered by serial number and
 * date before either printer sees them. Trouble with standard output outranks the result of the
 * command.
 */
#include "cli/records.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/output.h"
#include "link/oplog.h"
#include "link/pcserial.h"
#include "link/portlist.h"
#include "platform/stopsignal.h"

namespace fs = std::filesystem;

namespace {

// ---- ports ----

struct ComPort {
    std::string name;  // "COM1"
    std::string device;
    bool present;
};

std::vector<ComPort> comPorts() {
    std::vector<ComPort> ports;
    for (int com : {1, 2}) {
        const std::string device = serialDevicePath(com);
        std::error_code error;
        // This overload of exists does not throw; a path that cannot be examined counts as not
        // present.
        ports.push_back({"COM" + std::to_string(com), device, fs::exists(device, error)});
    }
    return ports;
}

// One probe per device, whatever names lead to it.
class Prober {
public:
    const ProbeResult& probe(const std::string& path) {
        std::error_code error;
        // Symbolic links are resolved, so a COM port and a listed device that lead to one file
        // share a key and it is probed once; a path that cannot be resolved is its own key.
        const fs::path real = fs::canonical(path, error);
        const std::string key = error ? path : real.string();
        auto found = results.find(key);
        if (found == results.end()) found = results.emplace(key, probeUnit(path)).first;
        return found->second;
    }
    bool anyUnit() const {
        return std::any_of(results.begin(), results.end(),
                           [](const auto& entry) { return entry.second.answer == ProbeAnswer::Unit; });
    }

private:
    std::map<std::string, ProbeResult> results;
};

constexpr const char* kNotPresent = "not present";

// Without --probe both probe lists stay empty, which the printers take as not asked.
struct PortsReport {
    std::vector<SerialDevice> devices;
    std::vector<ComPort> coms;
    std::vector<ProbeResult> deviceProbes;  // with --probe, one per device
    std::vector<ProbeResult> comProbes;     // with --probe, one per COM port that is present
};

PortsReport portsReport(bool probe, Prober& prober) {
    PortsReport report{listSerialDevices(deviceRoot()), comPorts(), {}, {}};
    if (!probe) return report;
    for (const SerialDevice& device : report.devices)
        report.deviceProbes.push_back(prober.probe(device.path));
    // An absent port gets a default result as a placeholder, so that comProbes[i] belongs to
    // coms[i]: with only COM2 present, its result is still at index 1.
    for (const ComPort& com : report.coms)
        report.comProbes.push_back(com.present ? prober.probe(com.device) : ProbeResult{});
    return report;
}

void printPortsText(const PortsReport& report) {
    for (std::size_t i = 0; i < report.devices.size(); ++i) {
        const SerialDevice& device = report.devices[i];
        std::string line = device.path;
        if (!device.names.empty()) line += " -> " + device.names;
        if (!report.deviceProbes.empty()) line += ": " + probeText(report.deviceProbes[i]);
        std::printf("%s\n", line.c_str());
    }
    for (std::size_t i = 0; i < report.coms.size(); ++i) {
        const ComPort& com = report.coms[i];
        std::string line = com.name + " -> " + com.device;
        if (!com.present)
            line += std::string(": ") + kNotPresent;
        else if (!report.comProbes.empty())
            line += ": " + probeText(report.comProbes[i]);
        std::printf("%s\n", line.c_str());
    }
}

// Needs an open object, and adds both fields in either case: version is null unless a unit
// answered, so scripts find the same names.
void probeFields(JsonWriter& json, const ProbeResult& result) {
    json.key("probe").string(probeText(result)).key("version");
    if (result.answer == ProbeAnswer::Unit)
        json.string(result.version);
    else
        json.null();
}

void printPortsJson(const PortsReport& report) {
    JsonWriter json = jsonDocument();
    json.key("devices").beginArray();
    for (std::size_t i = 0; i < report.devices.size(); ++i) {
        const SerialDevice& device = report.devices[i];
        json.beginObject().key("device").string(device.path).key("names");
        if (device.names.empty())
            json.null();
        else
            json.string(device.names);
        if (!report.deviceProbes.empty()) probeFields(json, report.deviceProbes[i]);
        json.endObject();
    }
    json.endArray();
    for (std::size_t i = 0; i < report.coms.size(); ++i) {
        const ComPort& com = report.coms[i];
        json.key(com.name).beginObject().key("device").string(com.device).key("present").boolean(com.present);
        if (!report.comProbes.empty() && com.present) probeFields(json, report.comProbes[i]);
        json.endObject();
    }
    printJson(json);
}

// ---- log ----

// The table's columns, and the JSON fields of the same names; the date and the operation
// come first on every line.
const char* const kLogColumns[] = {"serial", "type", "crc32", "result", "port", "file"};
constexpr const char* kNoValue = "-";

// regex_match demands that the whole text fits: a day alone, with hours and minutes, or with
// seconds too.
bool sinceValid(const std::string& since) {
    static const std::regex date(R"(\d{4}-\d\d-\d\d( \d\d:\d\d(:\d\d)?)?)");
    return std::regex_match(since, date);
}

// The log's dates sort as text: a line is on or after since when its date is not less.
std::vector<LoggedOperation> chosenOperations(std::vector<LoggedOperation> all, const Arguments& args) {
    // An option not given comes back as the empty string, which filters nothing.
    const std::string serial = args.value("--serial", "");
    const std::string since = args.value("--since", "");
    std::vector<LoggedOperation> chosen;
    for (LoggedOperation& operation : all) {
        if (!serial.empty() && operation.field("serial") != serial) continue;
        // Only as many characters as since has are compared: a day of ten characters equals the
        // first ten of a line from that day, whatever its time, so the line stays.
        if (!since.empty() && operation.when.compare(0, since.size(), since) < 0) continue;
        chosen.push_back(std::move(operation));
    }
    return chosen;
}

// Cells must come in the order of the heading in printLogTable: both put date and operation first
// and then run through kLogColumns.
std::vector<std::string> tableRow(const LoggedOperation& operation) {
    std::vector<std::string> row{operation.when, operation.operation};
    for (const char* column : kLogColumns) {
        const std::string value = operation.field(column);
        row.push_back(value.empty() ? kNoValue : value);
    }
    return row;
}

void printLogTable(const std::vector<LoggedOperation>& operations) {
    std::vector<std::vector<std::string>> rows{{"date", "operation"}};
    for (const char* column : kLogColumns) rows[0].push_back(column);
    for (const LoggedOperation& operation : operations) rows.push_back(tableRow(operation));
    // The heading counts too, and no cell is wider than its column's width; the padding below
    // relies on this, being an unsigned difference that must not go under zero.
    std::vector<std::size_t> widths(rows[0].size(), 0);
    for (const auto& row : rows)
        for (std::size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], row[i].size());
    for (const auto& row : rows) {
        std::string line;
        // The last cell gets no padding. After the others at least two spaces part the columns: a
        // cell of 4 characters in a column 9 wide is followed by 9 - 4 + 2 = 7.
        for (std::size_t i = 0; i + 1 < row.size(); ++i)
            line += row[i] + std::string(widths[i] - row[i].size() + 2, ' ');
        std::printf("%s\n", (line + row.back()).c_str());
    }
}

// A CRC-32 as the log writes it (eight hex digits) is a number; anything else stays text.
void logValue(JsonWriter& json, const std::string& key, const std::string& value) {
    static const std::regex crc("[0-9A-Fa-f]{8}");
    // 0000000A becomes 10 and FFFFFFFF becomes 4294967295, which a 32-bit int could not hold. The
    // pattern also keeps stoll from throwing.
    if (key == "crc32" && std::regex_match(value, crc))
        json.number(std::stoll(value, nullptr, 16));
    else
        json.string(value);
}

void printLogJson(const std::string& path, const std::vector<LoggedOperation>& operations) {
    JsonWriter json = jsonDocument();
    json.key("log").string(path).key("operations").beginArray();
    for (const LoggedOperation& operation : operations) {
        json.beginObject().key("date").string(operation.when).key("operation").string(operation.operation);
        for (const auto& [key, value] : operation.fields) logValue(json.key(key), key, value);
        json.endObject();
    }
    json.endArray();
    printJson(json);
}

}  // namespace

int runPorts(const Arguments& args) {
    const bool probe = args.has("--probe");
    if (probe) catchStopSignals();  // a probe cut short puts the port's settings back
    Prober prober;
    const PortsReport report = portsReport(probe, prober);
    // Checked before printing, so a run interrupted while probing writes no partial report.
    if (caughtStopSignal()) {
        message(kInterruptedResult);
        return stopExitCode(caughtStopSignal());
    }
    if (args.has("--json"))
        printPortsJson(report);
    else
        printPortsText(report);
    const int code = finishOutput(exitcode::kDone);
    // Finding no unit is a failure only when --probe asked for one; the report has been printed by
    // then.
    if (code != exitcode::kDone || !probe || prober.anyUnit()) return code;
    message("no unit answered");
    return exitcode::kLinkFailure;
}

int runLog(const Arguments& args) {
    const std::string since = args.value("--since", "");
    if (!since.empty() && !sinceValid(since)) {
        message("--since takes YYYY-MM-DD, YYYY-MM-DD HH:MM or YYYY-MM-DD HH:MM:SS, not " + since);
        return exitcode::kTrouble;
    }
    const std::string path = operationsLogPath(std::getenv("TARVO_LOG"));
    if (path.empty()) {
        message("the operations log is off (TARVO_LOG is set and empty)");
        return exitcode::kTrouble;
    }
    std::vector<LoggedOperation> all;
    unsigned skipped = 0;
    // The message relies on errno as the failed read leaves it, so no call that could change it
    // belongs in between.
    if (!readOperationsLog(path, all, skipped)) {
        message(path + ": " + (errno == EINVAL ? "not a regular file" : std::strerror(errno)));
        return exitcode::kTrouble;
    }
    if (skipped)
        message(path + ": " + std::to_string(skipped) + " line" + (skipped == 1 ? " is" : "s are") +
                " no operation; left out");
    const std::vector<LoggedOperation> chosen = chosenOperations(std::move(all), args);
    if (args.has("--json"))
        printLogJson(path, chosen);
    else
        printLogTable(chosen);
    const int code = finishOutput(exitcode::kDone);
    // Even with no match the heading or the empty JSON list has gone out; the message and the exit
    // code tell of it.
    if (code != exitcode::kDone || !chosen.empty()) return code;
    message("no operation logged matches");
    return exitcode::kDifferent;
}
