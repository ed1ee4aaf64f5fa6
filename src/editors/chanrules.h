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

// The text of the fault's message box: its message and, for a frequency, the band range and
// channel step of the current plan on a second line.
std::string channelFaultText(const ChannelFault& fault);

bool sameChannelValues(const ChannelRecord& a, const ChannelRecord& b);

// Stores an accepted channel and rebuilds its rows; marks the data changed only when a
// value differs.
void storeChannel(int index, const ChannelRecord& channel);

// Next and Previous wrap around the 80 channels.
int nextChannel(int index);
int previousChannel(int index);
