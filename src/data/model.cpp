// The radio data model: globals, defaults, validation and band-row lookups.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "data/codec.h"
#include "data/data.h"

// A channel with zero in both frequencies counts as not set: DT_CheckScanVals refuses it for a
// scan list.
ChannelRecord channelData[kNumChannels];
uint8_t scanArrayA[kScanSlots];
uint8_t scanArrayB[kScanSlots];
// Indexed by txTimeOut, intA, intB, scanHoldRx, scanHoldTx and bclo. The values are positions in
// the option name tables.
uint8_t storeFunc1[6];
Func2Record storeFunc2;
HeadingRecord storeHeading;
uint8_t RTdata[3];
// Element 0 is the band, element 1 the modifier; together they select the band row.
uint8_t freqStorage[2];
CenterRecord centerVal;
// Changes how values are checked and reported, so it must be set before the DT_Check functions are
// used.
uint8_t currentEprom = Z273;
uint8_t DataChanged;
uint8_t updated;
// The raw image. The report reads the transmit-to-receive delay and the hex dump from here, not
// from the model.
uint8_t FileBuffer[kImageSize];
std::string currentFileName;

// Two-digit date texts; a year past 2099 wraps as the two digits do.
static void setNumberText(char (&field)[3], int value) {
    // The remainder keeps the text within two digits and the terminator. There is no leading zero,
    // so month 3 gives "3".
    std::snprintf(field, sizeof field, "%u", static_cast<unsigned>(value) % 100u);
}

void DT_SetHeadingDate(int year, int month, int day) {
    setNumberText(storeHeading.year, year >= 2000 ? year - 2000 : year - 1900);
    setNumberText(storeHeading.month, month);
    setNumberText(storeHeading.day, day);
}

static void setHeadingDateToday() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0, so both are shifted to calendar values first.
    DT_SetHeadingDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

// Resets the model only: currentEprom, FileBuffer, currentFileName and the two change flags keep
// their values.
void DT_InitAllData() {
    std::memset(channelData, 0, sizeof channelData);
    // Empty slots need their own mark, because 0 is a valid channel number.
    std::memset(scanArrayA, SCAN_EMPTY, sizeof scanArrayA);
    std::memset(scanArrayB, SCAN_EMPTY, sizeof scanArrayB);
    storeHeading = HeadingRecord{};
    // Has to follow the reset of the heading, which would otherwise wipe the date.
    setHeadingDateToday();
    // These are table positions: intB 2 reads "300 m/secs", scanHoldRx 1 "2.5 Seconds", scanHoldTx
    // 2 "5.0 Seconds" and bclo 0 "No Function".
    storeFunc1[txTimeOut] = 0;
    storeFunc1[intA] = 0;
    storeFunc1[intB] = 2;
    storeFunc1[scanHoldRx] = 1;
    storeFunc1[scanHoldTx] = 2;
    storeFunc1[bclo] = 0;
    storeFunc2 = Func2Record{0, 0};
    freqStorage[0] = 0;
    freqStorage[1] = 0;
    std::memset(RTdata, 0, sizeof RTdata);
    centerVal = CenterRecord{0, 0, 0};
}

// The match is exact, so a tone must be the same double as the table's literal. The table starts
// with 0.0, so 0 is found as well.
const CtcssEntry* DT_FindCtcss(double freq) {
    for (const CtcssEntry& entry : ctcssFreq)
        if (entry.freq == freq) return &entry;
    return nullptr;
}

const CdcssEntry* DT_FindCdcss(double aux) {
    // A value no 16-bit integer holds names no code.
    if (!(aux > -32769.0 && aux < 32768.0)) return nullptr;
    // Sign and fraction are dropped, so -23 and 23.4 both find code 23. The range test above keeps
    // the conversion to int defined and turns away NaN, for which both comparisons are false.
    const int code = std::abs(static_cast<int>(aux));
    for (const CdcssEntry& entry : cdcssCodes)
        if (entry.code == code) return &entry;
    return nullptr;
}

uint8_t DT_CheckAuxVals(double aux) {
    // Fractions are accepted: 31.5 still names tone number 31.
    if (currentEprom == RT85) return aux >= 0 && aux < 32 ? AUX_RT85 : AUX_INVALID;
    // Tones come first because the code search ignores fractions: 74.4 is a tone, but would also
    // match code 74. Zero is in both tables and counts as a tone.
    if (DT_FindCtcss(aux)) return AUX_CTCSS;
    if (DT_FindCdcss(aux)) return AUX_CDCSS;
    return AUX_INVALID;
}

uint8_t DT_CheckFreqBand(double freqMHz) {
    // Zero stands for "no frequency" and is accepted even when no band row is selected.
    if (freqMHz == 0) return 1;
    const BandEntry* row = codec::z273BandRow();
    if (!row) return 0;
    if (freqMHz < row->lowMHz || freqMHz > row->highMHz) return 0;
    // Counted in steps from the lower limit, with the same tolerance as encoding: an exact
    // comparison of kHz sums refuses raster points such as 32.3 whose binary form falls short.
    const double steps = (freqMHz - row->lowMHz) * 1000.0 / row->refKHz;
    return codec::isWholeSteps(steps) ? 1 : 0;
}

