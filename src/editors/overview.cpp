#include "editors/overview.h"

#include <cstdio>
#include <cstring>

#include "data/data.h"
#include "rules/modrules.h"
#include "shell/commands.h"

namespace {

// Name tables of DT_GetFunctionName.
enum NameTableNumber : uint8_t {
    kBcloNames = 1,
    kTxTimeNames = 2,
    kIntANames = 3,
    kIntBNames = 4,
    kScanSquelchNames = 5,
    kScanPttNames = 6,
    kPriorityNames = 7,
    kScanModeNames = 8,
    kBandNames = 9,
    kModifierNames = 10,
};

// Cuts but does not pad: at width 5 "ABCDEFG" becomes "ABCDE", while "AB" stays two characters
// long.
ValueText valueText(int column, int row, int width, const std::string& text) {
    return {column, row, width, text.substr(0, static_cast<std::size_t>(width))};
}

template <std::size_t N>
ValueText fieldValue(int column, int row, int width, const char (&field)[N]) {
    // A field filled to its last byte has no terminating zero, so strnlen stops the read at the
    // array size N.
    return valueText(column, row, width, std::string(field, strnlen(field, N)));
}

// The index is narrowed to 8 bits before the lookup. A null name becomes an empty text, because
// building a std::string from a null pointer is undefined.
ValueText nameValue(int column, int row, int width, uint8_t table, unsigned index) {
    const char* name = DT_GetFunctionName(table, static_cast<uint8_t>(index));
    return valueText(column, row, width, name ? name : "");
}

struct HotSpot {
    Overview window;
    int row;
    int firstColumn;
    int lastColumn;
    int command;
};

// Both column limits are inclusive, and the ranges within one row do not overlap, so the order of
// entries does not matter.
constexpr HotSpot kHotSpots[] = {
    {Overview::Options, 1, 2, 8, cmHeadingInput},    {Overview::Options, 1, 21, 29, cmFunctionCodes1},
    {Overview::Options, 7, 2, 7, cmFunctionCodes2},  {Overview::Channels, 1, 2, 6, cmBand},
    {Overview::Channels, 4, 2, 10, cmModifierCodes}, {Overview::Channels, 7, 2, 10, cmCentreFrequency},
};

}  // namespace

std::vector<ValueText> optionsValueTexts() {
    const HeadingRecord& h = storeHeading;
    return {
        fieldValue(8, 2, 5, h.modelNo),
        fieldValue(6, 3, 9, h.serialNo),
        fieldValue(10, 4, 8, h.cust1No),
        fieldValue(10, 5, 10, h.cust2No),
        fieldValue(7, 6, 2, h.day),
        fieldValue(10, 6, 2, h.month),
        fieldValue(13, 6, 7, h.year),
        nameValue(10, 8, 20, kPriorityNames, storeFunc2.priorityMonitor),
        nameValue(12, 9, 19, kScanModeNames, storeFunc2.scanMode),
        nameValue(26, 2, 19, kBcloNames, storeFunc1[bclo]),
        nameValue(28, 3, 17, kTxTimeNames, storeFunc1[txTimeOut]),
        nameValue(27, 4, 18, kIntANames, storeFunc1[intA]),
        nameValue(27, 5, 18, kIntBNames, storeFunc1[intB]),
        nameValue(34, 6, 11, kScanSquelchNames, storeFunc1[scanHoldRx]),
        nameValue(34, 7, 11, kScanPttNames, storeFunc1[scanHoldTx]),
    };
}

// The cut to 9 characters drops digits without rounding: 146.123456 is shown as 146.12345.
std::vector<ValueText> channelsValueTexts() {
    return {
        nameValue(2, 2, 8, kBandNames, freqStorage[0]),
        nameValue(2, 5, 8, kModifierNames, freqStorage[1]),
        valueText(6, 8, 9, centreFrequencyText(centerVal.rxCenter)),
        valueText(6, 9, 9, centreFrequencyText(centerVal.txCenter)),
        valueText(7, 10, 12, currentStepText()),
    };
}

std::string centreFrequencyText(double mhz) {
    char digits[32];
    std::snprintf(digits, sizeof digits, "%.9g", mhz);
    std::string text = digits;
    if (mhz == 0) return text;
    // The point has to go in before the zeros: 52 becomes "52." and then "52.0000", whereas
    // padding alone would turn it into 5200000. Zero has already left as a plain "0".
    if (text.find('.') == std::string::npos) text += '.';
    if (text.size() < 7) text.append(7 - text.size(), '0');
    return text;
}

int overviewHotSpot(Overview window, int row, int column) {
    for (const HotSpot& spot : kHotSpots)
        if (spot.window == window && spot.row == row && column >= spot.firstColumn &&
            column <= spot.lastColumn)
            return spot.command;
    return 0;
}
