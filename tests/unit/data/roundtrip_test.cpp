// Open then Save of a valid image without edits gives the same bytes: random valid models on every
// band row of both radio types are encoded, decoded and encoded again.
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "data/support.h"

namespace {

class Generator {
public:
    explicit Generator(unsigned seed) : random_(seed) {}

    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    // A point of the raster that encoding uses which the channel check accepts, or 0 when the
    // row seems to have none.
    double frequency(const BandEntry& row, double ifMHz, uint8_t direction) {
        const RasterSpan span = rasterSpan(row, ifMHz);
        for (int attempt = 0; attempt < 1000; ++attempt) {
            const double value =
                span.frequency(std::uniform_int_distribution<long long>(span.first, span.last)(random_));
            if (DT_CheckChannelFreq(value, direction)) return value;
        }
        return 0;
    }

    double z273Aux() {
        switch (below(3)) {
        case 0: return ctcssFreq[below(39)].freq;
        case 1: return (below(2) ? -1 : 1) * cdcssCodes[1 + below(83)].code;  // code 0 has no polarity pair
        default: return 0;
        }
    }

    // Hex digits without a leading zero, which the image cannot keep.
    template <size_t N>
    void hexText(char (&field)[N], int minLength) {
        const int length = minLength + below(static_cast<int>(N) - minLength);
        for (int k = 0; k < length; ++k) field[k] = "123456789ABCDEF0"[below(k == 0 ? 15 : 16)];
        field[length] = '\0';
    }

    void numberText(char (&field)[3], int first, int count) {
        std::snprintf(field, sizeof field, "%u", static_cast<unsigned>(first + below(count)) % 100u);
    }

private:
    std::mt19937 random_;
};

struct RowCase {
    uint8_t radio;
    int row;
};

const BandEntry& rowOf(const RowCase& c) {
    return c.radio == RT85 ? RTfreqBand[c.row] : frequencyBand[c.row];
}

std::string nameOf(const ::testing::TestParamInfo<RowCase>& info) {
    const BandEntry& row = rowOf(info.param);
    return std::string(info.param.radio == RT85 ? "RT85" : "Z273") + "_band" + std::to_string(row.band) +
           "_mod" + std::to_string(row.modifier);
}

// The model as the globals hold it.
struct Model {
    ChannelRecord channels[kNumChannels];
    uint8_t scanA[kScanSlots], scanB[kScanSlots];
    uint8_t func1[6];
    Func2Record func2;
    HeadingRecord heading;
    uint8_t rt[3];
    CenterRecord centre;

    static Model current() {
        Model m;
        std::memcpy(m.channels, channelData, sizeof channelData);
        std::memcpy(m.scanA, scanArrayA, sizeof scanArrayA);
        std::memcpy(m.scanB, scanArrayB, sizeof scanArrayB);
        std::memcpy(m.func1, storeFunc1, sizeof storeFunc1);
        m.func2 = storeFunc2;
        m.heading = storeHeading;
        std::memcpy(m.rt, RTdata, sizeof RTdata);
        m.centre = centerVal;
        return m;
    }
};

// Decoding forms N × ref + IF in binary, which can differ from the typed value in its last bit.
constexpr double kSameFrequency = 1e-9;

class RoundTrip : public DataTest, public ::testing::WithParamInterface<RowCase> {
protected:
    const BandEntry& row() const { return rowOf(GetParam()); }
    bool rt85() const { return GetParam().radio == RT85; }

    void loadRandomModel(Generator& g) const {
        DT_InitAllData();
        selectBand(GetParam().radio, row().band, row().modifier);
        std::vector<uint8_t> programmed;
        for (int i = 0; i < kNumChannels; ++i) {
            if (g.below(4) == 0) continue;
            ChannelRecord& c = channelData[i];
            c.rxFreq = g.frequency(row(), row().rxIF, kDirReceive);
            ASSERT_NE(c.rxFreq, 0) << "no receive frequency passes the check";
            c.rxAux = rt85() ? g.below(32) : g.z273Aux();
            programmed.push_back(static_cast<uint8_t>(i));
            if (g.below(4) == 0) continue;
            c.txFreq = g.frequency(row(), row().txIF, kDirTransmit);
            ASSERT_NE(c.txFreq, 0) << "no transmit frequency passes the check";
            c.txAux = rt85() ? g.below(32) : g.z273Aux();
        }
        const auto slot = [&] {
            return programmed.empty() || g.below(5) == 0
                       ? SCAN_EMPTY
                       : programmed[g.below(static_cast<int>(programmed.size()))];
        };
        for (int j = 0; j < (rt85() ? kRt85ScanSlots : kScanSlots); ++j) scanArrayA[j] = slot();
        if (rt85()) {
            // 0xFF is the erased byte, which reads back as 0.
            for (uint8_t& b : RTdata) b = static_cast<uint8_t>(g.below(255));
            return;
        }
        for (uint8_t& s : scanArrayB) s = slot();
        const int sizes[6] = {8, 5, 4, 4, 4, 3};
        for (int k = 0; k < 6; ++k) storeFunc1[k] = static_cast<uint8_t>(g.below(sizes[k]));
        storeFunc2 = Func2Record{static_cast<uint8_t>(g.below(5)), static_cast<uint16_t>(g.below(12))};
        // Without a model number the heading is not read back at all.
        g.hexText(storeHeading.modelNo, 1);
        g.hexText(storeHeading.serialNo, 0);
        g.hexText(storeHeading.cust1No, 0);
        g.hexText(storeHeading.cust2No, 0);
        g.numberText(storeHeading.day, 1, 31);
        g.numberText(storeHeading.month, 1, 12);
        g.numberText(storeHeading.year, 0, 100);
        if (row().band == 2 && row().modifier != 0) DT_SetCenterValues(g.below(3));
    }

