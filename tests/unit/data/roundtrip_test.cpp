// Random valid models on every band row survive encoding and decoding, twice over.
//
// Frequencies are typed as raster points (exact in 10 Hz steps). The one allowed loss is the
// truncation of a divider whose extended-precision quotient lands just below its whole number:
// that may decode one raster step lower, and only when the exact quotient of the doubles is
// below the intended divider.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "data/support.h"

namespace {

struct Raster {
    double refKHz, ifMHz;
    long long ref10, if10;  // in 10 Hz steps
    bool high;

    long long point10(long long divider) const { return divider * ref10 + (high ? -if10 : if10); }
    double frequency(long long divider) const { return static_cast<double>(point10(divider)) / 1e5; }

    // Whether (f ∓ IF) × 1000 / ref is at least the divider, worked out exactly.
    bool quotientReaches(double freqMHz, long long divider) const {
        const __float128 offset = high ? __float128(freqMHz) + __float128(ifMHz) : __float128(freqMHz) - __float128(ifMHz);
        return offset * 1000 >= __float128(divider) * __float128(refKHz);
    }

    long long dividerOf(double freqMHz) const {
        const long double offset = high ? (long double)freqMHz + ifMHz : (long double)freqMHz - ifMHz;
        return std::llround(offset * 1000 / refKHz);
    }
};

long long tenHz(double value) { return std::llround(value * 1e5); }

Raster rasterOf(const BandEntry& row, double ifMHz) {
    return Raster{row.refKHz, ifMHz, tenHz(row.refKHz / 1000), tenHz(ifMHz), row.highInjection != 0};
}

// A frequency as the user types it.
double typed(long long point10) {
    char text[32];
    std::snprintf(text, sizeof text, "%lld.%05lld", point10 / 100000, point10 % 100000);
    return std::strtod(text, nullptr);
}

// A frequency and the raster point it stands for.
struct Planned {
    double value;
    long long divider;
};

struct ChannelPlan {
    bool programmed, hasTx;
    Planned rx, tx;
    double rxAux, txAux;
};

struct ModelPlan {
    ChannelPlan channels[NUM_CHANNELS];
    uint8_t scanA[SCAN_SLOTS], scanB[SCAN_SLOTS];
    uint8_t func1[6];
    Func2Record func2;
    HeadingRecord heading;
    uint8_t rt[3];
    int centreChoice;
    uint8_t centreBand;  // what decoding recognises
    Planned rxCentre, txCentre;
};

class Generator {
public:
    explicit Generator(unsigned seed) : random_(seed) {}

    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    // A divider whose frequency lies inside the band limits.
    long long dividerInBand(const BandEntry& row, const Raster& raster) {
        const long long low = row.lowMHz * 100000LL, high = row.highMHz * 100000LL;
        const long long shift = raster.high ? raster.if10 : -raster.if10;
        const long long first = (low + shift + raster.ref10 - 1) / raster.ref10;
        const long long last = (high + shift) / raster.ref10;
        return std::uniform_int_distribution<long long>(first, last)(random_);
    }

    double z273Aux() {
        switch (below(3)) {
        case 0: return ctcssFreq[below(39)].freq;
        case 1: return (below(2) ? -1 : 1) * cdcssCodes[1 + below(83)].code;  // code 0 has no polarity pair
        default: return 0;
        }
    }

    template <size_t N>
    void hexText(char (&field)[N], int minLength) {
        const int length = minLength + below(static_cast<int>(N) - minLength);
        for (int k = 0; k < length; ++k) field[k] = "0123456789ABCDEF"[below(16)];
        field[length] = '\0';
    }

    // A date text of one or two digits.
    void numberText(char (&field)[3], int first, int count) {
        std::snprintf(field, sizeof field, "%u", static_cast<unsigned>(first + below(count)) % 100u);
    }

    uint8_t scanSlot() { return below(5) == 0 ? SCAN_EMPTY : static_cast<uint8_t>(below(81)); }

private:
    std::mt19937 random_;
};

struct RowCase {
    uint8_t radio;
    int row;
};

const BandEntry& rowOf(const RowCase& c) { return c.radio == RT85 ? RTfreqBand[c.row] : frequencyBand[c.row]; }

std::string nameOf(const ::testing::TestParamInfo<RowCase>& info) {
    const BandEntry& row = rowOf(info.param);
    return std::string(info.param.radio == RT85 ? "RT85" : "Z273") + "_band" + std::to_string(row.band) + "_mod" +
           std::to_string(row.modifier);
}

std::string withoutLeadingZeros(const char* text) {
    std::string s = text;
    s.erase(0, s.find_first_not_of('0') == std::string::npos ? s.size() : s.find_first_not_of('0'));
    return s;
}

class RoundTrip : public DataTest, public ::testing::WithParamInterface<RowCase> {
protected:
    const BandEntry& row() const { return rowOf(GetParam()); }
    bool rt85() const { return GetParam().radio == RT85; }
    bool hasCentre() const { return !rt85() && row().band == 2 && row().modifier != 0; }
    Raster rxRaster() const { return rasterOf(row(), row().rxIF); }
    Raster txRaster() const { return rasterOf(row(), row().txIF); }

