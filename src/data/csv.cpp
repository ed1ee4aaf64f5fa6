// CSV channel plans: the standard columns, the tone modes, and an all-or-nothing import.
#include "data/csv.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "data/data.h"

namespace {

// Turns the channel model and scan lists into CSV text and reads such plans back. An export walks
// channelData and builds each row from the duplex, tone and slot helpers. An import cuts the text
// into lines and cells, lets RowReader make a PlannedChannel of each row, writes it straight into
// channelData, and fills the scan lists once the rows are in. Because the shared model is changed
// while reading, DT_ImportCsv takes a snapshot first and restores it between passes and when
// nothing is taken. Problems gathers the faults with their line numbers along the way.
const char* const kStandardColumns[] = {"Location",   "Name",      "Frequency", "Duplex",   "Offset",
                                        "Tone",       "rToneFreq", "cToneFreq", "DtcsCode", "DtcsPolarity",
                                        "RxDtcsCode", "CrossMode", "Mode",      "TStep",    "Skip",
                                        "Power",      "Comment"};
const char* const kScanColumns[] = {"ScanA", "ScanB"};
const char* const kToneNumberColumns[] = {"RxToneNo", "TxToneNo"};

constexpr long long kHzPerMHz = 1000000;
// Bounds every number that millionthsOf reads, not just frequencies. The largest accepted value is
// 100000.999999, about 1e11 in millionths, which fits a long long with ample room for sums and
// differences of two values.
constexpr long long kMaxWholeMHz = 100000;
// The limit itself still counts as an offset: RX 145 with TX 215 exports as "+" and 70.000000,
// while TX 215.0125 exports as "split".
constexpr long long kMaxDuplexOffsetHz = 70 * kHzPerMHz;
constexpr const char* kDefaultTone = "88.5";
constexpr const char* kDefaultCode = "023";
// The first letter belongs to TX and the second to RX, the same positions that polaritySide picks
// in RowReader::code.
constexpr const char* kDefaultPolarity = "NN";
constexpr const char* kDefaultCrossMode = "Tone->Tone";

// ---- numbers ----

long long hzOf(double mhz) { return std::llround(mhz * kHzPerMHz); }

// The sign is written apart from the digits because the whole part alone would lose it: -500000 Hz
// has a whole part of 0 and must come out as "-0.500000". Negative values occur in the message
// about a TX frequency below 0.
std::string mhzText(long long hz) {
    char out[32];
    std::snprintf(out, sizeof out, "%s%lld.%06lld", hz < 0 ? "-" : "", std::llabs(hz) / kHzPerMHz,
                  std::llabs(hz) % kHzPerMHz);
    return out;
}

// The nearest double to the decimal frequency, as typing it gives.
double mhzValue(long long hz) { return std::strtod(mhzText(hz).c_str(), nullptr); }

// Scale of millionthsOf for any unit. It equals kHzPerMHz, which is why parseHz can take the
// millionths of a number in MHz directly as Hz.
constexpr long long kMillion = 1000000;

// The caller names the blanks, since a tab is padding in a comma-separated plan but a separator in
// a tab-separated one. Text of nothing but blanks gives an empty string.
std::string trimmed(const std::string& s, const std::string& blanks) {
    const std::size_t first = s.find_first_not_of(blanks);
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

// A number as plans write it: an optional sign, digits and at most one decimal point, with blanks
// and tabs around it. In millionths: six decimals at most, and no more than kMaxWholeMHz whole.
std::optional<long long> millionthsOf(const std::string& cell) {
    const std::string text = trimmed(cell, " \t");
    if (text.empty()) return std::nullopt;
    // Steps over the sign only; it is applied at the end, so that whole and fraction stay
    // non-negative while digits are added.
    std::size_t i = text[0] == '+' || text[0] == '-' ? 1 : 0;
    long long whole = 0, fraction = 0;
    int digits = 0, decimals = 0;
    // Refused as soon as it is too large, before a long run of digits overflows it.
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i, ++digits) {
        whole = whole * 10 + (text[i] - '0');
        if (whole > kMaxWholeMHz) return std::nullopt;
    }
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i, ++digits) {
            // Refuses a seventh decimal whatever its digit, even a zero, instead of rounding:
            // "145.1234567" and "145.1000000" both fail.
            if (decimals++ == 6) return std::nullopt;
            fraction = fraction * 10 + (text[i] - '0');
        }
    }
    // digits counts both sides of the point, so "5." and ".5" pass while "." and "+" fail.
    // Anything left over after the number, as in "1e3" or "145,5", fails as well.
    if (digits == 0 || i != text.size()) return std::nullopt;
    // Pads the fraction to six places. For "146.52" the loops leave whole 146, fraction 52 and
    // decimals 2; four rounds make the fraction 520000 and the result 146520000.
    for (; decimals < 6; ++decimals) fraction *= 10;
    const long long value = whole * kMillion + fraction;
    return text[0] == '-' ? -value : value;
}

// A frequency in MHz, in Hz: the millionths of its number.
std::optional<long long> parseHz(const std::string& text) {
    const std::optional<long long> hz = millionthsOf(text);
    if (!hz || *hz < 0) return std::nullopt;
    return hz;
}

// Goes through millionthsOf, so "12.0" is accepted as 12 and "12.5" is refused because 12500000
// leaves a remainder. The result is at most 100000 and fits a long on any platform.
std::optional<long> parseWhole(const std::string& text) {
    const std::optional<long long> value = millionthsOf(text);
    if (!value || *value < 0 || *value % kMillion != 0) return std::nullopt;
    return static_cast<long>(*value / kMillion);
}

