// The printed text report of the model and the hex dump of the image.
#include <cstdio>
#include <string>

#include "data/codec.h"
#include "data/data.h"
#include "data/version.h"

std::string hexText(unsigned value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}

// Trailing zeros are dropped, so 146.5 gives "146.5" and 25 gives "25"; callers that need a fixed
// width add the point and the zeros.
std::string DT_NumberText(double value) {
    // gcvt with 9 significant digits gives exactly this.
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

namespace {

// Only ever lengthens: a text already at the width or past it is left as it is.
void padTo(std::string& text, size_t width, char fill) {
    if (text.size() < width) text.append(width - text.size(), fill);
}

std::string auxText(double aux) {
    // Has to come before the kind is asked for, because 0 is also an entry of the tone table.
    if (aux == 0) return "NONE";
    std::string text = DT_NumberText(aux);
    const uint8_t kind = DT_CheckAuxVals(aux);
    // A two-digit code gets a leading zero: 23 prints as "023".
    if (kind == AUX_CDCSS && text.size() == 2) text.insert(0, "0");
    // Tones are filled to five characters and marked with T. 100 becomes "100." and then "100.0T";
    // 71.9 becomes "71.90T".
    if (kind == AUX_CTCSS) {
        if (text.find('.') == std::string::npos) text += '.';
        padTo(text, 5, '0');
        text += 'T';
    }
    return text;
}

}  // namespace

// The point is added before the zeros, or 25 would become 25000000. As it is, 25 gives "25.00000"
// and 146.5 gives "146.5000".
std::string DT_FrequencyText(double freqMHz) {
    std::string text = DT_NumberText(freqMHz);
    if (text.find('.') == std::string::npos) text += '.';
    padTo(text, 8, '0');
    return text;
}

std::string DT_ChannelLine(int channel) {
    const ChannelRecord& record = channelData[channel];
    std::string line = std::to_string(channel);
    // One digit and 5 blanks, or two digits and 4, both bring the receive frequency to column 6.
    line.append(channel < 10 ? 5 : 4, ' ');
    size_t column = line.size();
    line += DT_FrequencyText(record.rxFreq);
    // Widths are measured from where each field starts. They go with the heading line in
    // printChannels, so the two must change together.
    padTo(line, column + 13, ' ');
    column = line.size();
    line += auxText(record.rxAux);
    padTo(line, column + 11, ' ');
    column = line.size();
    // A channel without a transmit frequency shows a plain "0" instead of "0.000000".
    line += record.txFreq != 0 ? DT_FrequencyText(record.txFreq) : DT_NumberText(record.txFreq);
    padTo(line, column + 14, ' ');
    line += auxText(record.txAux);
    return line;
}

namespace {

void printBandLines(FILE* out) {
    std::fprintf(out, "\n\r\tBAND     : %s", DT_GetFunctionName(9, freqStorage[0]));
    std::fprintf(out, "\n\r\tMODIFIER : %s", DT_GetFunctionName(10, freqStorage[1]));
    std::fprintf(out, "\n\r\tREF      : %2.2f KHZ", DT_GetFRefData());
    std::fputs(DT_GetLocalData() ? "\n\r\tINJ      : HIGH" : "\n\r\tINJ      : LOW", out);
}

void printChannels(FILE* out) {
    std::fputs("\n\r\n\r\tCH    RXFreq(MHz)  RX-DEC     TXFreq(MHz)   TX-ENC", out);
    // The receive frequency decides whether a channel is listed; one that only transmits is left
    // out.
    for (int i = 0; i < kNumChannels; ++i)
        if (channelData[i].rxFreq != 0) std::fprintf(out, "\n\r\t%s", DT_ChannelLine(i).c_str());
}

// Slots of 81 and more (99 marks an empty slot) are not listed.
void printScanList(FILE* out, const char* title, const uint8_t* list, bool breakEvery16) {
    std::fprintf(out, "\n\r\n\r\t%s\n\r\t", title);
    for (int j = 0; j < kScanSlots; ++j) {
        if (list[j] >= 81) continue;
        // Breaks go by slot position, not by the count of numbers printed. Scan list A of the Z
        // 273 breaks every 16 slots, the other lists once at slot index 16.
        const bool startsLine = breakEvery16 ? j == 16 || j == 32 || j == 48 : j == 16;
        if (startsLine) std::fputs("\n\r\t", out);
        std::fprintf(out, "%02d ", list[j]);
    }
}

void printOptions(FILE* out) {
    struct OptionLine {
        const char* label;
        uint8_t table;
        uint8_t index;
    };
    // Built on each call, so that it holds the current option values.
    const OptionLine lines[] = {
        {"\n\r\n\r\tBCLO.............. ", 1, storeFunc1[bclo]},
        {"\n\r\tTX TOT............ ", 2, storeFunc1[txTimeOut]},
        {"\n\r\tINT A............. ", 3, storeFunc1[intA]},
        {"\n\r\tINT B............. ", 4, storeFunc1[intB]},
        {"\n\r\tSCAN HOLD TIME RX. ", 5, storeFunc1[scanHoldRx]},
        {"\n\r\tSCAN HOLD TIME TX. ", 6, storeFunc1[scanHoldTx]},
        {"\n\r\tPRI MON........... ", 7, storeFunc2.priorityMonitor},
        {"\n\r\tSCAN MODE......... ", 8, static_cast<uint8_t>(storeFunc2.scanMode & 0xFF)},
    };
    // The table numbers 1 to 8 all exist, so the name is never null; an index without an entry
    // prints "Undefined".
    for (const OptionLine& line : lines)
        std::fprintf(out, "%s%s", line.label, DT_GetFunctionName(line.table, line.index));
}

const char* delayText(uint8_t code) {
    switch (code) {
    case 1: return "50 msecs";
    case 2: return "100 msecs";
    case 3: return "150 msecs";
    case 4: return "200 msecs";
    default: return "NO Delay";
    }
}

// The delay lives only in the image, never in the model.
void printDelay(FILE* out) {
    // Any marker but these two prints no line at all. That differs from "NO Delay", which appears
    // when the marker is there but the code is not 1 to 4.
    const uint8_t marker = FileBuffer[codec::kDelayMarker];
    if (marker != 0xFC && marker != 0xFD) return;
    std::fprintf(out, "\n\r\tTransmit To Receive Delay : %s", delayText(FileBuffer[codec::kDelayCode]));
}

void printHeading(FILE* out) {
    const HeadingRecord& h = storeHeading;
    std::fprintf(out, "\n\r\tMODEL NO.   %s", h.modelNo);
    std::fprintf(out, "\tSERIAL NO.   %s", h.serialNo);
    std::fprintf(out, "\n\r\tCUST 1 NO.  %s", h.cust1No);
    std::fprintf(out, "\t\tCUST 2 NO.   %s", h.cust2No);
    // The date is printed as day, month, year, though it is stored and set from the year down.
    std::fprintf(out, "\n\r\tDATE        %s-%s-%s\n\r", h.day, h.month, h.year);
}

}  // namespace

void DT_PrintData(FILE* out) {
    std::fprintf(out, "\n\r\tTarvo Eprom Programmer Version %s\n\r", kTarvoVersion);
    const bool rt85 = currentEprom == RT85;
    if (!rt85) printHeading(out);
    std::fprintf(out, "\n\r\tTYPE     : %s", rt85 ? "RT 85" : "Z 273");
    printBandLines(out);
    printChannels(out);
    printScanList(out, "SCAN-A", scanArrayA, !rt85);
    // Scan list B, the options and the delay are printed for the Z 273 only, like the heading
    // above.
    if (!rt85) {
        printScanList(out, "SCAN-B", scanArrayB, false);
        printOptions(out);
        printDelay(out);
    }
    std::fputs("\n\r\n\r\tEND\f", out);
}

namespace {

// The lead differs by page: the first starts with a line break, later ones with a form feed.
void printHexHeading(FILE* out, const char* lead) {
    std::fprintf(out, "%s\t Hex Details for file %s", lead, currentFileName.c_str());
    std::fputs("\n\r\n\r\tAddress  0  1  2  3  4  5  6  7  8  9  A  B  C  D  E  F", out);
}

}  // namespace

void DT_PrintHexData(FILE* out) {
    printHexHeading(out, "\n\r");
    constexpr int kBlocks = 7;  // the last 256 bytes are not printed
    for (int block = 0; block < kBlocks; ++block) {
        // Splits the dump into pages of 3, 3 and 1 blocks, each with the column heading repeated.
        if (block == 3 || block == 6) printHexHeading(out, "\f\n\r\n\r");
        for (int row = 0; row < 16; ++row) {
            // Block 6, row 15 gives 1776 or 0x06F0, so the last byte printed is at 0x06FF, well
            // inside the buffer.
            const int offset = block * 256 + row * 16;
            std::fprintf(out, "\n\r\t%04X\t", offset);
            for (int k = 0; k < 16; ++k) std::fprintf(out, "%02X ", FileBuffer[offset + k]);
        }
    }
    std::fputc('\f', out);
}
