/*
 * Checks how channel values are formatted, validated, explained when refused, and stored. The
 * tests drive global model state: currentEprom and the two freqStorage entries select the band
 * plan, and must be set before the check or text function that reads them. Most tests compare
 * fixed cases. The large sweep instead parses the wording of each refusal with regular expressions
 * and tests its claims against DT_CheckChannelFreq(), so a change in that wording must be made in
 * the patterns too.
 */
#include "rules/chanrules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "data/codec.h"
#include "rules/freshmodel.h"

namespace {

class ChanRules : public FreshModel {
protected:
    // The base set-up runs first so that the band plan chosen here is what the tests start from.
    // Tests that need another radio, band or modifier overwrite the globals themselves.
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
    // The last case has ten digits, so rounding to nine drops the .4 and no point is left behind.
    const TextCase cases[] = {
        {146.98, "146.98"},        {67, "67"}, {100, "100"}, {0, "0"}, {146.98125, "146.98125"}, {-23, "-23"},
        {123456789.4, "123456789"}};
    for (const auto& c : cases) EXPECT_EQ(significantText(c.value, 9), c.text) << c.value;
}

TEST_F(ChanRules, FrequencyTextGetsPointAndZerosUpToEightCharacters) {
    // The point counts as a character: 147 grows to 147.0000 and 52.5 to 52.50000. Padding never
    // cuts, so 146.98125 keeps its nine characters, and zero stays a single digit.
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
    // CTCSS values are filled to five characters, so 67 gets two decimals but 100 only one. CDCSS
    // values are filled with leading zeros to three, which -23 and 0.5 already have. RT85 values
    // get no filling, and zero stays 0 in the kinds that show it here.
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
    // The record holds both frequencies first and then both aux values, while the row pairs each
    // frequency with its own aux value: receive, receive aux, transmit, transmit aux.
    const ChannelRecord channel{146.98, 147.15, 67, 23};
    EXPECT_EQ(channelRowText(5, channel, AUX_CTCSS, AUX_CDCSS),
              "5     146.9800     67.00      147.1500      023");
}

TEST_F(ChanRules, UnusedChannelShowsSingleZerosAtColumnStarts) {
    // The columns start at offsets 0, 6, 19, 30 and 44, whatever the length of the text before
    // them.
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
    // The nine characters from offset 6 are the whole frequency; the blanks up to offset 19 shrink
    // from five to four instead of the next column moving.
    EXPECT_EQ(a.substr(6, 9), "146.98125");
}

TEST_F(ChanRules, SetUpListFormatsEveryChannelWithItsAuxKind) {
    channelData[5] = {146.98, 147.15, 67, 23};
    // Channel 79 is the last one. Its aux values are of different kinds, so the kind has to be
    // worked out for each value and not once per channel.
    channelData[79] = {150.0, 0, -23, 88.5};
    SetUpList();
    EXPECT_STREQ(progFreq[5], "5     146.9800     67.00      147.1500      023");
    EXPECT_STREQ(progFreq[79], "79    150.0000     -23        0             88.50");
    EXPECT_STREQ(progFreq[0], "0     0            0          0             0");

    // Row 5 already holds a longer text, so rebuilding it must leave no characters of the old one
    // behind.
    channelData[5] = {};
    SetUpList();
    EXPECT_STREQ(progFreq[5], "5     0            0          0             0");
}

TEST_F(ChanRules, SetUpListUsesTheRadioTypeForAuxValues) {
    currentEprom = RT85;
    // The same 23 that reads 023 in the tests above is shown here without the leading zero.
    channelData[3] = {146.98, 147.15, 23, 31};
    SetUpList();
    EXPECT_STREQ(progFreq[3], "3     146.9800     23         147.1500      31");
}

TEST_F(ChanRules, DialogRecordHoldsRxAuxTxFreqTxAuxRxFreq) {
    const ChannelRecord channel{146.98, 147.15, 67, 23};
    const ChannelDialogRecord record = toDialogRecord(channel);
    // The comparison is on raw bytes, so it fixes the order of the four doubles in the dialog
    // record and allows no padding between them. Reordering its fields breaks this test even if
    // both conversions still agree.
    const double expected[4] = {67, 147.15, 23, 146.98};
    EXPECT_EQ(std::memcmp(&record, expected, sizeof expected), 0);
    EXPECT_TRUE(sameChannelValues(fromDialogRecord(record), channel));
}

// The first fault the dialog's check finds, with the field that takes the focus; null for none.
void expectFault(const ChannelRecord& channel, const char* message, ChannelField field) {
    // A null message expects no fault, and the field argument is then ignored, which is why such
    // cases pass an empty one.
    const auto fault = firstChannelFault(channel);
    if (message == nullptr) {
        EXPECT_FALSE(fault.has_value()) << channel.rxFreq << " " << channel.txFreq;
        return;
    }
    // A fatal assertion leaves this helper at once, so the missing fault is not dereferenced
    // below. It does not stop the calling test, which goes on with its next case.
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
    // The order is receive aux, transmit aux, receive frequency, transmit frequency. The channel
    // with 100, 200 and twice 67.05 is wrong in all four and reports the receive aux value; with
    // the aux values corrected, the receive frequency is reported next.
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
    // With modifier 4, 146.525 is 842 steps of 12.5 kHz above 136 MHz and is taken for receiving.
    // 146.53 is 842 steps above 136.005 MHz and is taken for transmitting. 146.52 lies on neither
    // grid.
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

TEST_F(ChanRules, FrequencyFaultsTellWhyOnTheNextLines) {
    const ChannelRecord offRaster{146.9812, 147.15, 67, 23};
    const ChannelRecord outside{146.98, 200, 67, 23};
    const ChannelRecord badAux{146.98, 147.15, 67.05, 23};
    const ChannelRecord noReceive{0, 147.15, 0, 0};
    const auto rx = firstChannelFault(offRaster);
    const auto tx = firstChannelFault(outside);
    const auto aux = firstChannelFault(badAux);
    const auto empty = firstChannelFault(noReceive);
    // All four must hold a fault before they are dereferenced below.
    ASSERT_TRUE(rx && tx && aux && empty);
    // 146.9812 lies 2196.24 steps of 5 kHz above 136 MHz, so the neighbours are steps 2196 and
    // 2197. The fault carries no value, so the channel is passed along with it.
    EXPECT_EQ(channelFaultText(*rx, offRaster),
              "Incorrect RX Frequency Band\n146.9812 is not on the 5 kHz steps of 136-174 MHz:\n"
              "nearest 146.9800 or 146.9850");
    EXPECT_EQ(channelFaultText(*tx, outside),
              "Incorrect TX Frequency Band\n200.0000 is outside 136-174 MHz:\nnearest 174.0000");
    EXPECT_EQ(channelFaultText(*aux, badAux), "Incorrect RX Auxilary Code");
    EXPECT_EQ(channelFaultText(*empty, noReceive),
              "Incorrect RX Frequency Band\n0 marks the channel as not programmed: enter an RX frequency");
    // Without a band row nothing can be stored.
    freqStorage[0] = 4;
    // The explanation is built from the plan in force at the call, not from the one under which
    // the fault was found, so the same fault now gives another text.
    freqStorage[1] = 3;
    EXPECT_EQ(channelFaultText(*rx, offRaster),
              "Incorrect RX Frequency Band\n146.9812: no band row for band 4 modifier 3");
}

struct RefusalCase {
    uint8_t radio;
    uint8_t band;
    uint8_t modifier;
    uint8_t direction;
    double freq;
    const char* text;
};

// On the RT 85 the channel check's raster and the divider's raster apply together: band 2,
// modifier D takes 2.5 kHz steps from 136 MHz whose transmit divider (f - 20.48 MHz in 6.25 kHz
// steps) is whole, every 12.5 kHz from 136.005 MHz.
TEST_F(ChanRules, RefusalsNameTheRuleAndTheNearestStoredValues) {
    // For 146.523 the distance from 136 MHz is 841.84 steps, which gives 146.5125 and 146.5250.
    // Only one neighbour is named when the other would leave the band: after 173.9925 the next
    // transmit step would be 174.0050. For the same reason 174.001 is sent to 173.9925 and not to
    // the limit itself.
    const RefusalCase cases[] = {
        {Z273, 2, 2, kDirReceive, 146.523,
         "146.5230 is not on the 12.5 kHz steps of 136-174 MHz: nearest 146.5125 or 146.5250"},
        {Z273, 2, 2, kDirReceive, 173.995,
         "173.9950 is not on the 12.5 kHz steps of 136-174 MHz: nearest 173.9875 or 174.0000"},
        {Z273, 2, 0, kDirTransmit, 180, "180.0000 is outside 136-174 MHz: nearest 174.0000"},
        {Z273, 2, 0, kDirReceive, 100, "100.0000 is outside 136-174 MHz: nearest 136.0000"},
        {Z273, 2, 0, kDirReceive, -5, "-5.00000 is outside 136-174 MHz: nearest 136.0000"},
        {RT85, 2, 4, kDirTransmit, 150,
         "150.0000 is not on the 12.5 kHz steps of 136-174 MHz from 136.0050: nearest 149.9925 or 150.0050"},
        {RT85, 2, 4, kDirReceive, 150.005,
         "150.0050 is not on the 12.5 kHz steps of 136-174 MHz: nearest 150.0000 or 150.0125"},
        {RT85, 2, 4, kDirTransmit, 136.001,
         "136.0010 is not on the 12.5 kHz steps of 136-174 MHz from 136.0050: nearest 136.0050"},
        {RT85, 2, 4, kDirTransmit, 173.995,
         "173.9950 is not on the 12.5 kHz steps of 136-174 MHz from 136.0050: nearest 173.9925"},
        {RT85, 2, 4, kDirTransmit, 174.001, "174.0010 is outside 136-174 MHz: nearest 173.9925"},
        // the RT 85's band 1 rows end inside the Z-273 limits
        {RT85, 1, 0, kDirReceive, 62, "62.00000 is outside 66-88 MHz: nearest 66.00000"},
        {RT85, 2, 6, kDirReceive, 150, "150.0000: no band row for band 2 modifier 6"},
    };
    for (const RefusalCase& c : cases) {
        currentEprom = c.radio;
        freqStorage[0] = c.band;
        freqStorage[1] = c.modifier;
        EXPECT_EQ(frequencyRefusal(c.freq, c.direction), c.text);
    }
}

// ---- On every band row: the values a refusal names are stored, and nothing between them ----

// Every table value is a whole number of Hz, so every stored frequency is; a grid this fine
// meets any value the check takes between two named ones.
constexpr long long kGridHz = 10;

// Rounds because the product can land a fraction below the whole number, and plain truncation
// would then lose 1 Hz.
long long hzOf(const std::string& mhz) { return std::llround(std::stod(mhz) * 1e6); }

bool stored(long long hz, uint8_t direction) { return DT_CheckChannelFreq(hz / 1e6, direction) == 1; }

// No frequency strictly between the two is taken.
void expectNoneBetween(long long fromHz, long long toHz, uint8_t direction) {
    // Both ends are left out, so a caller that wants a band limit tested passes a value one grid
    // step beyond it. From 146.5125 to 146.525 MHz this tries 1249 values, and it stops at the
    // first one taken.
    for (long long hz = fromHz + kGridHz; hz < toHz; hz += kGridHz)
        if (stored(hz, direction)) return ADD_FAILURE() << hz << " Hz is taken";
}

// What a refusal states: the band, and the steps the stored values are on.
struct StatedRule {
    long long lowHz;
    long long highHz;
    // Zero means that no refusal has stated any steps yet; the sweep relies on this.
    long long stepHz;
    // May lie above lowHz, as with transmit steps that begin at 136.005 MHz in a band from 136
    // MHz.
    long long firstHz;
};

// Groups: 1 the refused value, 2 the step, 3 and 4 the band limits, 5 the first step, 6 and 7 the
// nearest values. Groups 5 and 7 are optional, so test their matched flag before converting them.
const std::regex kOffSteps{
    R"(^(-?[0-9.]+) is not on the ([0-9.]+) kHz steps of ([0-9]+)-([0-9]+) MHz(?: from ([0-9.]+))?: nearest ([0-9.]+)(?: or ([0-9.]+))?$)"};
const std::regex kOutside{R"(^(-?[0-9.]+) is outside ([0-9]+)-([0-9]+) MHz: nearest ([0-9.]+)$)"};

// Every value the rule calls on its steps is stored, and each step's values lie inside the band.
void expectStepsStored(const StatedRule& rule, uint8_t direction) {
    EXPECT_GE(rule.firstHz, rule.lowHz);
    // A first step a whole step or more above the limit would mean that a lower one had been left
    // out.
    EXPECT_LT(rule.firstHz - rule.lowHz, rule.stepHz);
    expectNoneBetween(rule.lowHz - kGridHz, rule.firstHz, direction);
    long long hz = rule.firstHz;
    for (; hz <= rule.highHz; hz += rule.stepHz) EXPECT_TRUE(stored(hz, direction)) << hz << " Hz is refused";
    // The loop ends one step past the band, so stepping back gives the last stored value. With
    // steps from 136.005 MHz that is 173.9925, and everything after it up to and including 174
    // must be refused.
    expectNoneBetween(hz - rule.stepHz, rule.highHz + kGridHz, direction);
}

// A value inside the band off the steps: the nearest values on each side are stored and are
// the nearest, the band's end where only one is named.
void expectNearestInBand(const std::smatch& m, double freq, uint8_t direction, StatedRule& seen) {
    // The step is given in kHz and may be fractional, so it is scaled and rounded: 12.5 becomes
    // 12500. Without a stated first step, the steps start at the lower limit.
    const StatedRule rule{std::stoll(m[3]) * 1000000, std::stoll(m[4]) * 1000000,
                          std::llround(std::stod(m[2]) * 1000),
                          m[5].matched ? hzOf(m[5]) : std::stoll(m[3]) * 1000000};
    // Walking the whole band is slow, so it is done for the first such refusal only; later ones
    // just have to state the same rule.
    if (seen.stepHz == 0) {
        seen = rule;
        expectStepsStored(rule, direction);
    }
    EXPECT_TRUE(rule.lowHz == seen.lowHz && rule.highHz == seen.highHz && rule.stepHz == seen.stepHz &&
                rule.firstHz == seen.firstHz)
        << "the rule differs from value to value";
    const long long freqHz = std::llround(freq * 1e6);
    const long long near = hzOf(m[6]);
    EXPECT_TRUE(stored(near, direction)) << near;
    EXPECT_EQ((near - rule.firstHz) % rule.stepHz, 0) << near << " Hz is not on the steps named";
    if (m[7].matched) {
        const long long above = hzOf(m[7]);
        EXPECT_TRUE(stored(above, direction)) << above;
        EXPECT_LT(near, freqHz);
        EXPECT_GT(above, freqHz);
        expectNoneBetween(near, above, direction);
    } else if (near > freqHz) {
        // Only one value is named and it lies above the refused one, so nothing from the lower
        // limit up to it may be stored. The branch below is the mirror case at the upper limit.
        expectNoneBetween(rule.lowHz - kGridHz, near, direction);
    } else {
        expectNoneBetween(near, rule.highHz + kGridHz, direction);
    }
}

void expectNearestOutside(const std::smatch& m, double freq, uint8_t direction) {
    const long long lowHz = std::stoll(m[2]) * 1000000, highHz = std::stoll(m[3]) * 1000000;
    const long long near = hzOf(m[4]);
    EXPECT_TRUE(freq * 1e6 < lowHz || freq * 1e6 > highHz) << "inside the band named";
    EXPECT_TRUE(stored(near, direction)) << near;
    // The value named need not be the limit itself, so the stretch between the two, limit
    // included, must hold nothing that is taken.
    if (freq * 1e6 < lowHz)
        expectNoneBetween(lowHz - kGridHz, near, direction);
    else
        expectNoneBetween(near, highHz + kGridHz, direction);
}

void expectRefusalHolds(double freq, uint8_t direction, StatedRule& seen) {
    // Must stay a named variable: the match results point into this string and are read by the
    // helpers called below.
    const std::string text = frequencyRefusal(freq, direction);
    SCOPED_TRACE(text);
    std::smatch m;
    if (std::regex_match(text, m, kOffSteps)) {
        EXPECT_EQ(m[1], frequencyText(freq));
        expectNearestInBand(m, freq, direction, seen);
    } else if (std::regex_match(text, m, kOutside)) {
        EXPECT_EQ(m[1], frequencyText(freq));
        expectNearestOutside(m, freq, direction);
    } else {
        // Only a plan without a checking row refuses with no value to offer, and it refuses all.
        EXPECT_EQ(codec::z273BandRow(), nullptr);
        EXPECT_EQ(text, frequencyText(freq) + ": no band row for band " + std::to_string(freqStorage[0]) +
                            " modifier " + std::to_string(freqStorage[1]));
    }
}

// A value the check takes is one the refusals call stored: inside their band and on their steps.
void expectOnStatedRule(double freq, const StatedRule& rule) {
    const long long hz = std::llround(freq * 1e6);
    EXPECT_TRUE(hz >= rule.lowHz && hz <= rule.highHz && (hz - rule.firstHz) % rule.stepHz == 0)
        << freq << " is taken off the rule stated";
}

// Points of a row's raster at and near its limits.
void addRasterEnds(std::vector<double>& values, const BandEntry& row) {
    // Starts at -2 to get two points outside each limit as well, then runs inwards from both ends.
    for (int k = -2; k < 40; ++k) {
        values.push_back(row.lowMHz + k * row.refKHz / 1000);
        values.push_back(row.highMHz - k * row.refKHz / 1000);
    }
}

// Values across and just beyond the band, and the points of both rows' rasters near their
// limits, which the other row can still refuse.
std::vector<double> sweepOf(const BandEntry& row) {
    std::vector<double> values;
    constexpr int kSpread = 150;
    const double span = row.highMHz - row.lowMHz;
    // Gives 156 values, a few of them beyond each limit. The offset of 0.37 keeps them away from
    // the even divisions of the band; between 136 and 174 MHz they are about 253 kHz apart.
    for (int i = -3; i < kSpread + 3; ++i) values.push_back(row.lowMHz + span * (i + 0.37) / kSpread);
    addRasterEnds(values, row);
    // This row comes from the current plan, so the globals must be set before the sweep is built.
    // It can be null, and then only the given row's points are used.
    if (const BandEntry* checked = codec::z273BandRow()) addRasterEnds(values, *checked);
    return values;
}

TEST_F(ChanRules, RefusalsOnEveryBandRowNameStoredValuesAndNothingBetween) {
    for (uint8_t radio : {Z273, RT85}) {
        for (const BandEntry& row : codec::bandTable(radio)) {
            currentEprom = radio;
            freqStorage[0] = row.band;
            freqStorage[1] = row.modifier;
            for (uint8_t direction : {kDirReceive, kDirTransmit}) {
                SCOPED_TRACE(std::string(radio == RT85 ? "RT 85 " : "Z-273 ") + std::to_string(row.band) +
                             "/" + std::to_string(row.modifier) + (direction == kDirReceive ? " RX" : " TX"));
                // Starts afresh for each direction, as the same row can have different steps for
                // receiving and transmitting.
                StatedRule seen{};
                std::vector<double> taken;
                for (double freq : sweepOf(row)) {
                    // Accepted values are put aside, because the rule they have to obey is known
                    // only after a refusal has stated it.
                    if (DT_CheckChannelFreq(freq, direction))
                        taken.push_back(freq);
                    else
                        expectRefusalHolds(freq, direction, seen);
                }
                // No refusal named any steps, which is accepted only if no value was taken either.
                if (seen.stepHz == 0)
                    EXPECT_TRUE(taken.empty()) << "a plan that stores nothing takes a value";
                else
                    for (double freq : taken) expectOnStatedRule(freq, seen);
            }
        }
    }
}

TEST_F(ChanRules, StoringUnchangedValuesLeavesDataChangedAlone) {
    // Writes the array directly, so setting up the stored channel does not itself mark the data as
    // changed.
    channelData[7] = {146.98, 147.15, 67, 23};
    storeChannel(7, ChannelRecord{146.98, 147.15, 67, 23});
    EXPECT_EQ(DataChanged, 0);
}

TEST_F(ChanRules, StoringAnyChangedValueMarksTheDataAndRebuildsTheRow) {
    const ChannelRecord stored{146.98, 147.15, 67, 23};
    // Each record differs from the stored one in a single field, so a comparison that skips a
    // field fails on its own case.
    const ChannelRecord changed[] = {{146.99, 147.15, 67, 23},
                                     {146.98, 147.16, 67, 23},
                                     {146.98, 147.15, 71.9, 23},
                                     {146.98, 147.15, 67, 25}};
    for (const auto& c : changed) {
        channelData[7] = stored;
        // Cleared each time; otherwise the mark left by the previous case would hide a missing
        // one.
        DataChanged = 0;
        storeChannel(7, c);
        EXPECT_EQ(DataChanged, 1);
        EXPECT_TRUE(sameChannelValues(channelData[7], c));
        EXPECT_EQ(progFreq[7], channelRowText(7, c, DT_CheckAuxVals(c.rxAux), DT_CheckAuxVals(c.txAux)));
    }
}

TEST_F(ChanRules, NextAndPreviousWrapAround) {
    // Each entry is a channel, its successor and its predecessor. The numbers run from 0 to 79, so
    // 79 is followed by 0 and 0 is preceded by 79.
    const int steps[][3] = {{0, 1, 79}, {1, 2, 0}, {40, 41, 39}, {78, 79, 77}, {79, 0, 78}};
    for (const auto& s : steps) {
        EXPECT_EQ(nextChannel(s[0]), s[1]) << s[0];
        EXPECT_EQ(previousChannel(s[0]), s[2]) << s[0];
    }
}

}  // namespace
