/*
 * Holds the rules and texts of the channel list, apart from its windows. Channel values are turned
 * into fixed-column rows in progFreq, which is a copy and goes stale unless SetUpList runs after a
 * change of channelData. Typed values pass from the dialog's record through firstChannelFault and,
 * if that finds nothing, on to storeChannel, which does not check them again. Storing also marks
 * the data as changed and refreshes the rows.
 */
#include "editors/chanrules.h"

#include <cstdio>

#include "editors/modrules.h"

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
    // "67" padded to 5 gives "67.00", and "145.5" padded to 8 gives "145.5000".
    if (text.find('.') == std::string::npos) text += '.';
    if (text.size() < length) text.append(length - text.size(), '0');
}

void appendColumn(std::string& row, const std::string& text, std::size_t width) {
    row += text;
    // The width is a minimum: a longer text is kept whole and moves the columns after it.
    if (text.size() < width) row.append(width - text.size(), ' ');
}

// A receive frequency of 0 marks an empty channel in the image, which drops the other values.
bool receiveFrequencyMissing(const ChannelRecord& channel) {
    // A record with zeros throughout passes as an empty channel. With a receive frequency of 0 and
    // a transmit frequency of 150 it is a fault.
    return channel.rxFreq == 0 && (channel.txFreq != 0 || channel.rxAux != 0 || channel.txAux != 0);
}

}  // namespace

std::string significantText(double value, int digits) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    return text;
}

std::string frequencyText(double freqMHz) {
    std::string text = significantText(freqMHz, kRowDigits);
    // Zero stays a plain "0", so an unused frequency is easy to tell from a real one.
    if (freqMHz != 0) padDecimals(text, kFrequencyTextLength);
    return text;
}

std::string auxText(double aux, uint8_t auxKind) {
    std::string text = significantText(aux, kRowDigits);
    if (auxKind == AUX_CDCSS && text.size() == 2) text.insert(0, "0");
    // A value of 0 is shown as "0" whatever its kind, while a CTCSS value of 100 becomes "100.0".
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
        // A row longer than kChannelRowSize - 1 characters is cut there and still terminated.
        std::snprintf(progFreq[i], kChannelRowSize, "%s", row.c_str());
    }
}

ChannelDialogRecord toDialogRecord(const ChannelRecord& channel) {
    // The two records order their fields differently and are filled by position. A swap here or in
    // fromDialogRecord would still compile, since the values are all doubles.
    return {channel.rxAux, channel.txFreq, channel.txAux, channel.rxFreq};
}

ChannelRecord fromDialogRecord(const ChannelDialogRecord& record) {
    return {record.rxFreq, record.txFreq, record.rxAux, record.txAux};
}

// Returns the first fault alone, so the order of the checks decides which message appears and
// which field gets the focus.
std::optional<ChannelFault> firstChannelFault(const ChannelRecord& channel) {
    if (DT_CheckAuxVals(channel.rxAux) == AUX_INVALID)
        return ChannelFault{"Incorrect RX Auxilary Code", ChannelField::RxAux};
    if (DT_CheckAuxVals(channel.txAux) == AUX_INVALID)
        return ChannelFault{"Incorrect TX Auxilary Code", ChannelField::TxAux};
    if (!DT_CheckChannelFreq(channel.rxFreq, kDirReceive) || receiveFrequencyMissing(channel))
        return ChannelFault{"Incorrect RX Frequency Band", ChannelField::RxFreq};
    if (!DT_CheckChannelFreq(channel.txFreq, kDirTransmit))
        return ChannelFault{"Incorrect TX Frequency Band", ChannelField::TxFreq};
    return std::nullopt;
}

std::string channelFaultText(const ChannelFault& fault) {
    const bool frequency = fault.field == ChannelField::RxFreq || fault.field == ChannelField::TxFreq;
    const std::string raster = frequency ? currentRasterText() : std::string{};
    // The raster goes on a second line, and just for frequency faults. An empty raster text leaves
    // the message unchanged.
    return raster.empty() ? fault.message : fault.message + ("\n" + raster);
}

bool sameChannelValues(const ChannelRecord& a, const ChannelRecord& b) {
    return a.rxFreq == b.rxFreq && a.txFreq == b.txFreq && a.rxAux == b.rxAux && a.txAux == b.txAux;
}

void storeChannel(int index, const ChannelRecord& channel) {
    // The comparison must come before the assignment, which would make both sides equal. Pressing
    // OK without a change therefore leaves DataChanged as it was.
    if (!sameChannelValues(channelData[index], channel)) DataChanged = 1;
    channelData[index] = channel;
    SetUpList();
}

int nextChannel(int index) { return (index + 1) % kNumChannels; }

// Adding kNumChannels first keeps the left side of % from going negative: with 80 channels, 0
// gives 79 % 80 = 79.
int previousChannel(int index) { return (index + kNumChannels - 1) % kNumChannels; }