uint8_t DT_CheckChannelFreq(double freqMHz, uint8_t direction) {
    if (!DT_CheckFreqBand(freqMHz)) return 0;
    if (freqMHz == 0) return 1;
    // The RT 85 encodes on its own band row, whose raster and limits can differ from the ones
    // checked: its band 1 rows end inside the Z-273 limits.
    const BandEntry* row = codec::currentBandRow();
    if (!row || freqMHz < row->lowMHz || freqMHz > row->highMHz) return 0;
    // Each direction has its own intermediate frequency, so a value can pass for receive and fail
    // for transmit.
    const double ifMHz = direction == kDirReceive ? row->rxIF : row->txIF;
    return codec::isWholeSteps(codec::dividerQuotient(freqMHz, row->refKHz, ifMHz, row->highInjection)) ? 1
                                                                                                        : 0;
}

uint8_t DT_CheckScanVals(const char* text) {
    // An empty text or a single blank clears the slot and is accepted.
    if (std::strcmp(text, "") == 0 || std::strcmp(text, " ") == 0) return 1;
    const uint8_t channel = static_cast<uint8_t>(std::atol(text));
    if (channel >= kNumChannels) return 0;
    // One frequency is enough, so receive-only and transmit-only channels can both be scanned.
    return channelData[channel].rxFreq != 0 || channelData[channel].txFreq != 0 ? 1 : 0;
}

namespace {

struct NameTable {
    const FunctionName* entries;
    uint8_t size;
};

// The sizes repeat the array lengths in the tables and must change with them, since
// DT_GetFunctionName uses them as its bounds check.
NameTable nameTable(uint8_t table) {
    switch (table) {
    case 1: return {functionBCLO, 3};
    case 2: return {functionTXTime, 8};
    case 3: return {functionIntA, 5};
    case 4: return {functionIntB, 4};
    case 5: return {functionScanSquelch, 4};
    case 6: return {functionScanPTT, 4};
    case 7: return {functionPriority, 5};
    case 8: return {functionScanMode, 12};
    case 9: return {functionBand, 5};
    case 10:
    case 11:
    case 12: return {functionModifier, 6};
    default: return {nullptr, 0};
    }
}

// The RT 85 uses modifier F in band 2, which the shared name table stops short of.
constexpr uint8_t kModifierF = kHighestModifier;
constexpr FunctionName kModifierFName = modifierFunctionName(kModifierF);
// Foreign images can carry option codes that name no entry.
constexpr const char* kUndefinedName = "Undefined";

}  // namespace

// Returns null only for a table number outside 1 to 12. An index past the end gives "Undefined",
// which can still be printed.
const char* DT_GetFunctionName(uint8_t table, uint8_t index) {
    const NameTable names = nameTable(table);
    if (!names.entries) return nullptr;
    if (index < names.size) return names.entries[index].name;
    if (names.entries == functionModifier && index == kModifierF) return kModifierFName.name;
    return kUndefinedName;
}

bool centreFrequencyAllowed(uint8_t band, uint8_t modifier) {
    // A combination without a row gives null and so false. In the Z 273 table only band 2 with
    // modifiers 1 to 5 has centre words.
    const BandEntry* row = codec::bandRowOf(Z273, band, modifier);
    return row && row->centreWords != CentreWords::none;
}

void DT_SetCenterValues(int bandChoice) {
    centerVal.centerBand = static_cast<uint8_t>(bandChoice);
    centerVal.rxCenter = 0;
    centerVal.txCenter = 0;
    if (bandChoice == 0) return;
    const uint8_t modifier = freqStorage[1];
    // With modifier 0 the band choice is kept and both centres stay 0.
    if (modifier == 0) return;
    if (modifier > kCentrePairs) {
        centerVal.centerBand = 0;
        return;
    }
    // Pairs start at modifier 1, hence the - 1: choice 1 with modifier 4 reads centerFreqA[3],
    // 148.12 and 147.2. Any choice other than 0 and 1 reads the B table.
    const CenterPair& pair = bandChoice == 1 ? centerFreqA[modifier - 1] : centerFreqB[modifier - 1];
    centerVal.rxCenter = pair.rxCenter;
    centerVal.txCenter = pair.txCenter;
}

void DT_GetCenterValues() {
    const uint8_t modifier = freqStorage[1];
    if (modifier == 0) {
        centerVal = CenterRecord{0, 0, 0};
        return;
    }
    centerVal.centerBand = 0;
    if (modifier > kCentrePairs) return;
    // The reverse of DT_SetCenterValues: the band choice is found again from the receive centre,
    // which differs between the two tables for each modifier. With no match the choice is 0 and
    // the frequencies are kept.
    if (centerVal.rxCenter == centerFreqA[modifier - 1].rxCenter)
        centerVal.centerBand = 1;
    else if (centerVal.rxCenter == centerFreqB[modifier - 1].rxCenter)
        centerVal.centerBand = 2;
}

double DT_GetFRefData() {
    const BandEntry* row = codec::currentBandRow();
    return row ? row->refKHz : 0;
}

double DT_GetIFData(uint8_t selector) {
    const BandEntry* row = codec::currentBandRow();
    if (!row) return 0;
    return selector == 0 ? row->rxIF : row->txIF;
}

uint8_t DT_GetLocalData() {
    const BandEntry* row = codec::currentBandRow();
    return row ? row->highInjection : 0;
}

// Uses the Z 273 row whatever radio is selected, unlike the three functions before it.
uint8_t DT_GetBandCodeMem() {
    const BandEntry* row = codec::z273BandRow();
    return row ? row->bandCode : 0;
}
