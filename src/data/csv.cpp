// CSV channel plans: the standard columns, the tone modes, and an all-or-nothing import.
#include "data/csv.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <sstream>

namespace {

// DT_ExportCsv fills its rows by position, so this order and the order of the cells there must
// change together. The import finds columns by name and accepts any order.
const char* const kStandardColumns[] = {"Location",   "Name",      "Frequency", "Duplex",   "Offset",
                                        "Tone",       "rToneFreq", "cToneFreq", "DtcsCode", "DtcsPolarity",
                                        "RxDtcsCode", "CrossMode", "Mode",      "TStep",    "Skip",
                                        "Power",      "Comment"};
const char* const kScanColumns[] = {"ScanA", "ScanB"};
const char* const kToneNumberColumns[] = {"RxToneNo", "TxToneNo"};

// Frequencies are compared, added and subtracted as whole hertz, which keeps binary rounding out
// of the plan.
constexpr long long kHzPerMHz = 1000000;
constexpr long long kMaxWholeMHz = 100000;
// The widest distance between RX and TX that is exported as a + or - shift; beyond it the TX
// frequency itself is written.
constexpr long long kMaxDuplexOffsetHz = 70 * kHzPerMHz;
// These defaults serve both directions: the export writes them into columns a channel does not
// use, and the import takes them for an empty cell or an absent column.
constexpr const char* kDefaultTone = "88.5";
constexpr const char* kDefaultCode = "023";
constexpr const char* kDefaultPolarity = "NN";
constexpr const char* kDefaultCrossMode = "Tone->Tone";

// ---- numbers ----

long long hzOf(double mhz) { return std::llround(mhz * kHzPerMHz); }

// The sign is written separately because the whole part of a small negative value is 0 and would
// lose it: -500000 gives "-0.500000".
std::string mhzText(long long hz) {
    char out[32];
    std::snprintf(out, sizeof out, "%s%lld.%06lld", hz < 0 ? "-" : "", std::llabs(hz) / kHzPerMHz,
                  std::llabs(hz) % kHzPerMHz);
    return out;
}

// The nearest double to the decimal frequency, as typing it gives.
double mhzValue(long long hz) { return std::strtod(mhzText(hz).c_str(), nullptr); }

// A decimal frequency in MHz with at most six decimals.
std::optional<long long> parseHz(const std::string& text) {
    std::size_t i = 0;
    long long whole = 0, fraction = 0;
    int decimals = 0;
    if (text.empty()) return std::nullopt;
    // Refused as soon as it is too large, before a long run of digits overflows it.
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        whole = whole * 10 + (text[i] - '0');
        if (whole > kMaxWholeMHz) return std::nullopt;
    }
    // At least one digit must stand before the point, so ".5" is refused while "145." is accepted
    // as 145 MHz.
    if (i == 0) return std::nullopt;
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i, ++decimals) {
            // A seventh decimal is refused even when it is 0, because it would be finer than 1 Hz.
            if (decimals == 6) return std::nullopt;
            fraction = fraction * 10 + (text[i] - '0');
        }
    }
    // Anything left over, such as a sign, a space or an exponent, makes the whole text invalid.
    if (i != text.size()) return std::nullopt;
    // Pads the decimals to six places: "145.6" has fraction 6 after one decimal, which grows to
    // 600000 and gives 145600000 Hz.
    for (; decimals < 6; ++decimals) fraction *= 10;
    return whole * kHzPerMHz + fraction;
}

std::optional<long> parseWhole(const std::string& text) {
    // Six digits fit a long on every platform, so the conversion below cannot overflow.
    if (text.empty() || text.size() > 6) return std::nullopt;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    // The base is fixed at 10 so that a code such as "023" is read as 23 and not as octal.
    return std::strtol(text.c_str(), nullptr, 10);
}

std::string toneText(double hz) {
    char out[16];
    std::snprintf(out, sizeof out, "%.1f", hz);
    return out;
}

