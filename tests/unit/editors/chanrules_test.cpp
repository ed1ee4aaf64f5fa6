/*
 * Checks the rules behind the channel list and the channel dialog. Values run from channelData
 * through the text helpers into the rows of progFreq; an entry runs the other way, from a dialog
 * record through firstChannelFault() to storeChannel(). The checks and texts depend on the global
 * radio type and band, so a test sets currentEprom and freqStorage before it calls them.
 * storeChannel() also reports through the global DataChanged, which the fixture clears.
 */
#include "editors/chanrules.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "editors/freshmodel.h"

namespace {

class ChanRules : public FreshModel {
protected:
    // The base set-up resets the model, so it has to run before the band is chosen.
    void SetUp() override {
        FreshModel::SetUp();
        freqStorage[0] = 2;  // 136..174 MHz on a 5 kHz raster
        freqStorage[1] = 0;
    }
};

struct TextCase {
    double value;
    const char* text;
};

TEST_F(ChanRules, SignificantTextIsTheShortestNineDigitForm) {
    // Nine significant digits with trailing zeros dropped: 100 stays "100", 146.98125 keeps all
    // its eight digits, and 123456789.4 loses its fraction.
    const TextCase cases[] = {
        {146.98, "146.98"},        {67, "67"}, {100, "100"}, {0, "0"}, {146.98125, "146.98125"}, {-23, "-23"},
        {123456789.4, "123456789"}};
    for (const auto& c : cases) EXPECT_EQ(significantText(c.value, 9), c.text) << c.value;
}

TEST_F(ChanRules, FrequencyTextGetsPointAndZerosUpToEightCharacters) {
    // Shorter texts are filled with zeros to eight characters, after a point if there is none:
    // 146.98 has six characters and gets two zeros, 147 gets the point and four. 146.98125 already
    // has nine and is not cut, and 0 stays a bare "0" to mark an unused frequency.
    const TextCase cases[] = {{146.98, "146.9800"},     {147, "147.0000"},     {52.5, "52.50000"}, {0, "0"},
                              {146.98125, "146.98125"}, {806.0125, "806.0125"}};
    for (const auto& c : cases) EXPECT_EQ(frequencyText(c.value), c.text) << c.value;
}

TEST_F(ChanRules, AuxTextDependsOnTheKind) {
    struct AuxCase {
        double value;
        uint8_t kind;
        const char* text;
    };
    // CTCSS tones are filled to five characters (67 to "67.00", 100 to "100.0"), with 0 left bare.
    // CDCSS codes get leading zeros up to three characters, so 23 becomes "023" while -23 already
    // has three. RT85 codes are shown as plain numbers.
    const AuxCase cases[] = {
        {67, AUX_CTCSS, "67.00"},    {88.5, AUX_CTCSS, "88.50"}, {100, AUX_CTCSS, "100.0"},
        {250.3, AUX_CTCSS, "250.3"}, {0, AUX_CTCSS, "0"},        {23, AUX_CDCSS, "023"},
        {114, AUX_CDCSS, "114"},     {-23, AUX_CDCSS, "-23"},    {0.5, AUX_CDCSS, "0.5"},
        {5, AUX_RT85, "5"},          {17, AUX_RT85, "17"},       {0, AUX_RT85, "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(auxText(c.value, c.kind), c.text) << c.value << " kind " << int(c.kind);
}

TEST_F(ChanRules, RowPutsEachValueInItsColumn) {
    const ChannelRecord channel{146.98, 147.15, 67, 23};
    // The columns start at 0 (channel), 6 (receive frequency), 19 (receive aux), 30 (transmit
    // frequency) and 44 (transmit aux).
    EXPECT_EQ(channelRowText(5, channel, AUX_CTCSS, AUX_CDCSS),
              "5     146.9800     67.00      147.1500      023");
}

TEST_F(ChanRules, UnusedChannelShowsSingleZerosAtColumnStarts) {
    EXPECT_EQ(channelRowText(12, ChannelRecord{0, 0, 0, 0}, AUX_CTCSS, AUX_CTCSS),
              "12    0            0          0             0");
}

TEST_F(ChanRules, LongTextsKeepTheFollowingColumnsInPlace) {
    const ChannelRecord longer{146.98125, 147.15, 67, 23};
    const ChannelRecord shorter{146.98, 147.15, 67, 23};
    const std::string a = channelRowText(79, longer, AUX_CTCSS, AUX_CDCSS);
    const std::string b = channelRowText(79, shorter, AUX_CTCSS, AUX_CDCSS);
    EXPECT_EQ(a.find("67.00"), b.find("67.00"));
    EXPECT_EQ(a.find("147.1500"), b.find("147.1500"));
    // Nine characters from column 6 fill columns 6 to 14, which still leaves four spaces before
    // the aux text at 19; the padding shrinks by the extra character.
    EXPECT_EQ(a.substr(6, 9), "146.98125");
}

TEST_F(ChanRules, SetUpListFormatsEveryChannelWithItsAuxKind) {
    channelData[5] = {146.98, 147.15, 67, 23};
    // The aux kind is found for each value and not for the channel as a whole: -23 is shown as a
    // CDCSS code and 88.5 as a CTCSS tone in the same row.
    channelData[79] = {150.0, 0, -23, 88.5};
    SetUpList();
    EXPECT_STREQ(progFreq[5], "5     146.9800     67.00      147.1500      023");
    EXPECT_STREQ(progFreq[79], "79    150.0000     -23        0             88.50");
    EXPECT_STREQ(progFreq[0], "0     0            0          0             0");

    // Building the list again must replace the whole old row; zeros are shorter than the texts
    // they follow, so leftovers would show between the columns.
    channelData[5] = {};
    SetUpList();
    EXPECT_STREQ(progFreq[5], "5     0            0          0             0");
}

TEST_F(ChanRules, SetUpListUsesTheRadioTypeForAuxValues) {
    // The same kind of value is read by radio type: 23 is "023" on the Z273 but "23" here. The
    // type must be set before SetUpList() builds the rows.
    currentEprom = RT85;
    channelData[3] = {146.98, 147.15, 23, 31};
    SetUpList();
    EXPECT_STREQ(progFreq[3], "3     146.9800     23         147.1500      31");
}

TEST_F(ChanRules, DialogRecordHoldsRxAuxTxFreqTxAuxRxFreq) {
    const ChannelRecord channel{146.98, 147.15, 67, 23};
    const ChannelDialogRecord record = toDialogRecord(channel);
    const double expected[4] = {67, 147.15, 23, 146.98};
    // Comparing bytes pins the member order of the dialog record, which differs from
    // ChannelRecord, where both frequencies come first. Reordering its members would still compile
    // but would fail here.
    EXPECT_EQ(std::memcmp(&record, expected, sizeof expected), 0);
    EXPECT_TRUE(sameChannelValues(fromDialogRecord(record), channel));
}

// The first fault the dialog's check finds, with the field that takes the focus; null for none.
void expectFault(const ChannelRecord& channel, const char* message, ChannelField field) {
    const auto fault = firstChannelFault(channel);
    // With no message expected, the field argument is not looked at, which is why such cases pass
    // {}.
    if (message == nullptr) {
        EXPECT_FALSE(fault.has_value()) << channel.rxFreq << " " << channel.txFreq;
        return;
    }
    // The assertion leaves this helper before an empty optional is dereferenced below.
    ASSERT_TRUE(fault.has_value()) << channel.rxFreq << " " << channel.txFreq;
    EXPECT_STREQ(fault->message, message) << channel.rxFreq << " " << channel.txFreq;
    EXPECT_EQ(fault->field, field) << channel.rxFreq << " " << channel.txFreq;
}

TEST_F(ChanRules, ChecksReportTheFirstFaultInTheirOrderWithItsField) {
    struct FaultCase {
        ChannelRecord channel;
        const char* message;
        ChannelField field;
    };
    // The order is receive aux, transmit aux, receive frequency, transmit frequency. The row {100,
    // 200, 67.05, 67.05} is wrong in all four and reports the receive aux; with the aux values put
    // right, {100, 200, 67, 23} reports the receive frequency. 146.9812 lies inside the band but
    // 1.2 kHz above the 5 kHz step at 146.98.
    const FaultCase cases[] = {
        {{146.98, 147.15, 67, 23}, nullptr, {}},
        {{0, 0, 0, 0}, nullptr, {}},
        {{100, 200, 67.05, 67.05}, "Incorrect RX Auxilary Code", ChannelField::RxAux},
        {{146.98, 147.15, 67.05, 23}, "Incorrect RX Auxilary Code", ChannelField::RxAux},
        {{100, 200, 67, 24}, "Incorrect TX Auxilary Code", ChannelField::TxAux},
        {{100, 200, 67, 23}, "Incorrect RX Frequency Band", ChannelField::RxFreq},
        {{146.9812, 147.15, 67, 23}, "Incorrect RX Frequency Band", ChannelField::RxFreq},
        {{146.98, 200, 67, 23}, "Incorrect TX Frequency Band", ChannelField::TxFreq},
        // receive 0 marks an empty channel: nothing else may be set without a receive frequency
        {{0, 147.15, 0, 0}, "Incorrect RX Frequency Band", ChannelField::RxFreq},
        {{0, 0, 67, 0}, "Incorrect RX Frequency Band", ChannelField::RxFreq},
        {{0, 0, 0, 23}, "Incorrect RX Frequency Band", ChannelField::RxFreq},
        {{0, 0, 67.05, 0}, "Incorrect RX Auxilary Code", ChannelField::RxAux},
    };
    for (const auto& c : cases) expectFault(c.channel, c.message, c.field);
}

// 146.52 lies on the 2.5 kHz raster the band is checked on, but not on the 6.25 or 7.5 kHz raster
// the RT 85 stores it on, nor does modifier F have a checking raster at all.
TEST_F(ChanRules, Rt85RefusesFrequenciesItCannotStoreExactly) {
    currentEprom = RT85;
    struct Rt85Case {
        uint8_t modifier;
        ChannelRecord channel;
        const char* message;
        ChannelField field;
    };
    // The same 146.52 is refused in either field, and the accepted row for modifier 4 shows that
    // the value is at fault and not the modifier. Band 2 from the set-up stays in force; just the
    // modifier changes per case.
    const Rt85Case cases[] = {
        {4, {146.52, 146.53, 3, 4}, "Incorrect RX Frequency Band", ChannelField::RxFreq},
        {4, {146.525, 146.52, 3, 4}, "Incorrect TX Frequency Band", ChannelField::TxFreq},
        {4, {146.525, 146.53, 3, 4}, nullptr, {}},
        {5, {146.52, 0, 3, 0}, "Incorrect RX Frequency Band", ChannelField::RxFreq},
        {5, {136.0, 146.52, 3, 4}, "Incorrect TX Frequency Band", ChannelField::TxFreq},
        {6, {146.52, 0, 3, 0}, "Incorrect RX Frequency Band", ChannelField::RxFreq},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("modifier " + std::to_string(c.modifier));
        freqStorage[1] = c.modifier;
        expectFault(c.channel, c.message, c.field);
    }
}

TEST_F(ChanRules, FrequencyFaultsTellTheRasterOnASecondLine) {
    const auto rx = firstChannelFault({146.9812, 147.15, 67, 23});
    const auto tx = firstChannelFault({146.98, 200, 67, 23});
    const auto aux = firstChannelFault({146.98, 147.15, 67.05, 23});
    // All three must hold a fault before they are dereferenced below.
    ASSERT_TRUE(rx && tx && aux);
    EXPECT_EQ(channelFaultText(*rx), "Incorrect RX Frequency Band\n136-174 MHz in 5 kHz steps");
    EXPECT_EQ(channelFaultText(*tx), "Incorrect TX Frequency Band\n136-174 MHz in 5 kHz steps");
    EXPECT_EQ(channelFaultText(*aux), "Incorrect RX Auxilary Code");
    // Without a band row there is no raster to tell.
    freqStorage[0] = 4;
    freqStorage[1] = 3;
    // The same fault now gives one line: the raster is looked up when the text is made, from the
    // band selected at that time, and is not kept in the fault.
    EXPECT_EQ(channelFaultText(*rx), "Incorrect RX Frequency Band");
}

TEST_F(ChanRules, StoringUnchangedValuesLeavesDataChangedAlone) {
    channelData[7] = {146.98, 147.15, 67, 23};
    // The new values are compared with the stored ones, so closing the dialog without an edit does
    // not mark the data as changed.
    storeChannel(7, ChannelRecord{146.98, 147.15, 67, 23});
    EXPECT_EQ(DataChanged, 0);
}

TEST_F(ChanRules, StoringAnyChangedValueMarksTheDataAndRebuildsTheRow) {
    const ChannelRecord stored{146.98, 147.15, 67, 23};
    // Each row differs from the stored channel in one value, so each of the four fields has to be
    // compared.
    const ChannelRecord changed[] = {{146.99, 147.15, 67, 23},
                                     {146.98, 147.16, 67, 23},
                                     {146.98, 147.15, 71.9, 23},
                                     {146.98, 147.15, 67, 25}};
    for (const auto& c : changed) {
        // Record and flag are put back for every case; otherwise the flag set by the first case
        // would satisfy the later ones.
        channelData[7] = stored;
        DataChanged = 0;
        storeChannel(7, c);
        EXPECT_EQ(DataChanged, 1);
        EXPECT_TRUE(sameChannelValues(channelData[7], c));
        EXPECT_EQ(progFreq[7], channelRowText(7, c, DT_CheckAuxVals(c.rxAux), DT_CheckAuxVals(c.txAux)));
    }
}

TEST_F(ChanRules, NextAndPreviousWrapAround) {
    // Each row holds a channel, its next and its previous one. Channels run from 0 to 79, so next
    // turns 79 into 0 and previous turns 0 into 79.
    const int steps[][3] = {{0, 1, 79}, {1, 2, 0}, {40, 41, 39}, {78, 79, 77}, {79, 0, 78}};
    for (const auto& s : steps) {
        EXPECT_EQ(nextChannel(s[0]), s[1]) << s[0];
        EXPECT_EQ(previousChannel(s[0]), s[2]) << s[0];
    }
}

}  // namespace
