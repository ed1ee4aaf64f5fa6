/*
 * Turns the batch's CSV text into radios to run, and their results into a table or JSON.
 * readBatchFile checks the header first, then each row, and gathers problems as text in the
 * returned BatchFile instead of stopping at the first bad row; its caller should use the radios
 * only if there are none. The other functions are independent helpers for the port list, the
 * resume check and the two summaries. Nothing here keeps state between calls.
 */
#include "cli/batchfile.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>

#include "cli/json.h"
#include "data/csv.h"
#include "data/data.h"
#include "link/epromflow.h"

namespace {

// Header names are matched exactly, letter case included, so "serial" is an unknown column.
const char* const kColumns[] = {"Serial", "Image", "Model", "Customer1", "Customer2", "Date", "Port"};
const char* const kRequired[] = {"Serial", "Image"};

std::string columnList() {
    std::string list;
    for (const char* column : kColumns) list += (list.empty() ? "" : ", ") + std::string(column);
    return list;
}

class RowCells {
public:
    // Holds references to both arguments, so it must not outlive the row it was built from;
    // readBatchFile makes a new one for each row.
    RowCells(const std::map<std::string, std::size_t>& columns, const std::vector<std::string>& cells)
        : columns(columns), cells(cells) {}
    std::string get(const char* column) const {
        const auto found = columns.find(column);
        // A column the header lacks and a row too short to reach it both read as an empty cell, so
        // optional columns need no check by the caller.
        return found != columns.end() && found->second < cells.size() ? cells[found->second] : "";
    }
    // An empty cell leaves the image's field as it is.
    std::optional<std::string> field(const char* column) const {
        const std::string cell = get(column);
        return cell.empty() ? std::nullopt : std::optional<std::string>(cell);
    }

private:
    const std::map<std::string, std::size_t>& columns;
    const std::vector<std::string>& cells;
};

std::map<std::string, std::size_t> columnsOf(const std::vector<std::string>& header, const std::string& where,
                                             std::vector<std::string>& problems) {
    // Maps each column name to its position, which lets the columns stand in any order. A name
    // given twice keeps its first position, though that hardly matters, as the caller gives up on
    // any header problem.
    std::map<std::string, std::size_t> columns;
    for (std::size_t i = 0; i < header.size(); ++i) {
        if (std::find(std::begin(kColumns), std::end(kColumns), header[i]) == std::end(kColumns))
            problems.push_back(where + "unknown column \"" + header[i] + "\" (the columns are " + columnList() +
                               ")");
        else if (!columns.emplace(header[i], i).second)
            problems.push_back(where + "the header names " + header[i] + " twice");
    }
    for (const char* required : kRequired)
        if (!columns.count(required)) problems.push_back(where + "no " + required + " column");
    return columns;
}

std::string imagePath(const std::string& cell, const std::string& batchPath) {
    // A relative path counts from the batch file's directory, not the working directory. With the
    // batch in fleets/spring.csv, "../images/a.bin" becomes fleets/../images/a.bin and then
    // images/a.bin.
    const std::filesystem::path image(cell);
    if (image.is_absolute()) return cell;
    return (std::filesystem::path(batchPath).parent_path() / image).lexically_normal().string();
}

std::string crcText(uint32_t crc) { return hexText(crc, 8); }

std::string secondsText(long long milliseconds) {
    // A negative time marks a radio that was not run. Tenths are cut off, not rounded: 41290 ms
    // gives 41 and 290 / 100 = 2, so "41.2 s".
    if (milliseconds < 0) return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%lld.%01lld s", milliseconds / 1000, milliseconds % 1000 / 100);
    return text;
}

std::string resultText(const RadioResult& r) { return r.resumed ? r.result + " (resumed)" : r.result; }

}  // namespace

