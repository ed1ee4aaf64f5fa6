// Channel list rules without a screen: row texts, input checks, walking the channels.
#pragma once

#include <optional>
#include <string>

#include "data/data.h"

constexpr int kChannelRowSize = 80;

// Row texts of the channel list, one NUL-terminated row per channel.
extern char progFreq[kNumChannels][kChannelRowSize];

// Shortest decimal text with at most `digits` significant digits (the gcvt form).
std::string significantText(double value, int digits);

// Texts of one value as the channel list prints it, without the column padding.
std::string frequencyText(double freqMHz);
std::string auxText(double aux, uint8_t auxKind);

// One row: number, RX frequency, RX aux, TX frequency, TX aux in their columns.
std::string channelRowText(int index, const ChannelRecord& channel, uint8_t rxKind, uint8_t txKind);

// Rebuilds every row of progFreq from channelData.
void SetUpList();

// The dialog's data record: the values in the order of the dialog's input lines.
struct ChannelDialogRecord {
    double rxAux;
    double txFreq;
    double txAux;
    double rxFreq;
};

ChannelDialogRecord toDialogRecord(const ChannelRecord& channel);
ChannelRecord fromDialogRecord(const ChannelDialogRecord& record);

// The four values in the order of the dialog's input lines (and of its record).
enum class ChannelField { RxAux, TxFreq, TxAux, RxFreq };

struct ChannelFault {
    const char* message;  // names the field
    ChannelField field;
};

// The first value the current radio type and band refuse, or none.
std::optional<ChannelFault> firstChannelFault(const ChannelRecord& channel);

// Why the current plan refuses a non-zero frequency in a direction (kDirReceive or kDirTransmit),
// with the values nearest it that would be stored: "146.5230 is not on the 12.5 kHz steps of
// 136-174 MHz: nearest 146.5125 or 146.5250". The steps are those the channel check and the
// divider both hold, counted from the first value they share when that is not the band's start.
std::string frequencyRefusal(double freqMHz, uint8_t direction);

// The text of the fault's message box: its message and, for a frequency, why the value of the
// channel was refused on a second line.
std::string channelFaultText(const ChannelFault& fault, const ChannelRecord& channel);

bool sameChannelValues(const ChannelRecord& a, const ChannelRecord& b);

// Stores an accepted channel and rebuilds its rows; marks the data changed only when a
// value differs.
void storeChannel(int index, const ChannelRecord& channel);

// Next and Previous wrap around the 80 channels.
int nextChannel(int index);
int previousChannel(int index);