    ModelPlan plan(Generator& g) const {
        ModelPlan p{};
        for (ChannelPlan& c : p.channels) {
            c.programmed = g.below(4) != 0;
            if (!c.programmed) continue;
            c.hasTx = g.below(4) != 0;
            c.rx.divider = g.dividerInBand(row(), rxRaster());
            c.rx.value = typed(rxRaster().point10(c.rx.divider));
            c.rxAux = rt85() ? g.below(32) : g.z273Aux();
            if (!c.hasTx) continue;
            c.tx.divider = g.dividerInBand(row(), txRaster());
            c.tx.value = typed(txRaster().point10(c.tx.divider));
            c.txAux = rt85() ? g.below(32) : g.z273Aux();
        }
        for (int j = 0; j < SCAN_SLOTS; ++j) {
            p.scanA[j] = g.scanSlot();
            p.scanB[j] = rt85() ? SCAN_EMPTY : g.scanSlot();
        }
        const int sizes[6] = {8, 5, 4, 4, 4, 3};
        for (int k = 0; k < 6; ++k) p.func1[k] = static_cast<uint8_t>(g.below(sizes[k]));
        p.func2 = Func2Record{static_cast<uint8_t>(g.below(5)), static_cast<uint16_t>(g.below(12))};
        g.hexText(p.heading.modelNo, 1);
        if (p.heading.modelNo[0] == '0') p.heading.modelNo[0] = '1';  // without a model number no heading is read
        g.hexText(p.heading.serialNo, 0);
        g.hexText(p.heading.cust1No, 0);
        g.hexText(p.heading.cust2No, 0);
        g.numberText(p.heading.day, 1, 31);
        g.numberText(p.heading.month, 1, 12);
        g.numberText(p.heading.year, 0, 100);
        for (uint8_t& b : p.rt) b = static_cast<uint8_t>(g.below(255));
        p.centreChoice = hasCentre() ? g.below(3) : 0;
        return p;
    }

    void load(ModelPlan& p) const {
        selectBand(GetParam().radio, row().band, row().modifier);
        for (int i = 0; i < NUM_CHANNELS; ++i) {
            const ChannelPlan& c = p.channels[i];
            if (c.programmed) setChannel(i, c.rx.value, c.rxAux, c.hasTx ? c.tx.value : 0, c.hasTx ? c.txAux : 0);
        }
        std::memcpy(scanArrayA, p.scanA, sizeof scanArrayA);
        std::memcpy(scanArrayB, p.scanB, sizeof scanArrayB);
        std::memcpy(storeFunc1, p.func1, sizeof storeFunc1);
        storeFunc2 = p.func2;
        storeHeading = p.heading;
        std::memcpy(RTdata, p.rt, sizeof RTdata);
        DT_SetCenterValues(p.centreChoice);
        p.centreBand = centerVal.centerBand;
        p.rxCentre = centrePlan(centerVal.rxCenter, rxRaster());
        p.txCentre = centrePlan(centerVal.txCenter, txRaster());
    }

    static Planned centrePlan(double value, const Raster& raster) {
        if (value == 0) return Planned{0, 0};
        const long long shifted = tenHz(value) + (raster.high ? raster.if10 : -raster.if10);
        EXPECT_EQ(shifted % raster.ref10, 0) << "centre " << value << " is on the raster";
        return Planned{value, shifted / raster.ref10};
    }

    // Checks one decoded frequency and moves the plan on to it.
    static void expectFrequency(Planned& planned, double decoded, const Raster& raster, const char* what, int channel) {
        const long long got = raster.dividerOf(decoded);
        EXPECT_NEAR(decoded, raster.frequency(got), 1e-9) << what << " of channel " << channel << " lies off the raster";
        if (raster.quotientReaches(planned.value, planned.divider))
            EXPECT_EQ(got, planned.divider) << what << " of channel " << channel << " from " << planned.value;
        else
            EXPECT_TRUE(got == planned.divider || got == planned.divider - 1)
                << what << " of channel " << channel << " from " << planned.value << " gave divider " << got;
        planned = Planned{decoded, got};
    }

    void expectChannels(ModelPlan& p) const {
        for (int i = 0; i < NUM_CHANNELS; ++i) {
            ChannelPlan& c = p.channels[i];
            const ChannelRecord& got = channelData[i];
            if (!c.programmed) {
                EXPECT_EQ(got.rxFreq, 0) << i;
                EXPECT_EQ(got.txFreq, 0) << i;
                continue;
            }
            expectFrequency(c.rx, got.rxFreq, rxRaster(), "receive", i);
            EXPECT_EQ(got.rxAux, c.rxAux) << "channel " << i;
            if (c.hasTx) {
                expectFrequency(c.tx, got.txFreq, txRaster(), "transmit", i);
                EXPECT_EQ(got.txAux, c.txAux) << "channel " << i;
            } else {
                EXPECT_EQ(got.txFreq, 0) << i;
                EXPECT_EQ(got.txAux, 0) << i;
            }
        }
    }

