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

struct CsvImportOptions {
    bool replace = false;   // empty every channel and both scan lists first
    bool partial = false;   // take the rows that pass and skip the others
    bool renumber = false;  // the taken rows get the channels from firstChannel on, in file order
    int firstChannel = 0;
};

struct CsvImportResult {
    std::vector<std::string> errors;    // "PLAN.csv:7: ..."; the model is unchanged when any
    std::vector<std::string> warnings;  // the model took the plan all the same
    std::vector<std::string> skipped;   // "PLAN.csv:7: skipped: ...", a line per row left out
    int channels = 0;                   // the rows taken; none when refused
    int rows = 0;                       // the channel rows the plan has
};

// Puts the plan's channels into the model: all or nothing, or with partial the rows that pass.
// Channels the plan does not name keep their values. When nothing is taken the model is as before.
CsvImportResult DT_ImportCsv(const std::string& text, const std::string& fileName,
                             const CsvImportOptions& options, ChannelCheck checkChannel,
                             ModelCheck checkModel);

// "12 of 80 rows taken, 68 skipped".
std::string DT_TakenRowsText(const CsvImportResult& result);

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