BatchFile readBatchFile(const std::string& text, const std::string& path) {
    BatchFile file;
    const CsvTable table = DT_ReadCsvTable(text, path);
    file.problems = table.problems;
    if (table.header.empty()) {
        if (file.problems.empty()) file.problems.push_back(path + ": no header line");
        return file;
    }
    // Problems found by the CSV reader are already in the list, so just the growth from here tells
    // whether the header is bad. Without usable columns each row would bring a misleading
    // complaint, hence the early return.
    const std::size_t before = file.problems.size();
    const std::map<std::string, std::size_t> columns = columnsOf(table.header, path + ": ", file.problems);
    if (file.problems.size() != before) return file;
    std::map<std::string, int> lineOfSerial;
    for (const CsvTableRow& row : table.rows) {
        const std::string where = path + ":" + std::to_string(row.line) + ": ";
        const RowCells cells(columns, row.cells);
        BatchRadio radio;
        radio.line = row.line;
        radio.serial = cells.get("Serial");
        radio.port = cells.get("Port");
        const std::string image = cells.get("Image");
        for (const auto& [column, value] : {std::pair<const char*, std::string>{"Serial", radio.serial}, {"Image", image}})
            if (value.empty()) file.problems.push_back(where + "no " + column);
        // Both cells are checked before the row is given up, so a row without either gets two
        // messages. Its serial is not noted, and a later row may use it without being called a
        // duplicate.
        if (radio.serial.empty() || image.empty()) continue;
        // Serials are compared as text, so "42" and "042" count as two radios. emplace leaves the
        // first entry in place, and the message can name the line it came from.
        if (const auto [at, added] = lineOfSerial.emplace(radio.serial, row.line); !added) {
            file.problems.push_back(where + "serial " + radio.serial + " is given on line " +
                                    std::to_string(at->second) + " already");
            continue;
        }
        radio.image = imagePath(image, path);
        radio.stamp = {radio.serial, cells.field("Model"), cells.field("Customer1"), cells.field("Customer2"),
                       cells.field("Date")};
        file.radios.push_back(radio);
    }
    // A file with a header and no rows would otherwise pass as a batch with nothing to do.
    if (file.problems.empty() && file.radios.empty()) file.problems.push_back(path + ": no radios");
    return file;
}

// Names are trimmed and empty ones dropped: "COM1, ,COM2," gives COM1 and COM2, and an empty text
// gives no ports. Repeated names are kept, as planPorts reports them.
std::vector<std::string> portList(const std::string& text) {
    std::vector<std::string> ports;
    std::size_t from = 0;
    for (;;) {
        const std::size_t comma = text.find(',', from);
        std::string name = text.substr(from, comma == std::string::npos ? comma : comma - from);
        name.erase(0, name.find_first_not_of(" \t"));
        name.erase(name.find_last_not_of(" \t") + 1);
        if (!name.empty()) ports.push_back(name);
        if (comma == std::string::npos) return ports;
        from = comma + 1;
    }
}

bool doneBefore(const std::vector<LoggedOperation>& log, const std::string& serial, uint32_t crc) {
    // The last entry for the serial decides, so a failure logged after an "ok" makes the radio run
    // again. The CRC is that of the stamped image: a change to the image or its heading that
    // alters the CRC also means a new run. It is compared as text, so crcText must write it as the
    // log does.
    const LoggedOperation* last = lastOperationFor(log, serial);
    return last && last->field("result") == kLoggedOk && last->field("crc32") == crcText(crc);
}

std::string summaryTable(const std::vector<RadioResult>& results) {
    const char* const heads[] = {"Radio", "Port", "Result", "CRC-32", "Time"};
    std::vector<std::vector<std::string>> rows;
    for (const RadioResult& r : results)
        rows.push_back({r.serial, r.port.empty() ? "-" : r.port, resultText(r), r.hasCrc ? crcText(r.crc) : "-",
                        secondsText(r.milliseconds)});
    std::size_t widths[5];
    // Each column is as wide as its longest cell or its heading, whichever is longer, so the
    // subtraction in the padding below cannot go under zero.
    for (std::size_t c = 0; c < 5; ++c) {
        widths[c] = std::string(heads[c]).size();
        for (const auto& row : rows) widths[c] = std::max(widths[c], row[c].size());
    }
    auto line = [&](const std::vector<std::string>& cells) {
        std::string text;
        // Two spaces part the columns: under "Radio", 5 wide, the serial "12" gets 5 - 2 + 2 = 5
        // blanks. The last cell is not padded, which keeps blanks off the line ends.
        for (std::size_t c = 0; c < 5; ++c)
            text += c + 1 < 5 ? cells[c] + std::string(widths[c] - cells[c].size() + 2, ' ') : cells[c];
        return text + "\n";
    };
    std::string table = line({heads, heads + 5});
    for (const auto& row : rows) table += line(row);
    return table;
}

std::string summaryJson(const std::string& batch, bool dryRun, int exitCode,
                        const std::vector<RadioResult>& results) {
    // Where the table prints "-", a missing port, CRC or time is null here, so a reader need not
    // treat a dash as a value. A resumed radio keeps its bare result text and is marked by its own
    // flag.
    JsonWriter json;
    json.beginObject().key("schema").number(1).key("batch").string(batch).key("dry_run").boolean(dryRun);
    json.key("exit_code").number(exitCode).key("radios").beginArray();
    for (const RadioResult& r : results) {
        json.beginObject().key("radio").string(r.serial).key("image").string(r.image);
        json.key("port");
        r.port.empty() ? json.null() : json.string(r.port);
        json.key("result").string(r.result).key("exit_code").number(r.exitCode);
        json.key("crc32");
        r.hasCrc ? json.string(crcText(r.crc)) : json.null();
        json.key("milliseconds");
        r.milliseconds < 0 ? json.null() : json.number(r.milliseconds);
        json.key("resumed").boolean(r.resumed).endObject();
    }
    json.endArray().endObject();
    return json.text() + "\n";
}