    void expectScanLists(const ModelPlan& p) const {
        const int readSlots = rt85() ? RT85_SCAN_SLOTS : SCAN_SLOTS;
        for (int j = 0; j < SCAN_SLOTS; ++j) {
            EXPECT_EQ(scanArrayA[j], j < readSlots ? p.scanA[j] : SCAN_EMPTY) << "A slot " << j;
            EXPECT_EQ(scanArrayB[j], p.scanB[j]) << "B slot " << j;
        }
    }

    void expectZ273Settings(ModelPlan& p) const {
        EXPECT_EQ(0, std::memcmp(storeFunc1, p.func1, sizeof storeFunc1));
        EXPECT_EQ(storeFunc2.priorityMonitor, p.func2.priorityMonitor);
        EXPECT_EQ(storeFunc2.scanMode, p.func2.scanMode);
        const std::pair<const char*, const char*> texts[] = {
            {storeHeading.modelNo, p.heading.modelNo}, {storeHeading.serialNo, p.heading.serialNo},
            {storeHeading.cust1No, p.heading.cust1No}, {storeHeading.cust2No, p.heading.cust2No},
            {storeHeading.day, p.heading.day},         {storeHeading.month, p.heading.month},
            {storeHeading.year, p.heading.year}};
        for (const auto& [got, planned] : texts) EXPECT_EQ(got, withoutLeadingZeros(planned));
        if (p.centreChoice == 0) {
            EXPECT_EQ(centerVal.rxCenter, 0);
            EXPECT_EQ(centerVal.centerBand, 0);
            return;
        }
        // A centre that came back one raster step low is no longer one of the table's pairs.
        const double before = p.rxCentre.value;
        expectFrequency(p.rxCentre, centerVal.rxCenter, rxRaster(), "receive centre", -1);
        expectFrequency(p.txCentre, centerVal.txCenter, txRaster(), "transmit centre", -1);
        if (centerVal.rxCenter != before) p.centreBand = 0;
        EXPECT_EQ(centerVal.centerBand, p.centreBand);
    }

    void expectModel(ModelPlan& p) const {
        EXPECT_EQ(currentEprom, GetParam().radio);
        EXPECT_EQ(freqStorage[0], row().band);
        EXPECT_EQ(freqStorage[1], row().modifier);
        expectChannels(p);
        expectScanLists(p);
        if (rt85()) {
            EXPECT_EQ(0, std::memcmp(RTdata, p.rt, sizeof RTdata));
            EXPECT_STREQ(storeHeading.modelNo, "");
            EXPECT_EQ(centerVal.rxCenter, 0);
        } else {
            expectZ273Settings(p);
        }
        // The decoded model is the starting point of the next trip.
        for (int j = RT85_SCAN_SLOTS; rt85() && j < SCAN_SLOTS; ++j) p.scanA[j] = SCAN_EMPTY;
        for (char* text : {p.heading.modelNo, p.heading.serialNo, p.heading.cust1No, p.heading.cust2No,
                           p.heading.day, p.heading.month, p.heading.year})
            std::strcpy(text, withoutLeadingZeros(text).c_str());
    }
};

constexpr int MODELS_PER_ROW = 6;

TEST_P(RoundTrip, KeepsTheModelThroughTwoSaves) {
    for (int k = 0; k < MODELS_PER_ROW; ++k) {
        SCOPED_TRACE("model " + std::to_string(k));
        Generator g(1000u * GetParam().radio + 37u * GetParam().row + k);
        DT_InitAllData();
        ModelPlan p = plan(g);
        load(p);
        for (int trip = 1; trip <= 2; ++trip) {
            SCOPED_TRACE("trip " + std::to_string(trip));
            ASSERT_EQ(DT_ConvertFile(), 1);
            ASSERT_EQ(DT_ReadFile(), 1);
            expectModel(p);
        }
    }
}

std::vector<RowCase> everyRow() {
    std::vector<RowCase> rows;
    for (int i = 0; i < 26; ++i) rows.push_back({Z273, i});
    for (int i = 0; i < 14; ++i)
        if (!(RTfreqBand[i].band == 2 && RTfreqBand[i].modifier == 6)) rows.push_back({RT85, i});
    return rows;
}

INSTANTIATE_TEST_SUITE_P(RoundTrip, RoundTrip, ::testing::ValuesIn(everyRow()), nameOf);

class RoundTripLimit : public DataTest {};

// Band 2 with modifier F has no Z-273 row, so its band code reads back as a pair the RT 85 lacks.
TEST_F(RoundTripLimit, Rt85ModifierFImageDoesNotDecode) {
    selectBand(RT85, 2, 6);
    setChannel(0, 150.0, 3, 150.0, 4);
    ASSERT_EQ(DT_ConvertFile(), 1);
    EXPECT_EQ(FileBuffer[0x410], 0x00);
    EXPECT_EQ(DT_ReadFile(), 0);
    EXPECT_EQ(freqStorage[0], 0);
    EXPECT_EQ(freqStorage[1], 1);
}

}  // namespace