    static void expectSameModel(const Model& got, const Model& want) {
        for (int i = 0; i < kNumChannels; ++i) {
            const ChannelRecord &a = got.channels[i], &b = want.channels[i];
            EXPECT_NEAR(a.rxFreq, b.rxFreq, kSameFrequency) << "channel " << i;
            EXPECT_NEAR(a.txFreq, b.txFreq, kSameFrequency) << "channel " << i;
            EXPECT_EQ(a.rxAux, b.rxAux) << "channel " << i;
            EXPECT_EQ(a.txAux, b.txAux) << "channel " << i;
        }
        EXPECT_EQ(0, std::memcmp(got.scanA, want.scanA, sizeof got.scanA));
        EXPECT_EQ(0, std::memcmp(got.scanB, want.scanB, sizeof got.scanB));
        EXPECT_EQ(0, std::memcmp(got.func1, want.func1, sizeof got.func1));
        EXPECT_EQ(got.func2.priorityMonitor, want.func2.priorityMonitor);
        EXPECT_EQ(got.func2.scanMode, want.func2.scanMode);
        const std::pair<const char*, const char*> texts[] = {
            {got.heading.modelNo, want.heading.modelNo}, {got.heading.serialNo, want.heading.serialNo},
            {got.heading.cust1No, want.heading.cust1No}, {got.heading.cust2No, want.heading.cust2No},
            {got.heading.day, want.heading.day},         {got.heading.month, want.heading.month},
            {got.heading.year, want.heading.year}};
        for (const auto& [a, b] : texts) EXPECT_STREQ(a, b);
        EXPECT_EQ(0, std::memcmp(got.rt, want.rt, sizeof got.rt));
        EXPECT_NEAR(got.centre.rxCenter, want.centre.rxCenter, kSameFrequency);
        EXPECT_NEAR(got.centre.txCenter, want.centre.txCenter, kSameFrequency);
        EXPECT_EQ(got.centre.centerBand, want.centre.centerBand);
    }

    static int firstDifference(const uint8_t* a, const uint8_t* b) {
        for (int i = 0; i < kImageSize; ++i)
            if (a[i] != b[i]) return i;
        return -1;
    }
};

constexpr int kModelsPerRow = 25;

TEST_P(RoundTrip, OpenThenSaveGivesTheSameBytes) {
    for (int k = 0; k < kModelsPerRow; ++k) {
        SCOPED_TRACE("model " + std::to_string(k));
        Generator g(1000u * GetParam().radio + 37u * GetParam().row + 7919u * k);
        loadRandomModel(g);
        if (HasFatalFailure()) return;
        const Model first = Model::current();
        uint8_t saved[kImageSize], resaved[kImageSize];
        ASSERT_EQ(DT_EncodeImage(saved), 1);
        std::memcpy(FileBuffer, saved, kImageSize);
        ASSERT_EQ(DT_ReadFile(), 1);
        EXPECT_EQ(currentEprom, GetParam().radio);
        EXPECT_EQ(freqStorage[0], row().band);
        EXPECT_EQ(freqStorage[1], row().modifier);
        expectSameModel(Model::current(), first);
        ASSERT_EQ(DT_EncodeImage(resaved), 1);
        const int offset = firstDifference(saved, resaved);
        EXPECT_EQ(offset, -1) << std::hex << "byte 0x" << offset << ": 0x" << +saved[offset] << " then 0x"
                              << +resaved[offset];
    }
}

std::vector<RowCase> everyRow() {
    std::vector<RowCase> rows;
    for (int i = 0; i < 26; ++i) rows.push_back({Z273, i});
    // RT 85 band 2 modifier F is left out: its band code byte has no row (see below), so its image
    // cannot be reopened at all.
    for (int i = 0; i < 14; ++i)
        if (!(RTfreqBand[i].band == 2 && RTfreqBand[i].modifier == 6)) rows.push_back({RT85, i});
    return rows;
}

INSTANTIATE_TEST_SUITE_P(RoundTrip, RoundTrip, ::testing::ValuesIn(everyRow()), nameOf);

class RoundTripLimit : public DataTest {};

// Zero fields once read back empty: the year 2000 saved as 0xFF, a model number 0 lost the marker
// and with it the whole heading.
TEST_F(RoundTripLimit, ZeroHeadingFieldsKeepTheirBytes) {
    for (char* field : {storeHeading.modelNo, storeHeading.serialNo, storeHeading.cust1No, storeHeading.year})
        std::strcpy(field, "0");
    uint8_t saved[kImageSize];
    ASSERT_EQ(DT_EncodeImage(saved), 1);
    std::memcpy(FileBuffer, saved, kImageSize);
    ASSERT_EQ(DT_ReadFile(), 1);
    for (const char* field :
         {storeHeading.modelNo, storeHeading.serialNo, storeHeading.cust1No, storeHeading.year})
        EXPECT_STREQ(field, "0");
    ASSERT_EQ(DT_ConvertFile(), 1);
    EXPECT_EQ(0, std::memcmp(FileBuffer, saved, kImageSize));
    EXPECT_EQ(FileBuffer[0x5FF], 0x07);
}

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
