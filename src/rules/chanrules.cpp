/*
 * Formats channel records as fixed-column list rows, finds the first fault in an edited channel,
 * and words why a frequency is refused. Refusal texts rest on a rule in whole Hz that combines two
 * band rows, one giving the check's raster and one the divider's, so that a suggested value lies
 * on both. The rule is worked out anew for each text and therefore follows the current band rows.
 * storeChannel does not validate: firstChannelFault has to be asked before it, and
 * channelFaultText words the fault that was returned. Storing updates the shared channelData and
 * rebuilds the rows in progFreq.
 */
#include "rules/chanrules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

#include "data/codec.h"

// Holds finished text, not live data: a change to channelData shows here once SetUpList has run
// again.
char progFreq[kNumChannels][kChannelRowSize];

namespace {

constexpr int kRowDigits = 9;
constexpr std::size_t kFrequencyTextLength = 8;
constexpr std::size_t kCtcssTextLength = 5;
constexpr std::size_t kNumberColumn = 6;
constexpr std::size_t kRxFreqColumn = 13;
constexpr std::size_t kRxAuxColumn = 11;
constexpr std::size_t kTxFreqColumn = 14;

// A point if there is none yet, then zeros up to the given length.
void padDecimals(std::string& text, std::size_t length) {
    // The point must come before the zeros: 146 becomes 146.0000, while zeros alone would make it
    // 14600000. The search relies on the C numeric locale; with a decimal comma, 146,5 would turn
    // into 146,5.00.
    if (text.find('.') == std::string::npos) text += '.';
    if (text.size() < length) text.append(length - text.size(), '0');
}

// Text as wide as its column or wider is kept whole, gets no separating space and, when wider,
// pushes the later columns to the right.
void appendColumn(std::string& row, const std::string& text, std::size_t width) {
    row += text;
    if (text.size() < width) row.append(width - text.size(), ' ');
}

// A receive frequency of 0 marks an empty channel in the image, which drops the other values.
bool receiveFrequencyMissing(const ChannelRecord& channel) {
    // Four zeros are a valid empty channel; the fault is a zero receive frequency beside another
    // value that would be lost.
    return channel.rxFreq == 0 && (channel.txFreq != 0 || channel.rxAux != 0 || channel.txAux != 0);
}

// The frequencies a direction of the current plan stores, in Hz, where every table value is whole:
// the band both rows allow, and from firstHz on every stepHz, the points on the check's raster
// that also give a whole divider. stepHz is 0 when the band holds no such point.
struct FrequencyRule {
    long long lowHz;
    long long highHz;
    long long firstHz;
    long long stepHz;
    // Divides by stepHz, so it must not be called while that is 0. With firstHz 136005000, highHz
    // 136050000 and stepHz 12500, three whole steps fit and the result is 136042500.
    long long lastHz() const { return firstHz + (highHz - firstHz) / stepHz * stepHz; }
};

constexpr long long kHzPerMHz = 1000000;
constexpr double kHzPerKHz = 1000;

// Rounds because a decimal MHz value times a million can land just below the whole number, and
// truncation would then lose 1 Hz.
long long wholeHz(double mhz) { return std::llround(mhz * kHzPerMHz); }

// The % operator keeps the dividend's sign: -7 % 5 is -2, and adding 5 and reducing again gives 3.
// The result thus runs from 0 to modulus - 1 even when a raster's base lies above the value. The
// modulus must be positive.
long long floorModulo(long long value, long long modulus) { return (value % modulus + modulus) % modulus; }

// The first point at or above fromHz that both rasters hold, searched over one period of the
// divider's raster; -1 when they share none.
long long firstSharedPoint(long long fromHz, long long checkBaseHz, long long checkStepHz,
                           long long dividerBaseHz, long long dividerStepHz) {
    long long point = fromHz + floorModulo(checkBaseHz - fromHz, checkStepHz);
    // After this many check steps the remainders on the divider's raster repeat, so a longer
    // search finds nothing new. Steps of 5000 and 12500 have the gcd 2500 and the period 5: five
    // check steps make 25000, exactly two divider steps.
    const long long period = dividerStepHz / std::gcd(checkStepHz, dividerStepHz);
    for (long long k = 0; k < period; ++k, point += checkStepHz)
        if (floorModulo(point - dividerBaseHz, dividerStepHz) == 0) return point;
    return -1;
}

std::optional<FrequencyRule> frequencyRule(uint8_t direction) {
    const BandEntry* checked = codec::z273BandRow();
    const BandEntry* encoded = codec::currentBandRow();
    if (!checked || !encoded) return std::nullopt;
    FrequencyRule rule{};
    // The overlap of both rows counts: 136-162 and 146-174 MHz leave 146-162 MHz.
    rule.lowHz = wholeHz(std::max(checked->lowMHz, encoded->lowMHz));
    rule.highHz = wholeHz(std::min(checked->highMHz, encoded->highMHz));
    const long long checkStepHz = std::llround(checked->refKHz * kHzPerKHz);
    const long long dividerStepHz = std::llround(encoded->refKHz * kHzPerKHz);
    // The divider counts f - IF, or f + IF above the signal, in reference steps.
    const long long ifHz = wholeHz(direction == kDirReceive ? encoded->rxIF : encoded->txIF);
    // With high injection f + IF must be a multiple of the divider's step, which is the same as f
    // - (-IF), hence the negated base.
    const long long first = firstSharedPoint(rule.lowHz, wholeHz(checked->lowMHz), checkStepHz,
                                             encoded->highInjection ? -ifHz : ifHz, dividerStepHz);
    // Rows that do not overlap put lowHz above highHz; the point found then lies above highHz too,
    // and stepHz stays 0.
    if (first >= 0 && first <= rule.highHz) {
        rule.firstHz = first;
        // Shared points recur at the least common multiple, 25000 for steps of 5000 and 12500.
        rule.stepHz = std::lcm(checkStepHz, dividerStepHz);
    }
    return rule;
}

double mhzOf(long long hz) { return static_cast<double>(hz) / kHzPerMHz; }

std::string hzText(long long hz) { return frequencyText(mhzOf(hz)); }

std::string bandText(const FrequencyRule& rule) {
    return std::to_string(rule.lowHz / kHzPerMHz) + "-" + std::to_string(rule.highHz / kHzPerMHz) + " MHz";
}

std::string stepsText(const FrequencyRule& rule) {
    char step[32];
    std::snprintf(step, sizeof step, "%g kHz", static_cast<double>(rule.stepHz) / kHzPerKHz);
    std::string text = std::string("the ") + step + " steps of " + bandText(rule);
    if (rule.firstHz != rule.lowHz) text += " from " + hzText(rule.firstHz);
    return text;
}

// The stored values on either side of an in-band value off the steps.
std::string nearestText(const FrequencyRule& rule, double freqMHz) {
    // With firstHz 146000000 and stepHz 12500, the value 146.02 has the offset 20000, or 1.6
    // steps; truncated to 1, that gives 146.0125 or 146.0250.
    const long double offset = static_cast<long double>(freqMHz) * kHzPerMHz - rule.firstHz;
    if (offset < 0) return hzText(rule.firstHz);
    const long long below = rule.firstHz + static_cast<long long>(offset / rule.stepHz) * rule.stepHz;
    // Above the last stored point the next step would leave the band, so a single value is
    // offered.
    if (below >= rule.lastHz()) return hzText(below);
    return hzText(below) + " or " + hzText(below + rule.stepHz);
}

// What a refused value breaks, and the stored values nearest it (empty when there are none).
struct Refusal {
    std::string broken;
    std::string nearest;
};

Refusal refusalBy(const FrequencyRule& rule, double freqMHz) {
    const std::string value = frequencyText(freqMHz);
    // Has to come first, because lastHz and nearestText divide by stepHz.
    if (rule.stepHz == 0) return {value + ": no value of " + bandText(rule) + " gives a whole divider", ""};
    const std::string outside = value + " is outside " + bandText(rule);
    if (freqMHz > mhzOf(rule.highHz)) return {outside, hzText(rule.lastHz())};
    // The negated comparison also catches NaN, which would otherwise reach the conversion to an
    // integer in nearestText.
    if (!(freqMHz >= mhzOf(rule.lowHz))) return {outside, hzText(rule.firstHz)};
    return {value + " is not on " + stepsText(rule), nearestText(rule, freqMHz)};
}

Refusal refusalOf(double freqMHz, uint8_t direction) {
    const auto rule = frequencyRule(direction);
    if (rule) return refusalBy(*rule, freqMHz);
    return {frequencyText(freqMHz) + ": no band row for band " + std::to_string(freqStorage[0]) +
                " modifier " + std::to_string(freqStorage[1]),
            ""};
}

std::string refusalText(const Refusal& refusal, const char* beforeNearest) {
    return refusal.nearest.empty() ? refusal.broken
                                   : refusal.broken + beforeNearest + "nearest " + refusal.nearest;
}

}  // namespace

