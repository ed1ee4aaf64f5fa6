/*
 * Checks how two states of the radio model, and two raw images, are turned into lines of text. The
 * parameterised part captures the global model, runs a stored function that changes one field,
 * captures the model again and expects one exact line. The later tests compare byte buffers
 * directly and then decode a whole image. Because the model lives in globals, the fixture sets
 * known starting values before a case runs, and the first capture has to precede the change.
 */
#include <functional>
#include <string>
#include <vector>

#include "data/diff.h"
#include "rules/support.h"

namespace {

struct DiffCase {
    // Becomes the suffix of the test name, so it has to be unique in the suite and made of
    // letters, digits or underscores.
    const char* name;
    std::function<void()> change;
    std::string line;
};

class ModelDiff : public CoreTest, public ::testing::WithParamInterface<DiffCase> {
protected:
    void SetUp() override {
        // The base set-up goes first so that nothing it prepares can overwrite the values below,
        // which the expected lines quote as their old side.
        CoreTest::SetUp();
        setChannel(12, 146.52, 67.0, 146.52, -23);
        // Index 4 is reported as slot 5: the text counts scan slots from one, while channels keep
        // their zero-based number.
        scanArrayA[4] = 12;
        std::snprintf(storeHeading.serialNo, sizeof storeHeading.serialNo, "1234");
        DT_SetHeadingDate(2024, 11, 5);
    }
};

TEST_P(ModelDiff, OneChangedFieldGivesItsLine) {
    const DecodedModel before = DT_ModelOf();
    GetParam().change();
    // Comparing with a one-element vector also fails when the change yields a second line or none
    // at all.
    EXPECT_EQ(DT_ModelDifferences(before, DT_ModelOf()), std::vector<std::string>{GetParam().line});
}

// Frequencies print with four decimals and 0 prints as none, so clearing txFreq gives 146.5200 ->
// none, while an aux value of 67.0 prints as 67. Option codes appear as their texts, and the year
// 2025 as 25. The RT 85 bytes are compared even while the type is still Z 273.
INSTANTIATE_TEST_SUITE_P(
    Fields, ModelDiff,
    ::testing::Values(
        DiffCase{"Rx", [] { channelData[12].rxFreq = 146.54; }, "channel 12: RX 146.5200 -> 146.5400"},
        DiffCase{"Tx", [] { channelData[12].txFreq = 0; }, "channel 12: TX 146.5200 -> none"},
        DiffCase{"RxAux", [] { channelData[12].rxAux = 71.9; }, "channel 12: RX aux 67 -> 71.9"},
        DiffCase{"TxAux", [] { channelData[12].txAux = 23; }, "channel 12: TX aux -23 -> 23"},
        DiffCase{"NewChannel", [] { channelData[0].rxFreq = 150.0; }, "channel 0: RX none -> 150.0000"},
        DiffCase{"ScanEmptied", [] { scanArrayA[4] = SCAN_EMPTY; }, "scan A slot 5: 12 -> empty"},
        DiffCase{"ScanB", [] { scanArrayB[0] = 12; }, "scan B slot 1: empty -> 12"},
        DiffCase{"Serial", [] { std::snprintf(storeHeading.serialNo, 9, "1240"); },
                 "heading serial: 1234 -> 1240"},
        DiffCase{"Model", [] { std::snprintf(storeHeading.modelNo, 5, "120"); },
                 "heading model: empty -> 120"},
        DiffCase{"Customer1", [] { std::snprintf(storeHeading.cust1No, 4, "12"); },
                 "heading customer 1: empty -> 12"},
        DiffCase{"Customer2", [] { std::snprintf(storeHeading.cust2No, 8, "4711"); },
                 "heading customer 2: empty -> 4711"},
        DiffCase{"Day", [] { DT_SetHeadingDate(2024, 11, 6); }, "heading day: 5 -> 6"},
        DiffCase{"Month", [] { DT_SetHeadingDate(2024, 12, 5); }, "heading month: 11 -> 12"},
        DiffCase{"Year", [] { DT_SetHeadingDate(2025, 11, 5); }, "heading year: 24 -> 25"},
        DiffCase{"Band", [] { freqStorage[0] = 3; }, "band: 2 -> 3"},
        DiffCase{"Modifier", [] { freqStorage[1] = 1; }, "modifier: 0 -> 1"},
        DiffCase{"Type", [] { currentEprom = RT85; }, "type: Z 273 -> RT 85"},
        DiffCase{"Option", [] { storeFunc1[bclo] = 2; }, "option BCLO: No Function -> With Alert"},
        DiffCase{"TxTot", [] { storeFunc1[txTimeOut] = 2; }, "option TX TOT: No Function -> 60 Seconds"},
        DiffCase{"IntA", [] { storeFunc1[intA] = 4; }, "option INT A: 25 m/secs -> 12.5 m/secs"},
        DiffCase{"IntB", [] { storeFunc1[intB] = 0; }, "option INT B: 300 m/secs -> 100 m/secs"},
        DiffCase{"ScanHoldRx", [] { storeFunc1[scanHoldRx] = 3; },
                 "option SCAN HOLD TIME RX: 2.5 Seconds -> Infinite"},
        DiffCase{"ScanHoldTx", [] { storeFunc1[scanHoldTx] = 0; },
                 "option SCAN HOLD TIME TX: 5.0 Seconds -> 0.3 Seconds"},
        DiffCase{"PriMon", [] { storeFunc2.priorityMonitor = 2; },
                 "option PRI MON: No Function -> 8 chans/1 sec"},
        DiffCase{"ScanMode", [] { storeFunc2.scanMode = 3; },
                 "option SCAN MODE: NORM Noise Sq/Busy -> NORM CTCSS/Open"},
        DiffCase{"CentreBand", [] { centerVal.centerBand = 1; }, "centre band: 0 -> 1"},
        DiffCase{"CentreRx", [] { centerVal.rxCenter = 151.5; }, "centre RX: none -> 151.5000"},
        DiffCase{"CentreTx", [] { centerVal.txCenter = 156.025; }, "centre TX: none -> 156.0250"},
        DiffCase{"Rt85Options", [] { RTdata[0] = 0x81; }, "RT 85 options: 0x00 -> 0x81"},
        DiffCase{"Rt85Byte", [] { RTdata[1] = 0x78; }, "RT 85 TX carrier: 0x00 -> 0x78"},
        DiffCase{"Rt85ScanInterval", [] { RTdata[2] = 0x0A; }, "RT 85 scan interval: 0x00 -> 0x0A"}),
    [](const ::testing::TestParamInfo<DiffCase>& info) { return std::string(info.param.name); });

TEST(RawDiff, CountsBytesAndNamesTheFirst) {
    std::vector<uint8_t> a(kImageSize, 0xFF), b = a;
    EXPECT_EQ(DT_RawSummary(DT_RawDifferences(a.data(), b.data())), "");
    b[0x40] = 0x12;
    EXPECT_EQ(DT_RawSummary(DT_RawDifferences(a.data(), b.data())), "raw: 1 byte differs, first 0x0040");
    b[0x7FF] = 0x00;
    // Differences are listed by rising address, so raw[0] is 0x40 and raw[1] is 0x7FF.
    const std::vector<RawDifference> raw = DT_RawDifferences(a.data(), b.data());
    EXPECT_EQ(DT_RawSummary(raw), "raw: 2 bytes differ, first 0x0040");
    EXPECT_EQ(DT_RawLine(raw[1], nullptr, Z273), "0x07FF: FF -> 00");
    const FieldNamer namer = [](int address, uint8_t) {
        return address == 0x40 ? std::string("scan A slot 17") : "";
    };
    EXPECT_EQ(DT_RawLine(raw[0], namer, Z273), "0x0040: FF -> 12  scan A slot 17");
    // An empty name from the namer gives the same line as a null namer, without trailing spaces.
    EXPECT_EQ(DT_RawLine(raw[1], namer, Z273), "0x07FF: FF -> 00");
}

TEST(DecodeImage, LeavesTheModelAndBufferAsTheyWere) {
    DT_InitAllData();
    channelData[3].rxFreq = 150.0;
    std::vector<uint8_t> image(kImageSize, 0xFF);
    image[0x410] = 0x61;  // an RT 85 band code
    // A marker byte: a decode that left its image in the shared buffer would replace it with 0xFF.
    FileBuffer[5] = 0x55;
    const ModelSnapshot model = DT_CaptureModel();
    // Z273 is passed in, yet the result is RT85, so for this image the band code outweighs the
    // type given by the caller.
    const DecodedModel decoded = DT_DecodeImage(image.data(), Z273);
    EXPECT_EQ(decoded.decoded, 1);
    EXPECT_EQ(decoded.model.radioType, RT85);
    EXPECT_TRUE(DT_SameModel(DT_CaptureModel(), model));
    EXPECT_EQ(FileBuffer[5], 0x55);
    EXPECT_EQ(DT_DecodeImage(image.data(), RT85).decoded, 1);
    image[0x410] = 0x00;  // band 0 modifier 1: no RT 85 row
    EXPECT_EQ(DT_DecodeImage(image.data(), RT85).decoded, 0);
}

}  // namespace