// Drops the sign, which goes into the polarity column instead: -23 gives "023", with polarityOf
// giving R.
std::string codeText(double aux) {
    char out[16];
    std::snprintf(out, sizeof out, "%03d", std::abs(static_cast<int>(aux)));
    return out;
}

char polarityOf(double aux) { return aux < 0 ? 'R' : 'N'; }

// ---- export ----

enum class AuxClass { None, Tone, Code };

// Zero means no tone at all. Whatever DT_CheckAuxVals does not call a code is treated as a tone.
AuxClass classOf(double aux) {
    if (aux == 0) return AuxClass::None;
    return DT_CheckAuxVals(aux) == AUX_CDCSS ? AuxClass::Code : AuxClass::Tone;
}

// The initial values are the cells of a channel without tones; toneColumns overwrites only those
// the tone mode uses.
struct ToneColumns {
    std::string tone, rTone = kDefaultTone, cTone = kDefaultTone, code = kDefaultCode;
    // The first letter is for TX and the second for RX; the null lets the array be used as text.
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

std::string crossModeOf(AuxClass tx, AuxClass rx) {
    // Indexed by AuxClass, so the order must match that enum. A code on TX and nothing on RX gives
    // "DTCS->".
    const char* side[] = {"", "Tone", "DTCS"};
    return std::string(side[static_cast<int>(tx)]) + "->" + side[static_cast<int>(rx)];
}

// Picks the simplest tone mode that describes both sides and falls back to Cross. readTones reads
// the same columns back, so a change to one needs the matching change in the other.
ToneColumns toneColumns(const ChannelRecord& c) {
    ToneColumns t;
    const AuxClass tx = classOf(c.txAux), rx = classOf(c.rxAux);
    if (tx == AuxClass::None && rx == AuxClass::None) return t;
    if (tx == AuxClass::Tone && rx == AuxClass::None) {
        t.tone = "Tone";
        putTx(t, c.txAux);
    } else if (tx == AuxClass::Tone && rx == AuxClass::Tone && c.txAux == c.rxAux) {
        t.tone = "TSQL";
        // In this mode both sides come from cToneFreq on import, so rToneFreq keeps its default.
        t.cTone = toneText(c.rxAux);
    } else if (tx == AuxClass::Code && rx == AuxClass::Code && codeText(c.txAux) == codeText(c.rxAux)) {
        // The codes are compared as text, without their sign, so TX 23 with RX -23 still fits this
        // mode: code 023 with polarity NR.
        t.tone = "DTCS";
        t.code = codeText(c.txAux);
        t.polarity[0] = polarityOf(c.txAux);
        t.polarity[1] = polarityOf(c.rxAux);
    } else {
        // Takes what is left: two different tones or codes, a tone against a code, a code on TX
        // only, or RX alone. No TX tone with 100.0 on RX gives "->Tone" and cToneFreq 100.0.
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

DuplexColumns duplexColumns(const ChannelRecord& c) {
    const long long rx = hzOf(c.rxFreq), tx = hzOf(c.txFreq);
    // Tested before the distance, since a TX frequency of 0 means no transmission and would
    // otherwise look like a very large shift.
    if (c.txFreq == 0) return {"off", mhzText(0)};
    if (tx == rx) return {"", mhzText(0)};
    // RX 160.0 with TX 164.6 gives "+" and 4.600000. When the distance is over the limit, the line
    // below puts the TX frequency itself into the offset column.
    if (std::llabs(tx - rx) <= kMaxDuplexOffsetHz) return {tx > rx ? "+" : "-", mhzText(std::llabs(tx - rx))};
    return {"split", mhzText(tx)};
}

// Slots are numbered from 1, as the scan list windows show them.
std::string slotsOf(const uint8_t* list, int channel) {
    // A channel may stand in several slots: indexes 0 and 4 give "1 5", which readSlots turns back
    // into the same indexes.
    std::string slots;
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

void appendRow(std::string& out, const std::vector<std::string>& cells) {
    // Cells go out unquoted, which suits the numbers and fixed words written here; a cell that may
    // hold a comma or a quote would need quoting first.
    for (std::size_t i = 0; i < cells.size(); ++i) out += (i ? "," : "") + cells[i];
    out += "\n";
}

}  // namespace

// Writes the header and then one row for each channel with an RX frequency, in channel order. It
// reads the decoded model, so the image must have been decoded before.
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
        if (c.rxFreq == 0) continue;
        const DuplexColumns d = duplexColumns(c);
        // On the RT 85 the aux values are tone numbers, not hertz or codes, so the standard tone
        // columns keep their defaults.
        const ToneColumns t = rt85 ? ToneColumns{} : toneColumns(c);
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
        // The cells must be added in the order in which the header got its extra names: both scan
        // lists, then RX and TX tone number.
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
    // Counts from 1 and includes blank and comment lines, so a message names the line an editor
    // shows.
    int number;
    std::string text;
};

std::vector<Line> linesOf(const std::string& text) {
    std::vector<Line> lines;
    // Skips a UTF-8 byte order mark, which would otherwise become part of the first column name
    // and hide it.
    std::size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    // The limit includes the end of the text, so a final newline yields one more empty line;
    // isSkipped drops it later.
    for (int number = 1; start <= text.size(); ++number) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        // Lines ending in CR LF lose the CR here, or it would stick to the last cell.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back({number, line});
        start = end + 1;
    }
    return lines;
}

// A line counts as blank with only spaces and tabs, and as a comment when # is its first other
// character. A line of bare commas is a row.
bool isSkipped(const std::string& line) {
    const std::size_t first = line.find_first_not_of(" \t");
    return first == std::string::npos || line[first] == '#';
}

std::string trimmed(const std::string& s) {
    // Only spaces are trimmed, not tabs, because a tab may be the separator.
    const std::size_t first = s.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// Quoted fields may hold the separator; a doubled quote stands for one.
std::optional<std::vector<std::string>> splitFields(const std::string& line, char separator) {
    std::vector<std::string> fields;
    std::size_t i = 0;
    while (true) {
        std::string field;
        const std::size_t lead = line.find_first_not_of(' ', i);
        // A field counts as quoted only if the quote is its first character after spaces; a quote
        // further in is ordinary text.
        if (lead != std::string::npos && line[lead] == '"') {
            for (i = lead + 1;; ++i) {
                // The line ended inside the quotes. A quoted field cannot continue on the next
                // line, since the text was already cut into lines.
                if (i >= line.size()) return std::nullopt;
                // The doubled quote must be tested before the single one, which would end the
                // field. The field "a ""b"", c" is read as a "b", c.
                if (line[i] == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                    field += '"';
                    ++i;
                } else if (line[i] == '"') {
                    break;
                } else {
                    field += line[i];
                }
            }
            // Text between the closing quote and the next separator is passed over.
            i = line.find(separator, i + 1);
        } else {
            const std::size_t end = line.find(separator, i);
            field = trimmed(line.substr(i, end == std::string::npos ? std::string::npos : end - i));
            i = end;
        }
        fields.push_back(field);
        if (i == std::string::npos) return fields;
        // Steps past the separator. After a trailing one, i equals the line length and the next
        // turn adds an empty last field, so "a," has two fields.
        ++i;
    }
}

// Gives a row's cells by column name. It keeps a reference to the column map, which must outlive
// it, but owns the cells.
class Row {
public:
    Row(const std::map<std::string, std::size_t>& columns, std::vector<std::string> cells)
        : columns_(columns), cells_(std::move(cells)) {}
    // Tells whether the header names the column, even when this row's cell is empty; get cannot
    // tell those two apart.
    bool has(const char* column) const { return columns_.count(column) != 0; }
    std::string get(const char* column, const char* fallback = "") const {
        const auto found = columns_.find(column);
        if (found == columns_.end()) return fallback;
        // A row may be shorter than the header; its missing cells count as empty and so give the
        // fallback.
        const std::string cell = found->second < cells_.size() ? cells_[found->second] : std::string();
        return cell.empty() ? fallback : cell;
    }

private:
    const std::map<std::string, std::size_t>& columns_;
    std::vector<std::string> cells_;
};

// Appends each message to the caller's list behind the current place, such as "plan.csv:4: ". The
// place stays until at is called again.
class Problems {
public:
    explicit Problems(std::vector<std::string>& out) : out_(out) {}
    void add(const std::string& text) { out_.push_back(prefix_ + text); }
    void at(const std::string& prefix) { prefix_ = prefix; }
    // True for a problem from any earlier line too, not only from the current place.
    bool any() const { return !out_.empty(); }

private:
    std::vector<std::string>& out_;
    std::string prefix_;
};

// ---- one plan row ----

struct PlannedChannel {
    int channel;
    ChannelRecord record;
    bool frequenciesRead;                     // the rules have something to judge only then
    std::optional<std::vector<int>> scan[2];  // slots 0-based, when the column is there
};

// Reads one row onto a copy of the stored channel and changes nothing in the model. It goes on
// after a bad cell so that one run reports as many problems as possible; only an unusable Location
// gives no result, as the row then belongs to no channel.
class RowReader {
public:
    RowReader(const Row& row, Problems& problems) : row_(row), problems_(problems) {}

    std::optional<PlannedChannel> read() {
        PlannedChannel plan{};
        const std::optional<long> location = parseWhole(row_.get("Location"));
        // No lower limit is needed because parseWhole accepts no sign.
        if (!location || *location >= kNumChannels) {
            problems_.add("Location " + quoted(row_.get("Location")) + " is no channel 0-79");
            return std::nullopt;
        }
        plan.channel = static_cast<int>(*location);
        const ChannelRecord& stored = channelData[plan.channel];
        // Starting from the stored record keeps the values the row does not set or that could not
        // be read.
        plan.record = stored;
        plan.frequenciesRead = readFrequencies(plan.record, stored);
        readMode();
        if (currentEprom == RT85)
            readToneNumbers(plan.record);
        else
            readTones(plan.record);
        // An absent column leaves the scan list alone, while a present but empty cell gives an
        // empty slot list, which takes the channel out of it.
        for (int list = 0; list < 2; ++list)
            if (row_.has(kScanColumns[list])) plan.scan[list] = readSlots(kScanColumns[list]);
        return plan;
    }

private:
    static std::string quoted(const std::string& text) { return "\"" + text + "\""; }

    std::optional<long long> frequency(const char* column) {
        const std::string text = row_.get(column);
        const std::optional<long long> hz = parseHz(text);
        if (!hz) problems_.add(std::string(column) + " " + quoted(text) + " is no frequency in MHz");
        return hz;
    }

    // A value that reads as the stored one keeps the stored double, so a plan that repeats the
    // model leaves every byte as it was.
    static double keepOrTake(long long hz, double stored) {
        // Compared in whole hertz: a stored value a fraction of a hertz away from 145.600000 still
        // matches that text and is kept. Only a different frequency is converted from the text.
        return hz == hzOf(stored) ? stored : mhzValue(hz);
    }

    // Returns whether RX and TX were both understood; only then are the channel rules applied to
    // the record.
    bool readFrequencies(ChannelRecord& record, const ChannelRecord& stored) {
        const std::optional<long long> rx = frequency("Frequency");
        if (!rx) return false;
        record.rxFreq = keepOrTake(*rx, stored.rxFreq);
        const std::string duplex = row_.get("Duplex");
        // With an empty Duplex cell TX equals RX.
        std::optional<long long> tx = rx;
        // A TX frequency of 0 marks a receive-only channel, as duplexColumns writes it. Offset is
        // not looked at here.
        if (duplex == "off") {
            record.txFreq = 0;
            return true;
        }
        if (duplex == "+" || duplex == "-" || duplex == "split") {
            const std::optional<long long> offset = frequency("Offset");
            if (!offset) return false;
            // RX 160.0 with "-" and 4.6 gives TX 155.4; with "split" the offset column holds the
            // TX frequency itself.
            tx = duplex == "split" ? *offset : duplex == "+" ? *rx + *offset : *rx - *offset;
        } else if (!duplex.empty()) {
            problems_.add("Duplex " + quoted(duplex) + " is none of \"\", +, -, split, off");
            return false;
        }
        // Only "-" can get here with a negative value, since parseHz accepts no sign.
        if (*tx < 0) {
            problems_.add("TX " + mhzText(*tx) + " is below 0 MHz");
            return false;
        }
        record.txFreq = keepOrTake(*tx, stored.txFreq);
        return true;
    }

    void readMode() {
        const std::string mode = row_.get("Mode", "FM");
        // NFM is accepted as another word for FM; nothing is stored for either.
        if (mode != "FM" && mode != "NFM") problems_.add("Mode " + quoted(mode) + ": the radio has FM only");
    }

    std::optional<double> tone(const char* column) {
        const std::string text = row_.get(column, kDefaultTone);
        char* end = nullptr;
        const double hz = std::strtod(text.c_str(), &end);
        // Zero is refused because in the model it means no tone, which a row expresses through its
        // tone mode instead.
        if (*end != '\0' || hz == 0 || !DT_FindCtcss(hz)) {
            problems_.add(std::string(column) + " " + quoted(text) + " is no CTCSS tone of the radio");
            return std::nullopt;
        }
        // Returns the frequency of the table entry, not the typed number, so the model holds
        // exactly a value the radio's table has.
        return DT_FindCtcss(hz)->freq;
    }

    // The side picks the letter of DtcsPolarity, 0 for TX and 1 for RX. Code 023 with NR gives 23
    // for side 0 and -23 for side 1.
    std::optional<double> code(const char* column, int polaritySide) {
        const std::string text = row_.get(column, kDefaultCode);
        const std::optional<long> number = parseWhole(text);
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
        return polarity[polaritySide] == 'R' ? -static_cast<double>(*number) : static_cast<double>(*number);
    }

    // TX and RX aux by the tone mode, from the columns that mode uses.
    void readTones(ChannelRecord& record) {
        const std::string mode = row_.get("Tone");
        // Both sides start as no tone, so a side the mode does not name is cleared. A refused cell
        // makes its side empty instead, and the stored value then stays in the record.
        std::optional<double> tx = 0.0, rx = 0.0;
        if (mode == "Tone") {
            tx = tone("rToneFreq");
        } else if (mode == "TSQL") {
            tx = rx = tone("cToneFreq");
        } else if (mode == "DTCS") {
            tx = code("DtcsCode", 0);
            // Both sides share the code cell, so RX is read only after TX succeeded; otherwise one
            // bad cell would be reported twice.
            if (tx) rx = code("DtcsCode", 1);
        } else if (mode == "Cross") {
            const std::string cross = row_.get("CrossMode", kDefaultCrossMode);
            const std::size_t arrow = cross.find("->");
            const std::string txSide = arrow == std::string::npos ? cross : cross.substr(0, arrow);
            // Without an arrow the RX side becomes "?", which the test below refuses. An empty
            // side is allowed, as in "->Tone", but not both, since a row without tones leaves the
            // Tone cell empty.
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
        } else if (!mode.empty()) {
            problems_.add("Tone " + quoted(mode) + " is none of \"\", Tone, TSQL, DTCS, Cross");
            return;
        }
        if (tx) record.txAux = *tx;
        if (rx) record.rxAux = *rx;
        for (const char* column : kToneNumberColumns)
            if (!row_.get(column).empty())
                problems_.add(std::string(column) + ": the Z-273 has no tone numbers");
    }

    // The RT 85 carries tone numbers only; without their columns the stored numbers stay.
    void readToneNumbers(ChannelRecord& record) {
        if (!row_.get("Tone").empty())
            problems_.add("Tone " + quoted(row_.get("Tone")) +
                          ": the RT 85 has tone numbers only (RxToneNo, TxToneNo)");
        // RX comes first, in the order of kToneNumberColumns, because one index serves both
        // arrays.
        double* targets[] = {&record.rxAux, &record.txAux};
        for (int k = 0; k < 2; ++k) {
            if (!row_.has(kToneNumberColumns[k])) continue;
            // Under a present column an empty cell means 0, so it clears the number; only an
            // absent column keeps the stored one.
            const std::string text = row_.get(kToneNumberColumns[k], "0");
            const std::optional<long> number = parseWhole(text);
            if (number && DT_CheckAuxVals(static_cast<double>(*number)) != AUX_INVALID)
                *targets[k] = static_cast<double>(*number);
            else
                problems_.add(std::string(kToneNumberColumns[k]) + " " + quoted(text) +
                              " is no RT 85 tone number");
        }
    }

    std::vector<int> readSlots(const char* column) {
        std::vector<int> slots;
        std::istringstream words(row_.get(column));
        for (std::string word; words >> word;) {
            const std::optional<long> slot = parseWhole(word);
            // Plans count slots from 1, the arrays from 0: "1 5" becomes 0 and 4. A bad word is
            // reported and the others are still read.
            if (slot && *slot >= 1 && *slot <= kScanSlots)
                slots.push_back(static_cast<int>(*slot) - 1);
            else
                problems_.add(std::string(column) + " " + quoted(word) + " is no slot 1-64");
        }
        return slots;
    }

    const Row& row_;
    Problems& problems_;
};

// ---- the whole plan ----

std::map<std::string, std::size_t> columnsOf(const std::vector<std::string>& header, Problems& problems,
                                             std::vector<std::string>& warnings, const std::string& where) {
    std::set<std::string> known(std::begin(kStandardColumns), std::end(kStandardColumns));
    known.insert(std::begin(kScanColumns), std::end(kScanColumns));
    known.insert(std::begin(kToneNumberColumns), std::end(kToneNumberColumns));
    std::map<std::string, std::size_t> columns;
    std::string unknown;
    for (std::size_t i = 0; i < header.size(); ++i) {
        // emplace does not overwrite, so if a name occurs twice the first column counts.
        if (known.count(header[i]))
            columns.emplace(header[i], i);
        else
            unknown +=
                (unknown.empty() ? "" : ", ") + (header[i].empty() ? std::string("(empty)") : header[i]);
    }
    // Unknown columns only warn, so plans with extra columns from other programs can still be
    // used.
    if (!unknown.empty()) warnings.push_back(where + "unknown columns ignored: " + unknown);
    for (const char* required : {"Location", "Frequency"})
        if (!columns.count(required)) problems.add(std::string("no ") + required + " column");
    return columns;
}

// The numbering follows kScanColumns: 0 is ScanA and 1 is ScanB.
uint8_t* scanList(int list) { return list == 0 ? scanArrayA : scanArrayB; }

// Every named channel leaves the list, then takes the slots its row gives.
void placeScanSlots(const std::vector<std::pair<int, PlannedChannel>>& plans, const std::string& fileName,
                    Problems& problems) {
    for (int list = 0; list < 2; ++list) {
        uint8_t* slots = scanList(list);
        // All named channels leave the list before any is placed, so a plan can swap two of them:
        // 5 in slot 1 and 7 in slot 2 can change places. Placing row by row would find the other
        // slot still taken.
        for (const auto& [line, plan] : plans)
            if (plan.scan[list])
                std::replace(slots, slots + kScanSlots, static_cast<uint8_t>(plan.channel), SCAN_EMPTY);
        for (const auto& [line, plan] : plans) {
            if (!plan.scan[list]) continue;
            problems.at(fileName + ":" + std::to_string(line) + ": ");
            for (int slot : *plan.scan[list]) {
                // The holder may be a channel the plan does not name, one from an earlier row, or
                // this same channel when its row repeats a slot.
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
    // All-zero bytes make both frequencies 0, which is how the model marks an unprogrammed
    // channel.
    std::memset(channelData, 0, sizeof channelData);
    std::memset(scanArrayA, SCAN_EMPTY, sizeof scanArrayA);
    std::memset(scanArrayB, SCAN_EMPTY, sizeof scanArrayB);
}

}  // namespace

// Reads the plan in three stages: the header fixes separator and columns, each row is read and put
// into the model, then the scan lists are placed and the whole model is checked. Later checks need
// the complete plan in the model, so rows are stored first and taken back at the end if anything
// was refused.
CsvImportResult DT_ImportCsv(const std::string& text, const std::string& fileName, bool replace,
                             ChannelCheck checkChannel, ModelCheck checkModel) {
    CsvImportResult result;
    Problems problems(result.errors);
    const ModelSnapshot before = DT_CaptureModel();
    // Emptying comes before the base faults are collected, so a fault of the old channels does not
    // excuse the same fault in the plan.
    if (replace) emptyChannelsAndScanLists();
    // The plan answers only for what it changes: faults the base already had do not stop it.
    const std::vector<std::string> baseFaults = checkModel();

    std::vector<Line> lines = linesOf(text);
    // Each line keeps its original number, so messages stay right after the blank and comment
    // lines are gone.
    lines.erase(std::remove_if(lines.begin(), lines.end(), [](const Line& l) { return isSkipped(l.text); }),
                lines.end());
    if (lines.empty()) {
        problems.at(fileName + ": ");
        problems.add("no header line");
        return result;
    }
    const Line& headerLine = lines.front();
    // The header decides for the whole file: one tab in it makes tabs the separator, and commas
    // are then ordinary text.
    const char separator = headerLine.text.find('\t') != std::string::npos ? '\t' : ',';
    const std::string headerWhere = fileName + ":" + std::to_string(headerLine.number) + ": ";
    problems.at(headerWhere);
    const std::optional<std::vector<std::string>> header = splitFields(headerLine.text, separator);
    if (!header) {
        problems.add("unterminated quote");
        return result;
    }
    const std::map<std::string, std::size_t> columns =
        columnsOf(*header, problems, result.warnings, headerWhere);
    // Without the required columns every row would fail for the same reason, so the rows are not
    // read at all.
    if (problems.any()) return result;

    std::vector<std::pair<int, PlannedChannel>> plans;
    std::map<int, int> lineOfChannel;
    for (auto line = lines.begin() + 1; line != lines.end(); ++line) {
        problems.at(fileName + ":" + std::to_string(line->number) + ": ");
        const std::optional<std::vector<std::string>> cells = splitFields(line->text, separator);
        if (!cells) {
            problems.add("unterminated quote");
            continue;
        }
        // The temporary Row lives until the end of this statement, which is as long as the reader
        // needs its reference to it.
        const std::optional<PlannedChannel> plan = RowReader(Row(columns, *cells), problems).read();
        if (!plan) continue;
        // The first row for a channel stands and any later one is an error, since the order of
        // rows should not decide a channel's values.
        if (lineOfChannel.count(plan->channel)) {
            problems.add("channel " + std::to_string(plan->channel) + " is given on line " +
                         std::to_string(lineOfChannel[plan->channel]) + " already");
            continue;
        }
        lineOfChannel[plan->channel] = line->number;
        // A row that repeats the stored channel brings nothing new to refuse.
        const bool repeatsStored =
            std::memcmp(&plan->record, &channelData[plan->channel], sizeof(ChannelRecord)) == 0;
        if (plan->frequenciesRead && !repeatsStored)
            for (const std::string& fault : checkChannel(plan->record)) problems.add(fault);
        // Stored even if this row had a problem, because the snapshot is restored below in that
        // case.
        channelData[plan->channel] = plan->record;
        plans.emplace_back(line->number, *plan);
    }
    placeScanSlots(plans, fileName, problems);
    // The model check waits until the rows and scan slots are free of problems; before that it
    // would mostly repeat their consequences.
    if (!problems.any()) {
        problems.at(fileName + ": ");
        // Faults are matched by their text, so one that was already in the base with the same
        // wording is not held against the plan.
        for (const std::string& fault : checkModel())
            if (std::find(baseFaults.begin(), baseFaults.end(), fault) == baseFaults.end())
                problems.add(fault);
    }
    if (problems.any())
        DT_RestoreModel(before);
    else
        result.channels = static_cast<int>(plans.size());
    return result;
}