// Does not test whether the value deserves a refusal: a storable frequency would still be
// described as off the steps, so the check belongs before this call.
std::string frequencyRefusal(double freqMHz, uint8_t direction) {
    return refusalText(refusalOf(freqMHz, direction), ": ");
}

std::string significantText(double value, int digits) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    return text;
}

std::string frequencyText(double freqMHz) {
    std::string text = significantText(freqMHz, kRowDigits);
    if (freqMHz != 0) padDecimals(text, kFrequencyTextLength);
    return text;
}

std::string auxText(double aux, uint8_t auxKind) {
    std::string text = significantText(aux, kRowDigits);
    // Puts back the leading zero that a number cannot carry: 23 is shown as 023.
    if (auxKind == AUX_CDCSS && text.size() == 2) text.insert(0, "0");
    if (aux != 0 && auxKind == AUX_CTCSS) padDecimals(text, kCtcssTextLength);
    return text;
}

std::string channelRowText(int index, const ChannelRecord& channel, uint8_t rxKind, uint8_t txKind) {
    std::string row;
    appendColumn(row, std::to_string(index), kNumberColumn);
    appendColumn(row, frequencyText(channel.rxFreq), kRxFreqColumn);
    appendColumn(row, auxText(channel.rxAux, rxKind), kRxAuxColumn);
    appendColumn(row, frequencyText(channel.txFreq), kTxFreqColumn);
    row += auxText(channel.txAux, txKind);
    return row;
}

