// Differences between two decoded images, field by field in the order the report lists them.
#include "data/diff.h"

#include <cstdio>
#include <cstring>

namespace {

using Lines = std::vector<std::string>;

// Zero is the unset value and shows as "none". The formatters in this group only shape the text:
// compare decides on the raw values, so frequencies that differ beyond the printed digits still
// give a line.
std::string frequency(double mhz) { return mhz == 0 ? "none" : DT_FrequencyText(mhz); }
std::string aux(double value) { return value == 0 ? "none" : DT_NumberText(value); }
// SCAN_EMPTY (99) lies above the highest channel index, 79, so it cannot be mistaken for a
// channel.
std::string slot(uint8_t channel) { return channel == SCAN_EMPTY ? "empty" : std::to_string(channel); }
// Looks at the first character only, so the field must be NUL-terminated.
std::string text(const char* value) { return *value ? value : "empty"; }
std::string hexByte(uint8_t value) { return "0x" + hexText(value, 2); }

// A label names the place and ends where the values start: "band: ", "channel 12: RX ".
void change(Lines& lines, const std::string& label, const std::string& from, const std::string& to) {
    // Equality is judged on the finished texts, unlike compare, which judges the values and
    // formats them afterwards.
    if (from != to) lines.push_back(label + from + " -> " + to);
}

// Both values must have the same type T, and show runs only when they differ. For doubles, ==
// treats 0.0 and -0.0 as equal, which is looser than the bit-for-bit test of DT_SameModel.
template <typename T, typename Show>
void compare(Lines& lines, const std::string& label, const T& a, const T& b, Show show) {
    if (!(a == b)) lines.push_back(label + show(a) + " -> " + show(b));
}

// Taking unsigned widens a uint8_t argument, so band 2 prints as the digit 2 and not as a
// character.
std::string number(unsigned value) { return std::to_string(value); }
std::string radioName(uint8_t type) { return type == RT85 ? "RT 85" : "Z 273"; }

void compareChannels(Lines& lines, const ModelSnapshot& a, const ModelSnapshot& b) {
    for (int i = 0; i < kNumChannels; ++i) {
        const ChannelRecord& x = a.channels[i];
        const ChannelRecord& y = b.channels[i];
        // Channels are named by their array index, 0 to 79, while scan slots count from 1.
        const std::string name = "channel " + std::to_string(i) + ": ";
        compare(lines, name + "RX ", x.rxFreq, y.rxFreq, frequency);
        compare(lines, name + "RX aux ", x.rxAux, y.rxAux, aux);
        compare(lines, name + "TX ", x.txFreq, y.txFreq, frequency);
        compare(lines, name + "TX aux ", x.txAux, y.txAux, aux);
    }
}

// Slots are numbered from 1, as the scan list windows show them.
void compareScanList(Lines& lines, const char* name, const uint8_t* a, const uint8_t* b) {
    // All 64 slots are compared for either radio type, although an RT 85 list has 32. If element 2
    // goes from 12 to SCAN_EMPTY, the line reads "scan A slot 3: 12 -> empty".
    for (int j = 0; j < kScanSlots; ++j)
        compare(lines, std::string(name) + " slot " + std::to_string(j + 1) + ": ", a[j], b[j], slot);
}

// The fields are char arrays, for which == would compare addresses. Turning them into strings
// first compares their contents, and bytes after a terminator play no part.
void compareHeading(Lines& lines, const HeadingRecord& a, const HeadingRecord& b) {
    change(lines, "heading model: ", text(a.modelNo), text(b.modelNo));
    change(lines, "heading serial: ", text(a.serialNo), text(b.serialNo));
    change(lines, "heading customer 1: ", text(a.cust1No), text(b.cust1No));
    change(lines, "heading customer 2: ", text(a.cust2No), text(b.cust2No));
    change(lines, "heading day: ", text(a.day), text(b.day));
    change(lines, "heading month: ", text(a.month), text(b.month));
    change(lines, "heading year: ", text(a.year), text(b.year));
}

// Option names come from the report's name tables.
void compareOption(Lines& lines, const char* name, uint8_t table, unsigned a, unsigned b) {
    // The returned name goes straight into std::string, which must not be given null, so table has
    // to be one of 1 to 12.
    compare(lines, std::string("option ") + name + ": ", a, b, [table](unsigned index) {
        return std::string(DT_GetFunctionName(table, static_cast<uint8_t>(index)));
    });
}

void compareOptions(Lines& lines, const ModelSnapshot& a, const ModelSnapshot& b) {
    // The table number is not the storeFunc1 index: bclo is element 5 but has name table 1.
    compareOption(lines, "BCLO", 1, a.func1[bclo], b.func1[bclo]);
    compareOption(lines, "TX TOT", 2, a.func1[txTimeOut], b.func1[txTimeOut]);
    compareOption(lines, "INT A", 3, a.func1[intA], b.func1[intA]);
    compareOption(lines, "INT B", 4, a.func1[intB], b.func1[intB]);
    compareOption(lines, "SCAN HOLD TIME RX", 5, a.func1[scanHoldRx], b.func1[scanHoldRx]);
    compareOption(lines, "SCAN HOLD TIME TX", 6, a.func1[scanHoldTx], b.func1[scanHoldTx]);
    compareOption(lines, "PRI MON", 7, a.func2.priorityMonitor, b.func2.priorityMonitor);
    // scanMode has 16 bits, but only the low byte is compared and looked up: 0x0103 and 0x0003
    // both count as 3 and give no line.
    compareOption(lines, "SCAN MODE", 8, a.func2.scanMode & 0xFFu, b.func2.scanMode & 0xFFu);
}

void compareCentre(Lines& lines, const CenterRecord& a, const CenterRecord& b) {
    compare(lines, "centre band: ", a.centerBand, b.centerBand, number);
    compare(lines, "centre RX: ", a.rxCenter, b.rxCenter, frequency);
    compare(lines, "centre TX: ", a.txCenter, b.txCenter, frequency);
}

void compareRt85(Lines& lines, const uint8_t* a, const uint8_t* b) {
    const char* names[] = {"RT 85 options", "RT 85 TX carrier", "RT 85 scan interval"};
    // The labels pair with the rtData elements by position, so the array and the loop bound must
    // change together.
    for (int k = 0; k < 3; ++k) compare(lines, std::string(names[k]) + ": ", a[k], b[k], hexByte);
}

}  // namespace