// The table's tone that the text names, compared in millionths of a hertz; its first row is no tone.
const CtcssEntry* toneOf(const std::string& text) {
    const std::optional<long long> value = millionthsOf(text);
    // Zero is refused here, or "0" could match the table's row for no tone and pass as a tone.
    // Comparing rounded integers below makes "88.5" and "88.50" the same tone without relying on
    // equal doubles.
    if (!value || *value <= 0) return nullptr;
    for (const CtcssEntry& entry : ctcssFreq)
        if (std::llround(entry.freq * kMillion) == *value) return &entry;
    return nullptr;
}

// Control characters as escapes, so that a message shows what the plan holds.
std::string visible(const std::string& text) {
    std::string out;
    // The bytes are taken as unsigned so that UTF-8 bytes from 0x80 up pass through unchanged; as
    // signed chars they would be negative, fall below 0x20 and be escaped.
    for (const unsigned char c : text) {
        if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7F) {
            out += "\\x" + hexText(c, 2);
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string quoted(const std::string& text) { return "\"" + visible(text) + "\""; }

std::string toneText(double hz) {
    char out[16];
    std::snprintf(out, sizeof out, "%.1f", hz);
    return out;
}

// Drops the sign, which polarityOf turns into a letter, and pads to three digits: -23 gives "023"
// here and 'R' there. toneColumns also uses this text to compare two codes regardless of polarity.
std::string codeText(double aux) {
    char out[16];
    std::snprintf(out, sizeof out, "%03d", std::abs(static_cast<int>(aux)));
    return out;
}

char polarityOf(double aux) { return aux < 0 ? 'R' : 'N'; }

// ---- export ----

enum class AuxClass { None, Tone, Code };

// Zero is settled before DT_CheckAuxVals is asked. Any other value that is not classed as
// AUX_CDCSS is written as a tone.
AuxClass classOf(double aux) {
    if (aux == 0) return AuxClass::None;
    return DT_CheckAuxVals(aux) == AUX_CDCSS ? AuxClass::Code : AuxClass::Tone;
}

// Starts out with the same defaults that RowReader falls back on for empty cells, so columns that
// the tone mode does not use still hold valid values. polarity is a terminated string, TX at index
// 0 and RX at index 1.
struct ToneColumns {
    std::string tone, rTone = kDefaultTone, cTone = kDefaultTone, code = kDefaultCode;
    char polarity[3] = {'N', 'N', '\0'};
    std::string rxCode = kDefaultCode, cross = kDefaultCrossMode;
};

// TX aux in the tone (rToneFreq) or the code (DtcsCode) column, RX aux in cToneFreq or RxDtcsCode.
void putTx(ToneColumns& t, double aux) {
    if (classOf(aux) == AuxClass::Tone) t.rTone = toneText(aux);
    if (classOf(aux) == AuxClass::Code) t.code = codeText(aux), t.polarity[0] = polarityOf(aux);
}

void putRx(ToneColumns& t, double aux) {
    if (classOf(aux) == AuxClass::Tone) t.cTone = toneText(aux);
    if (classOf(aux) == AuxClass::Code) t.rxCode = codeText(aux), t.polarity[1] = polarityOf(aux);
}

// The array is indexed by the order of AuxClass, so the two must stay in step. A side without
// squelch is left empty: a TX code alone gives "DTCS->", an RX tone alone "->Tone".
std::string crossModeOf(AuxClass tx, AuxClass rx) {
    const char* side[] = {"", "Tone", "DTCS"};
    return std::string(side[static_cast<int>(tx)]) + "->" + side[static_cast<int>(rx)];
}

ToneColumns toneColumns(const ChannelRecord& c) {
    ToneColumns t;
    const AuxClass tx = classOf(c.txAux), rx = classOf(c.rxAux);
    if (tx == AuxClass::None && rx == AuxClass::None) return t;
    if (tx == AuxClass::Tone && rx == AuxClass::None) {
        t.tone = "Tone";
        putTx(t, c.txAux);
    } else if (tx == AuxClass::Tone && rx == AuxClass::Tone && c.txAux == c.rxAux) {
        t.tone = "TSQL";
        // Only cToneFreq is filled, because readTones takes both sides of TSQL from that column;
        // rToneFreq keeps its default.
        t.cTone = toneText(c.rxAux);
    } else if (tx == AuxClass::Code && rx == AuxClass::Code && codeText(c.txAux) == codeText(c.rxAux)) {
        t.tone = "DTCS";
        t.code = codeText(c.txAux);
        t.polarity[0] = polarityOf(c.txAux);
        t.polarity[1] = polarityOf(c.rxAux);
    } else {
        // Reached for RX squelch alone, a TX code alone, two different tones or codes, and a tone
        // on one side with a code on the other.
        t.tone = "Cross";
        t.cross = crossModeOf(tx, rx);
        putTx(t, c.txAux);
        putRx(t, c.rxAux);
    }
    return t;
}

struct DuplexColumns {
    std::string duplex, offset;
};

// Works in whole Hz, so tiny differences between doubles do not look like an offset. RX 145.6 with
// TX 145.0 gives "-" and 0.600000; RX 145 with TX 435 gives "split" and the TX frequency itself,
// 435.000000.
DuplexColumns duplexColumns(const ChannelRecord& c) {
    const long long rx = hzOf(c.rxFreq), tx = hzOf(c.txFreq);
    // Tested first, because a TX frequency of 0 would otherwise look like a large distance from RX
    // and come out as "-" or "split".
    if (c.txFreq == 0) return {"off", mhzText(0)};
    if (tx == rx) return {"", mhzText(0)};
    if (std::llabs(tx - rx) <= kMaxDuplexOffsetHz) return {tx > rx ? "+" : "-", mhzText(std::llabs(tx - rx))};
    return {"split", mhzText(tx)};
}

// Slots are numbered from 1, as the scan list windows show them.
std::string slotsOf(const uint8_t* list, int channel) {
    std::string slots;
    // A channel may hold several slots. If it stands at indexes 0 and 4 the cell reads "1 5"; the
    // space keeps the list in one cell without quotes, and readSlots splits on it again.
    for (int j = 0; j < kScanSlots; ++j)
        if (list[j] == channel) slots += (slots.empty() ? "" : " ") + std::to_string(j + 1);
    return slots;
}

std::string tStepText() {
    char out[16];
    std::snprintf(out, sizeof out, "%.2f", DT_GetFRefData());
    return out;
}

std::string auxNumber(double aux) { return std::to_string(static_cast<int>(aux)); }

// Cells go out without quotes. That works because each one is a column name, a number, a fixed
// word or a list separated by spaces; a cell with a comma in it would shift the columns after it.
void appendRow(std::string& out, const std::vector<std::string>& cells) {
    for (std::size_t i = 0; i < cells.size(); ++i) out += (i ? "," : "") + cells[i];
    out += "\n";
}

}  // namespace

// Writes one row per channel in use, in channel order, under a header whose column arrays fix the
// order of the cells. Without tarvoColumns the scan lists are left out, and on the RT 85 the tone
// numbers too.
std::string DT_ExportCsv(bool tarvoColumns) {
    const bool rt85 = currentEprom == RT85;
    std::vector<std::string> header(std::begin(kStandardColumns), std::end(kStandardColumns));
    if (tarvoColumns) {
        header.insert(header.end(), std::begin(kScanColumns), std::end(kScanColumns));
        if (rt85) header.insert(header.end(), std::begin(kToneNumberColumns), std::end(kToneNumberColumns));
    }
    std::string out;
    appendRow(out, header);
    for (int i = 0; i < kNumChannels; ++i) {
        const ChannelRecord& c = channelData[i];
        // An RX frequency of 0 marks an empty channel. Leaving it out loses no numbering, since
        // Location carries the index from 0.
        if (c.rxFreq == 0) continue;
        const DuplexColumns d = duplexColumns(c);
        // On the RT 85 the aux fields hold tone numbers, which would be misread as hertz or codes,
        // so the standard tone columns get their defaults and the numbers go into RxToneNo and
        // TxToneNo.
        const ToneColumns t = rt85 ? ToneColumns{} : toneColumns(c);
        // The cells must follow kStandardColumns one for one, including the empty ones; the
        // optional cells below follow kScanColumns and then kToneNumberColumns.
        std::vector<std::string> row = {std::to_string(i),
                                        "",
                                        mhzText(hzOf(c.rxFreq)),
                                        d.duplex,
                                        d.offset,
                                        t.tone,
                                        t.rTone,
                                        t.cTone,
                                        t.code,
                                        t.polarity,
                                        t.rxCode,
                                        t.cross,
                                        "FM",
                                        tStepText(),
                                        "",
                                        "",
                                        ""};
        if (tarvoColumns) {
            row.push_back(slotsOf(scanArrayA, i));
            row.push_back(slotsOf(scanArrayB, i));
            if (rt85) {
                row.push_back(auxNumber(c.rxAux));
                row.push_back(auxNumber(c.txAux));
            }
        }
        appendRow(out, row);
    }
    return out;
}

namespace {

// ---- reading ----

struct Line {
    // Counted from 1 over every line of the text, before blank lines and comments are dropped, so
    // that a message names the line an editor shows.
    int number;
    std::string text;
};

// LF, CRLF and CR alone each end a line: spreadsheets write all three.
std::vector<Line> linesOf(const std::string& text) {
    std::vector<Line> lines;
    // Skips a UTF-8 byte order mark, which would otherwise stick to the first column name and make
    // it an unknown column.
    std::size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    for (int number = 1;; ++number) {
        const std::size_t end = text.find_first_of("\r\n", start);
        // Lines are cut before quotes are looked at, so a quoted cell cannot run over a line
        // break; cellsOf reports the first part as an unterminated quote. A final line break
        // yields one last empty line, which tableLines drops.
        lines.push_back({number, text.substr(start, end == std::string::npos ? end : end - start)});
        if (end == std::string::npos) return lines;
        // CRLF is stepped over as one ending; taken as two it would add an empty line each time
        // and double the line numbers.
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
}

bool isSkipped(const std::string& line) {
    const std::size_t first = line.find_first_not_of(" \t");
    return first == std::string::npos || line[first] == '#';
}

// The lines that hold a header or a row.
std::vector<Line> tableLines(const std::string& text) {
    std::vector<Line> lines = linesOf(text);
    lines.erase(std::remove_if(lines.begin(), lines.end(), [](const Line& l) { return isSkipped(l.text); }),
                lines.end());
    return lines;
}

// Holds either cells or a problem: when problem is set, cells is empty and must not be read as a
// row.
struct Cells {
    std::vector<std::string> cells;
    std::string problem;  // why the line gives no cells
};

// Quoted cells may hold the separator; a doubled quote stands for one. Blanks and tabs around a
// cell go (a tab only where it is no separator), and only they may follow a closing quote.
Cells cellsOf(const std::string& line, char separator) {
    // With tabs as separators a tab must not count as a blank, or the empty cells between two tabs
    // would be swallowed.
    const std::string blanks = separator == '\t' ? " " : " \t";
    Cells out;
    // Each round leaves i on the separator that ended its cell, and ++i moves to the next one. A
    // trailing separator therefore gives a last empty cell: "a," yields "a" and "". When no
    // separator is left, i is npos and the line is done.
    for (std::size_t i = 0;; ++i) {
        const std::size_t start = i;
        const std::size_t lead = line.find_first_not_of(blanks, i);
        std::string cell;
        // Only a quote at the start of a cell opens quoting; one further in, as in 5" whip, is
        // ordinary text.
        if (lead != std::string::npos && line[lead] == '"') {
            for (i = lead + 1;; ++i) {
                if (i >= line.size()) return {{}, "unterminated quote"};
                // The doubled quote has to be tested before the closing one, or its first half
                // would end the cell. The cell "a ""b""" reads as a "b".
                if (line[i] == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                    cell += '"';
                    ++i;
                } else if (line[i] == '"') {
                    break;
                } else {
                    cell += line[i];
                }
            }
            i = line.find_first_not_of(blanks, i + 1);
            if (i != std::string::npos && line[i] != separator) {
                const std::string whole = line.substr(start, line.find(separator, i) - start);
                return {{},
                        "cell " + std::to_string(out.cells.size() + 1) +
                            ": text after the closing quote: " + visible(trimmed(whole, blanks))};
            }
        } else {
            i = line.find(separator, i);
            cell = trimmed(line.substr(start, i == std::string::npos ? i : i - start), blanks);
        }
        out.cells.push_back(cell);
        if (i == std::string::npos) return out;
    }
}

// Looks up the cells of one line by column name. It owns the cells but only refers to the column
// map, so the Header must outlive it.
class Row {
public:
    Row(const std::map<std::string, std::size_t>& columns, std::vector<std::string> cells)
        : columns_(columns), cells_(std::move(cells)) {}
    // Asks the header, not the cell. Callers use it where a missing column leaves stored values
    // alone while an empty cell clears them, as for scan slots and RT 85 tone numbers.
    bool has(const char* column) const { return columns_.count(column) != 0; }
    // An absent column, a row too short to reach the column and an empty cell all give the
    // fallback.
    std::string get(const char* column, const char* fallback = "") const {
        const auto found = columns_.find(column);
        if (found == columns_.end()) return fallback;
        const std::string cell = found->second < cells_.size() ? cells_[found->second] : std::string();
        return cell.empty() ? fallback : cell;
    }

private:
    const std::map<std::string, std::size_t>& columns_;
    std::vector<std::string> cells_;
};

// A problem and the line it is on; line 0 stands for the plan as a whole.
struct Fault {
    int line;
    std::string text;
};

class Problems {
public:
    void add(const std::string& text) { faults.push_back({line_, text}); }
    void at(int line) { line_ = line; }
    bool any() const { return !faults.empty(); }

    std::vector<Fault> faults;

private:
    int line_ = 0;
};

std::string located(const std::string& fileName, int line, const std::string& text) {
    return fileName + (line ? ":" + std::to_string(line) : "") + ": " + text;
}

// Columns whose values the radio keeps nothing of.
const char* const kUnstoredColumns[] = {"Name", "Mode", "TStep", "Skip", "Power", "Comment"};

// What an export writes there: nothing, Mode FM, the band row's raster as TStep. NFM is taken
// as FM, so it counts as a value the radio does not keep.
bool asExported(const char* column, const std::string& cell) {
    if (cell.empty()) return true;
    if (std::strcmp(column, "Mode") == 0) return cell == "FM";
    // Compared as a number, so 12.5 and 12.50 are the same raster. A cell that is no number equals
    // nothing and counts as a value the radio does not keep.
    if (std::strcmp(column, "TStep") == 0)
        return millionthsOf(cell) == std::llround(DT_GetFRefData() * kMillion);
    return false;
}

// ---- one plan row ----

struct PlannedChannel {
    int channel;
    // Begins as a copy of the stored channel, so fields the row fails to set keep their stored
    // values.
    ChannelRecord record;
    bool frequenciesRead;                     // the rules have something to judge only then
    std::optional<std::vector<int>> scan[2];  // slots 0-based, when the column is there
    unsigned unstored;                        // a bit per kUnstoredColumns entry with a value
};

// Reads one row and goes on after most faults, so that a single run reports as many as possible. A
// returned plan is therefore no sign of success: only a missing channel gives none, and readRows
// has to look at the problems as well.
class RowReader {
public:
    RowReader(const Row& row, Problems& problems) : row_(row), problems_(problems) {}

    // Onto the channel given, or the row's Location without one.
    std::optional<PlannedChannel> read(std::optional<int> channel) {
        PlannedChannel plan{};
        if (!channel) channel = location();
        if (!channel) return std::nullopt;
        plan.channel = *channel;
        const ChannelRecord& stored = channelData[plan.channel];
        // Copying first also lets readRows recognise a row that repeats the stored channel by
        // comparing the bytes of the two records.
        plan.record = stored;
        plan.frequenciesRead = readFrequencies(plan.record, stored);
        readMode();
        if (currentEprom == RT85)
            readToneNumbers(plan.record);
        else
            readTones(plan.record);
        for (int list = 0; list < 2; ++list)
            if (row_.has(kScanColumns[list])) plan.scan[list] = readSlots(kScanColumns[list]);
        // For an absent column get returns an empty text, which asExported accepts, so a bit is
        // set only for columns the header has. unstoredNote relies on that.
        for (std::size_t k = 0; k < std::size(kUnstoredColumns); ++k)
            if (!asExported(kUnstoredColumns[k], row_.get(kUnstoredColumns[k]))) plan.unstored |= 1u << k;
        return plan;
    }

private:
    std::optional<int> location() {
        const std::optional<long> location = parseWhole(row_.get("Location"));
        if (!location || *location >= kNumChannels) {
            problems_.add("Location " + quoted(row_.get("Location")) + " is no channel 0-79");
            return std::nullopt;
        }
        return static_cast<int>(*location);
    }

    // Serves Offset as well as Frequency. Negative values are refused in both, so the direction of
    // a shift comes from Duplex alone.
    std::optional<long long> frequency(const char* column) {
        const std::string text = row_.get(column);
        const std::optional<long long> hz = parseHz(text);
        if (!hz) problems_.add(std::string(column) + " " + quoted(text) + " is no frequency in MHz");
        return hz;
    }

    // A value that reads as the stored one keeps the stored double, so a plan that repeats the
    // model leaves every byte as it was.
    static double keepOrTake(long long hz, double stored) {
        // Both sides are compared in whole Hz. A stored 145.6000000001 and a cell "145.600000"
        // both round to 145600000, so the stored double stays.
        return hz == hzOf(stored) ? stored : mhzValue(hz);
    }

    // Returns false when either frequency is unknown. The record may then pair a new RX with the
    // old TX, which is why checkChannel is not run on it.
    bool readFrequencies(ChannelRecord& record, const ChannelRecord& stored) {
        const std::optional<long long> rx = frequency("Frequency");
        if (!rx) return false;
        record.rxFreq = keepOrTake(*rx, stored.rxFreq);
        const std::string duplex = row_.get("Duplex");
        // Simplex is the default: with an empty Duplex the TX frequency equals RX, and the Offset
        // cell is not read, just as for "off".
        std::optional<long long> tx = rx;
        if (duplex == "off") {
            record.txFreq = 0;
            return true;
        }
        if (duplex == "+" || duplex == "-" || duplex == "split") {
            const std::optional<long long> offset = frequency("Offset");
            if (!offset) return false;
            // For "split" the Offset cell holds the TX frequency itself. For "-" with RX 145.6 and
            // Offset 0.6 the result is 145000000 Hz.
            tx = duplex == "split" ? *offset : duplex == "+" ? *rx + *offset : *rx - *offset;
        } else if (!duplex.empty()) {
            problems_.add("Duplex " + quoted(duplex) + " is none of \"\", +, -, split, off");
            return false;
        }
        // Only "-" with an offset larger than RX gets here: RX 5 with offset 7 is reported as TX
        // -2.000000.
        if (*tx < 0) {
            problems_.add("TX " + mhzText(*tx) + " is below 0 MHz");
            return false;
        }
        record.txFreq = keepOrTake(*tx, stored.txFreq);
        return true;
    }

    // Only checks the cell and stores nothing; an empty or missing Mode counts as FM.
    void readMode() {
        const std::string mode = row_.get("Mode", "FM");
        if (mode != "FM" && mode != "NFM") problems_.add("Mode " + quoted(mode) + ": the radio has FM only");
    }

    std::optional<double> tone(const char* column) {
        const std::string text = row_.get(column, kDefaultTone);
        const CtcssEntry* entry = toneOf(text);
        if (!entry) {
            problems_.add(std::string(column) + " " + quoted(text) + " is no CTCSS tone of the radio");
            return std::nullopt;
        }
        // Returns the table's own double rather than the parsed text, so the record holds exactly
        // the value that the table has.
        return entry->freq;
    }

    std::optional<double> code(const char* column, int polaritySide) {
        const std::string text = row_.get(column, kDefaultCode);
        const std::optional<long> number = parseWhole(text);
        // Codes are read as decimal digits, so "023" is 23 and the leading zero has no meaning of
        // its own.
        if (!number || *number == 0 || !DT_FindCdcss(static_cast<double>(*number))) {
            problems_.add(std::string(column) + " " + quoted(text) + " is no DCS code of the radio");
            return std::nullopt;
        }
        const std::string polarity = row_.get("DtcsPolarity", kDefaultPolarity);
        const bool valid =
            polarity.size() == 2 && std::strchr("NR", polarity[0]) && std::strchr("NR", polarity[1]);
        if (!valid) {
            problems_.add("DtcsPolarity " + quoted(polarity) + " is not two of N and R");
            return std::nullopt;
        }
        // Polarity is kept as the sign of the aux value: code 023 with "NR" gives 23 for side 0
        // (TX) and -23 for side 1 (RX). polarityOf reads it back the same way.
        return polarity[polaritySide] == 'R' ? -static_cast<double>(*number) : static_cast<double>(*number);
    }

    // TX and RX aux by the tone mode, from the columns that mode uses.
    void readTones(ChannelRecord& record) {
        const std::string mode = row_.get("Tone");
        // Zero means no squelch and is what an empty or absent Tone cell stores, so such a row
        // clears the channel's tones. An empty optional, in contrast, stands for a value that
        // failed to read and leaves the stored one.
        std::optional<double> tx = 0.0, rx = 0.0;
        if (mode == "Tone") {
            tx = tone("rToneFreq");
        } else if (mode == "TSQL") {
            tx = rx = tone("cToneFreq");
        } else if (mode == "DTCS") {
            tx = code("DtcsCode", 0);
            // Both sides use the same cells, so RX is read only after TX succeeded; otherwise a
            // bad code would be reported twice.
            if (tx) rx = code("DtcsCode", 1);
        } else if (mode == "Cross") {
            const std::string cross = row_.get("CrossMode", kDefaultCrossMode);
            const std::size_t arrow = cross.find("->");
            const std::string txSide = arrow == std::string::npos ? cross : cross.substr(0, arrow);
            // Without an arrow the RX side becomes "?", which matches none of the accepted names
            // and so leads to the message below. The bare "->" is refused too, as it names no
            // squelch on either side.
            const std::string rxSide = arrow == std::string::npos ? "?" : cross.substr(arrow + 2);
            if ((txSide != "" && txSide != "Tone" && txSide != "DTCS") ||
                (rxSide != "" && rxSide != "Tone" && rxSide != "DTCS") || cross == "->") {
                problems_.add("CrossMode " + quoted(cross) + " is no cross mode the radio has");
                return;
            }
            if (txSide == "Tone") tx = tone("rToneFreq");
            if (txSide == "DTCS") tx = code("DtcsCode", 0);
            if (rxSide == "Tone") rx = tone("cToneFreq");
            if (rxSide == "DTCS") rx = code("RxDtcsCode", 1);
        } else if (mode == "TSQL-R" || mode == "DTCS-R") {
            problems_.add("Tone " + quoted(mode) + ": reverse tone squelch cannot be stored by this radio");
            return;
        } else if (!mode.empty()) {
            problems_.add("Tone " + quoted(mode) + " is none of \"\", Tone, TSQL, DTCS, Cross");
            return;
        }
        if (tx) record.txAux = *tx;
        if (rx) record.rxAux = *rx;
        // On the Z-273 a filled tone number cell is a problem rather than ignored; the columns may
        // be there as long as their cells are empty.
        for (const char* column : kToneNumberColumns)
            if (!row_.get(column).empty())
                problems_.add(std::string(column) + ": the Z-273 has no tone numbers");
    }

    // The RT 85 carries tone numbers only; without their columns the stored numbers stay.
    void readToneNumbers(ChannelRecord& record) {
        if (!row_.get("Tone").empty())
            problems_.add("Tone " + quoted(row_.get("Tone")) +
                          ": the RT 85 has tone numbers only (RxToneNo, TxToneNo)");
        // In the order of kToneNumberColumns, RX before TX; changing one without the other would
        // swap the numbers.
        double* targets[] = {&record.rxAux, &record.txAux};
        for (int k = 0; k < 2; ++k) {
            if (!row_.has(kToneNumberColumns[k])) continue;
            // With the column present, an empty cell reads as tone number 0, unlike a missing
            // column.
            const std::string text = row_.get(kToneNumberColumns[k], "0");
            const std::optional<long> number = parseWhole(text);
            if (number && DT_CheckAuxVals(static_cast<double>(*number)) != AUX_INVALID)
                *targets[k] = static_cast<double>(*number);
            else
                problems_.add(std::string(kToneNumberColumns[k]) + " " + quoted(text) +
                              " is no RT 85 tone number");
        }
    }

    // Turns slot numbers from 1 into indexes from 0, so "1 5" gives 0 and 4. Words are split at
    // white space, so "1,5" is one bad word. Bad and repeated slots are reported and left out. An
    // empty cell gives an empty list, which still takes the channel off the scan list.
    std::vector<int> readSlots(const char* column) {
        std::vector<int> slots;
        std::istringstream words(row_.get(column));
        for (std::string word; words >> word;) {
            const std::optional<long> slot = parseWhole(word);
            if (!slot || *slot < 1 || *slot > kScanSlots)
                problems_.add(std::string(column) + " " + quoted(word) + " is no slot 1-64");
            else if (std::find(slots.begin(), slots.end(), *slot - 1) != slots.end())
                problems_.add(std::string(column) + " names slot " + std::to_string(*slot) + " twice");
            else
                slots.push_back(static_cast<int>(*slot) - 1);
        }
        return slots;
    }

    const Row& row_;
    Problems& problems_;
};

// ---- the whole plan ----

struct Header {
    char separator;
    std::size_t width;  // no row has more cells
    std::map<std::string, std::size_t> columns;
};

// Renumbered plans need no Location.
std::map<std::string, std::size_t> columnsOf(const std::vector<std::string>& header, bool renumber,
                                             Problems& problems, std::vector<std::string>& warnings,
                                             const std::string& where) {
    std::set<std::string> known(std::begin(kStandardColumns), std::end(kStandardColumns));
    known.insert(std::begin(kScanColumns), std::end(kScanColumns));
    known.insert(std::begin(kToneNumberColumns), std::end(kToneNumberColumns));
    std::map<std::string, std::size_t> columns;
    std::string unknown;
    // Names must match exactly, including case: "frequency" is an unknown column and leaves
    // Frequency missing. Unknown names give one warning together, while a repeated known name is a
    // problem, since it would be unclear which cell counts.
    for (std::size_t i = 0; i < header.size(); ++i) {
        if (!known.count(header[i]))
            unknown += (unknown.empty() ? "" : ", ") +
                       (header[i].empty() ? std::string("(empty)") : visible(header[i]));
        else if (!columns.emplace(header[i], i).second)
            problems.add("the header names " + header[i] + " twice");
    }
    if (!unknown.empty()) warnings.push_back(where + "unknown columns ignored: " + unknown);
    for (const char* required : {"Location", "Frequency"})
        if (!columns.count(required) && !(renumber && std::strcmp(required, "Location") == 0))
            problems.add(std::string("no ") + required + " column");
    return columns;
}

// A tab anywhere in the header makes the table a tab-separated one.
char separatorOf(const Line& header) { return header.text.find('\t') != std::string::npos ? '\t' : ','; }

std::optional<Header> readHeader(const Line& line, const std::string& fileName, bool renumber,
                                 Problems& problems, std::vector<std::string>& warnings) {
    const char separator = separatorOf(line);
    // Set before the cells are split, so that faults of the quoting and of the column names both
    // carry the header's line.
    problems.at(line.number);
    const Cells header = cellsOf(line.text, separator);
    if (!header.problem.empty()) {
        problems.add(header.problem);
        return std::nullopt;
    }
    Header read{separator, header.cells.size(),
                columnsOf(header.cells, renumber, problems, warnings, located(fileName, line.number, ""))};
    if (problems.any()) return std::nullopt;
    return read;
}

using PlannedRows = std::vector<std::pair<int, PlannedChannel>>;  // with the line of each

uint8_t* scanList(int list) { return list == 0 ? scanArrayA : scanArrayB; }

// Every named channel leaves the list, then takes the slots its row gives.
void placeScanSlots(const PlannedRows& plans, Problems& problems) {
    for (int list = 0; list < 2; ++list) {
        uint8_t* slots = scanList(list);
        // All named channels leave before any is placed, so rows can trade slots: with channel 3
        // in slot 1 and channel 7 in slot 2, a plan that swaps them finds both free. Doing both
        // steps row by row would report a clash.
        for (const auto& [line, plan] : plans)
            if (plan.scan[list])
                std::replace(slots, slots + kScanSlots, static_cast<uint8_t>(plan.channel), SCAN_EMPTY);
        for (const auto& [line, plan] : plans) {
            if (!plan.scan[list]) continue;
            problems.at(line);
            for (int slot : *plan.scan[list]) {
                // The holder may be an earlier row or a channel the plan does not name. It keeps
                // the slot, and the fault goes to the later row, which skipRowsToBlame can then
                // leave out.
                if (slots[slot] != SCAN_EMPTY)
                    problems.add(std::string(kScanColumns[list]) + " slot " + std::to_string(slot + 1) +
                                 " already holds channel " + std::to_string(slots[slot]));
                else
                    slots[slot] = static_cast<uint8_t>(plan.channel);
            }
        }
    }
}

void emptyChannelsAndScanLists() {
    std::memset(channelData, 0, sizeof channelData);
    std::memset(scanArrayA, SCAN_EMPTY, sizeof scanArrayA);
    std::memset(scanArrayB, SCAN_EMPTY, sizeof scanArrayB);
}

// Rows left out of a partial import, by line: why.
using SkippedRows = std::map<int, std::string>;

std::string joinedFaults(std::vector<Fault>::const_iterator from, std::vector<Fault>::const_iterator to) {
    std::string text;
    for (auto fault = from; fault != to; ++fault) text += (text.empty() ? "" : "; ") + fault->text;
    return text;
}

// One reading of the plan onto the model, without the rows already skipped.
struct Pass {
    Problems problems;
    std::vector<std::string> warnings;
    SkippedRows skipped;  // the rows this pass left out
    std::map<std::string, std::size_t> columns;
    PlannedRows taken;
    int rows = 0;
};

std::optional<PlannedChannel> planOf(const Line& line, const Header& header, std::optional<int> channel,
                                     Problems& problems) {
    // A row shorter than the header is accepted, its missing cells reading as empty; only a longer
    // one is refused.
    const Cells cells = cellsOf(line.text, header.separator);
    if (!cells.problem.empty()) {
        problems.add(cells.problem);
        return std::nullopt;
    }
    // A decimal comma in an unquoted plan splits a value in two.
    if (cells.cells.size() > header.width) {
        problems.add(std::to_string(cells.cells.size()) + " cells, the header has " +
                     std::to_string(header.width) + " (a decimal comma? quote the value or use a point)");
        return std::nullopt;
    }
    // Row is a temporary that RowReader merely refers to. It lives until the end of this
    // statement, so read has to be called within it; a RowReader kept in a variable would be left
    // with a dangling reference.
    return RowReader(Row(header.columns, cells.cells), problems).read(channel);
}

// Each row into the model as it is read, so that a later row meets the channels before it. A
// partial import leaves a row with problems out; a renumbered one gives it no channel.
void readRows(Pass& pass, const std::vector<Line>& rows, const Header& header,
              const CsvImportOptions& options, const SkippedRows& skipped, ChannelCheck checkChannel) {
    Problems& problems = pass.problems;
    std::map<int, int> lineOfChannel;
    // Moves on only when a row is taken, so rows that are skipped leave no gap in the renumbered
    // channels.
    int next = options.firstChannel;
    for (const Line& line : rows) {
        if (skipped.count(line.number)) continue;
        problems.at(line.number);
        // Marks where this row's faults begin, so that a partial import can cut off exactly those
        // and carry on.
        const std::size_t before = problems.faults.size();
        std::optional<PlannedChannel> plan;
        if (options.renumber && next >= kNumChannels)
            problems.add("no channel left");
        else
            plan = planOf(line, header, options.renumber ? std::optional<int>(next) : std::nullopt, problems);
        const bool named = plan && lineOfChannel.count(plan->channel);
        if (named) {
            problems.add("channel " + std::to_string(plan->channel) + " is given on line " +
                         std::to_string(lineOfChannel[plan->channel]) + " already");
        } else if (plan && plan->frequenciesRead &&
                   // A row that repeats the stored channel brings nothing new to refuse.
                   std::memcmp(&plan->record, &channelData[plan->channel], sizeof(ChannelRecord)) != 0) {
            for (const std::string& fault : checkChannel(plan->record)) problems.add(fault);
        }
        if (options.partial && problems.faults.size() > before) {
            pass.skipped[line.number] = joinedFaults(problems.faults.begin() + before, problems.faults.end());
            // With the row's faults moved to skipped, the pass counts as free of problems again
            // and the later checks can still run.
            problems.faults.resize(before);
            continue;
        }
        // Without partial, a row with faults still goes in, so that the later rows are checked
        // against it and all faults come out in one run; the model is put back afterwards. A
        // second row for the same channel is not stored.
        if (!plan || named) continue;
        lineOfChannel[plan->channel] = line.number;
        channelData[plan->channel] = plan->record;
        // Scan slots wait in taken until all rows are read, because placeScanSlots has to know
        // every named channel before it places one.
        pass.taken.emplace_back(line.number, *plan);
        ++next;
    }
}

// The plan onto the model; the caller puts the model back when there are problems.
Pass importPass(const std::string& text, const std::string& fileName, const CsvImportOptions& options,
                const SkippedRows& skipped, ChannelCheck checkChannel, ModelCheck checkModel) {
    Pass pass;
    Problems& problems = pass.problems;
    if (options.replace) emptyChannelsAndScanLists();
    // The plan answers only for what it changes: faults the base already had do not stop it.
    const std::vector<std::string> baseFaults = checkModel();

    const std::vector<Line> lines = tableLines(text);
    const std::optional<Header> header =
        lines.empty() ? std::nullopt
                      : readHeader(lines.front(), fileName, options.renumber, problems, pass.warnings);
    // Stops on a bad header. If there were no lines at all, header is empty without a problem, and
    // the size test below returns before it is dereferenced.
    if (problems.any()) return pass;
    problems.at(0);
    if (lines.size() < 2) {
        problems.add("no channel rows");
        return pass;
    }
    const std::vector<Line> rows(lines.begin() + 1, lines.end());
    // Counts the rows already skipped too, so the total stays the same in every pass.
    pass.rows = static_cast<int>(rows.size());
    pass.columns = header->columns;
    readRows(pass, rows, *header, options, skipped, checkChannel);
    // Runs even after row faults, so that slot clashes are listed with them. The model check below
    // waits for a plan without faults.
    placeScanSlots(pass.taken, problems);
    if (problems.any()) return pass;
    // placeScanSlots has moved the current line, and faults of the finished model belong to no
    // single row.
    problems.at(0);
    for (const std::string& fault : checkModel())
        if (std::find(baseFaults.begin(), baseFaults.end(), fault) == baseFaults.end()) problems.add(fault);
    return pass;
}

// The taken rows a partial import leaves out for the problems of a pass: those whose scan slots
// clash, and for a fault of the scan lists as a whole the last row that changes a list. False
// when no row answers for them (the header, a plan without rows).
bool skipRowsToBlame(const Pass& pass, SkippedRows& skipped) {
    // The size tells at the end whether a row was added. That is what ends the loop in
    // DT_ImportCsv: every repeat has one row fewer to read.
    const std::size_t before = skipped.size();
    std::string wholePlan;
    for (const Fault& fault : pass.problems.faults) {
        const bool taken = std::any_of(pass.taken.begin(), pass.taken.end(),
                                       [&](const auto& row) { return row.first == fault.line; });
        // The right side of += is evaluated before the left, so count still tells whether the line
        // had an entry before skipped[] creates one.
        if (taken)
            skipped[fault.line] += (skipped.count(fault.line) ? "; " : "") + fault.text;
        else if (fault.line == 0)
            wholePlan += (wholePlan.empty() ? "" : "; ") + fault.text;
        else
            return false;
    }
    if (!wholePlan.empty()) {
        // scan is set according to the header's columns, so this finds the last row taken, or none
        // when the plan has no scan column. If the fault remains in the next pass, the row before
        // it goes.
        const auto last = std::find_if(pass.taken.rbegin(), pass.taken.rend(), [](const auto& row) {
            return row.second.scan[0] || row.second.scan[1];
        });
        if (last == pass.taken.rend()) return false;
        skipped.emplace(last->first, wholePlan);
    }
    return skipped.size() > before;
}

// "not stored by the radio: Name (46 rows), Power (46 rows)", the columns in the plan's order.
std::string unstoredNote(const Pass& pass) {
    // Keyed by the column's place in the header, so the map's order puts the note in the plan's
    // order. at() finds the name because a bit is set only for a column that is there.
    std::map<std::size_t, std::string> byPlace;
    for (std::size_t k = 0; k < std::size(kUnstoredColumns); ++k) {
        const auto rows = std::count_if(pass.taken.begin(), pass.taken.end(),
                                        [&](const auto& row) { return (row.second.unstored >> k) & 1u; });
        if (rows > 0)
            byPlace[pass.columns.at(kUnstoredColumns[k])] = std::string(kUnstoredColumns[k]) + " (" +
                                                            std::to_string(rows) +
                                                            (rows == 1 ? " row)" : " rows)");
    }
    std::string note;
    for (const auto& [place, column] : byPlace) note += (note.empty() ? "" : ", ") + column;
    return note.empty() ? note : "not stored by the radio: " + note;
}

}  // namespace

CsvImportResult DT_ImportCsv(const std::string& text, const std::string& fileName,
                             const CsvImportOptions& options, ChannelCheck checkChannel,
                             ModelCheck checkModel) {
    const ModelSnapshot before = DT_CaptureModel();
    // Each pass leaves out at least one more row, until the rest go in together.
    SkippedRows skipped;
    Pass pass = importPass(text, fileName, options, skipped, checkChannel, checkModel);
    while (options.partial && pass.problems.any() && skipRowsToBlame(pass, skipped)) {
        // A pass writes into the model, so the next one has to start from the state before the
        // first, or it would meet its own channels and slots.
        DT_RestoreModel(before);
        pass = importPass(text, fileName, options, skipped, checkChannel, checkModel);
    }
    skipped.insert(pass.skipped.begin(), pass.skipped.end());

    CsvImportResult result;
    result.warnings = pass.warnings;
    result.rows = pass.rows;
    for (const Fault& fault : pass.problems.faults)
        result.errors.push_back(located(fileName, fault.line, fault.text));
    for (const auto& [line, why] : skipped)
        result.skipped.push_back(located(fileName, line, "skipped: " + why));
    if (result.errors.empty()) result.channels = static_cast<int>(pass.taken.size());
    // Also covers a partial import in which every row was skipped: with replace the model has been
    // emptied by then, and restoring it keeps the old channels.
    if (result.channels == 0) {
        DT_RestoreModel(before);
        return result;
    }
    const std::string note = unstoredNote(pass);
    if (!note.empty()) result.warnings.push_back(located(fileName, 0, note));
    return result;
}

// The skipped count is the rest of all rows: 46 rows with 44 channels read "44 of 46 rows taken, 2
// skipped".
std::string DT_TakenRowsText(const CsvImportResult& result) {
    return std::to_string(result.channels) + " of " + std::to_string(result.rows) + " rows taken, " +
           std::to_string(result.rows - result.channels) + " skipped";
}

// Splits a table by the same line, separator and quoting rules as an import, but without looking
// at column names or the model. A faulty line becomes a problem and the rest are still read; if it
// is the first line, the header stays empty. Text without table lines gives an empty table and no
// problem.
CsvTable DT_ReadCsvTable(const std::string& text, const std::string& fileName) {
    CsvTable table;
    const std::vector<Line> lines = tableLines(text);
    if (lines.empty()) return table;
    const char separator = separatorOf(lines.front());
    for (const Line& line : lines) {
        Cells cells = cellsOf(line.text, separator);
        if (!cells.problem.empty())
            table.problems.push_back(fileName + ":" + std::to_string(line.number) + ": " + cells.problem);
        else if (&line == &lines.front())
            table.header = std::move(cells.cells);
        else
            table.rows.push_back({line.number, std::move(cells.cells)});
    }
    return table;
}
