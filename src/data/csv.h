// Channel plans in the CSV column set that radio-programming tools exchange.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "data/data.h"

// One row per programmed channel of the model. tarvoColumns adds ScanA and ScanB (the channel's
// scan slots, numbered from 1) and, for the RT 85, RxToneNo and TxToneNo.
std::string DT_ExportCsv(bool tarvoColumns);

// The rules a planned channel must pass: one text per problem, none when it is accepted.
using ChannelCheck = std::vector<std::string> (*)(const ChannelRecord& channel);
// The rules the whole model must pass once the plan is in it (the scan lists); only faults the
// base did not have already count.
using ModelCheck = std::vector<std::string> (*)();

// The longest channel plan that is read: far more than 80 rows need.
constexpr std::size_t kMaxPlanBytes = 1 << 20;

struct CsvImportResult {
    std::vector<std::string> errors;    // "PLAN.csv:7: ..."; the model is unchanged when any
    std::vector<std::string> warnings;  // the model took the plan all the same
    int channels = 0;                   // the rows taken, when there is no error
};

// Puts the plan's channels into the model, all or nothing. Channels the plan does not name keep
// their values; replace empties every channel and both scan lists first.
CsvImportResult DT_ImportCsv(const std::string& text, const std::string& fileName, bool replace,
                             ChannelCheck checkChannel, ModelCheck checkModel);

// Any table in the same CSV dialect as a plan: comma- or (a tab in the header) tab-separated,
// quoted cells, blank lines and lines starting with # skipped. Each row with its line number.
struct CsvTableRow {
    int line;
    std::vector<std::string> cells;
};
struct CsvTable {
    std::vector<std::string> header;  // the first line that is not skipped
    std::vector<CsvTableRow> rows;
    std::vector<std::string> problems;  // "FILE:3: unterminated quote"; those lines give no row
};
CsvTable DT_ReadCsvTable(const std::string& text, const std::string& fileName);