// The model is copied without any decoding that could fail, hence the fixed 1.
DecodedModel DT_ModelOf() { return {DT_CaptureModel(), 1}; }

DecodedModel DT_DecodeImage(const uint8_t* image, uint8_t radioType) {
    DecodedModel decoded;
    // The snapshot has no initial values of its own, so test the decoded flag before using it.
    decoded.decoded = DT_DecodeAside(image, radioType, &decoded.model);
    return decoded;
}

// The decoded flags are not consulted here; that is left to the caller. The order of the calls is
// the order of the lines.
std::vector<std::string> DT_ModelDifferences(const DecodedModel& decodedA, const DecodedModel& decodedB) {
    const ModelSnapshot& a = decodedA.model;
    const ModelSnapshot& b = decodedB.model;
    Lines lines;
    compare(lines, "type: ", a.radioType, b.radioType, radioName);
    compare(lines, "band: ", a.freq[0], b.freq[0], number);
    compare(lines, "modifier: ", a.freq[1], b.freq[1], number);
    compareChannels(lines, a, b);
    compareScanList(lines, "scan A", a.scanA, b.scanA);
    compareScanList(lines, "scan B", a.scanB, b.scanB);
    compareHeading(lines, a.heading, b.heading);
    compareOptions(lines, a, b);
    compareCentre(lines, a.center, b.center);
    compareRt85(lines, a.rtData, b.rtData);
    return lines;
}

// Both images must hold kImageSize bytes. Addresses come out ascending, which DT_RawSummary relies
// on when it reports the front entry as the first difference.
std::vector<RawDifference> DT_RawDifferences(const uint8_t* a, const uint8_t* b) {
    std::vector<RawDifference> differences;
    for (int address = 0; address < kImageSize; ++address)
        if (a[address] != b[address]) differences.push_back({address, a[address], b[address]});
    return differences;
}

std::string DT_RawSummary(const std::vector<RawDifference>& differences) {
    // Must come before front() below, which is undefined on an empty vector.
    if (differences.empty()) return {};
    char out[64];
    // The longest text, with all 2048 bytes differing, takes 36 characters and fits the buffer.
    std::snprintf(out, sizeof out, "raw: %zu %s, first 0x%04X", differences.size(),
                  differences.size() == 1 ? "byte differs" : "bytes differ", differences.front().address);
    return out;
}

std::string DT_RawLine(const RawDifference& difference, FieldNamer namer, uint8_t radioType) {
    char out[32];
    std::snprintf(out, sizeof out, "0x%04X: %02X -> %02X", difference.address, difference.a, difference.b);
    std::string line = out;
    // A null namer counts as an unknown field, and the line then ends after the two byte values.
    const std::string field = namer ? namer(difference.address, radioType) : std::string();
    if (!field.empty()) line += "  " + field;
    return line;
}