void SetUpList() {
    for (int i = 0; i < kNumChannels; ++i) {
        const ChannelRecord& channel = channelData[i];
        const std::string row =
            channelRowText(i, channel, DT_CheckAuxVals(channel.rxAux), DT_CheckAuxVals(channel.txAux));
        // A row that is too long is cut to kChannelRowSize - 1 characters and still terminated.
        std::snprintf(progFreq[i], kChannelRowSize, "%s", row.c_str());
    }
}

ChannelDialogRecord toDialogRecord(const ChannelRecord& channel) {
    // The braces fill fields by position, so this order must follow the declaration of
    // ChannelDialogRecord.
    return {channel.rxAux, channel.txFreq, channel.txAux, channel.rxFreq};
}

ChannelRecord fromDialogRecord(const ChannelDialogRecord& record) {
    return {record.rxFreq, record.txFreq, record.rxAux, record.txAux};
}

std::optional<ChannelFault> firstChannelFault(const ChannelRecord& channel) {
    if (DT_CheckAuxVals(channel.rxAux) == AUX_INVALID)
        return ChannelFault{"Incorrect RX Auxilary Code", ChannelField::RxAux};
    if (DT_CheckAuxVals(channel.txAux) == AUX_INVALID)
        return ChannelFault{"Incorrect TX Auxilary Code", ChannelField::TxAux};
    // The second test refuses a zero receive frequency beside other values even where the band
    // check accepts 0.
    if (!DT_CheckChannelFreq(channel.rxFreq, kDirReceive) || receiveFrequencyMissing(channel))
        return ChannelFault{"Incorrect RX Frequency Band", ChannelField::RxFreq};
    if (!DT_CheckChannelFreq(channel.txFreq, kDirTransmit))
        return ChannelFault{"Incorrect TX Frequency Band", ChannelField::TxFreq};
    return std::nullopt;
}

// The nearest values get a line of their own, so that the box stays narrower than the screen.
std::string channelFaultText(const ChannelFault& fault, const ChannelRecord& channel) {
    const std::string message = fault.message;
    switch (fault.field) {
    case ChannelField::RxFreq:
        // Asked first, since the nearest band value would not explain why 0 is refused here.
        if (receiveFrequencyMissing(channel))
            return message + "\n0 marks the channel as not programmed: enter an RX frequency";
        return message + "\n" + refusalText(refusalOf(channel.rxFreq, kDirReceive), ":\n");
    case ChannelField::TxFreq:
        return message + "\n" + refusalText(refusalOf(channel.txFreq, kDirTransmit), ":\n");
    default: return message;
    }
}

bool sameChannelValues(const ChannelRecord& a, const ChannelRecord& b) {
    return a.rxFreq == b.rxFreq && a.txFreq == b.txFreq && a.rxAux == b.rxAux && a.txAux == b.txAux;
}

void storeChannel(int index, const ChannelRecord& channel) {
    // The comparison must precede the assignment, or no difference would be left to see. Storing
    // equal values leaves DataChanged as it was.
    if (!sameChannelValues(channelData[index], channel)) DataChanged = 1;
    channelData[index] = channel;
    SetUpList();
}

int nextChannel(int index) { return (index + 1) % kNumChannels; }

// Adding kNumChannels before subtracting keeps the dividend from going negative, so index 0 wraps
// to the last channel.
int previousChannel(int index) { return (index + kNumChannels - 1) % kNumChannels; }
