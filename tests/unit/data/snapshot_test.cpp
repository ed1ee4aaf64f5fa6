// Decoding that keeps the shown model when an image cannot be decoded.
#include "support.h"

namespace {

class KeepingModel : public DataTest {
protected:
    // An edited Z-273 model in band 2, modifier 2.
    static void editedModel() {
        selectBand(Z273, 2, 2);
        // Aggregate order is receive frequency, transmit frequency, receive aux, transmit aux, so
        // -23 lands in txAux.
        channelData[7] = ChannelRecord{147.0125, 147.5, 71.9, -23};
        scanArrayA[0] = 7;
        std::strcpy(storeHeading.modelNo, "12");
        storeFunc1[bclo] = 2;
    }
};

TEST_F(KeepingModel, AFailedDecodePutsTheWholeModelBack) {
    editedModel();
    const ChannelRecord channel = channelData[7];
    // Set after editedModel(), whose selectBand() call would put the type back to Z273.
    currentEprom = RT85;  // a blank image has no RT 85 band row
    freqStorage[0] = 2;
    std::memset(FileBuffer, 0xFF, sizeof FileBuffer);

    EXPECT_EQ(DT_ReadFileKeepingModel(), 0);
    EXPECT_EQ(currentEprom, RT85);
    EXPECT_EQ(freqStorage[0], 2);
    EXPECT_EQ(freqStorage[1], 2);
    EXPECT_EQ(channelData[7].rxFreq, channel.rxFreq);
    EXPECT_EQ(channelData[7].txAux, channel.txAux);
    EXPECT_EQ(scanArrayA[0], 7);
    EXPECT_STREQ(storeHeading.modelNo, "12");
    EXPECT_EQ(storeFunc1[bclo], 2);
}

TEST_F(KeepingModel, ASuccessfulDecodeReplacesTheModelAsReadingDoes) {
    editedModel();
    std::memset(FileBuffer, 0xFF, sizeof FileBuffer);
    // The type on screen is still Z273 here, so the RT85 expected below can only come from this
    // byte of the image.
    FileBuffer[0x410] = 0x61;  // RT 85 band 1, modifier 3

    EXPECT_EQ(DT_ReadFileKeepingModel(), 1);
    EXPECT_EQ(currentEprom, RT85);
    EXPECT_EQ(freqStorage[0], 1);
    EXPECT_EQ(freqStorage[1], 3);
    // The image is 0xFF everywhere else, which decodes to an unused channel and an empty scan
    // slot; none of the edited values may survive.
    EXPECT_EQ(channelData[7].rxFreq, 0.0);
    EXPECT_EQ(scanArrayA[0], SCAN_EMPTY);
}

TEST_F(KeepingModel, TrialDecodeTouchesNeitherTheModelNorTheBuffer) {
    uint8_t rt85[kImageSize];
    std::memset(rt85, 0xFF, sizeof rt85);
    rt85[0x410] = 0x61;  // RT 85 band 1, modifier 3
    uint8_t blank[kImageSize];
    std::memset(blank, 0xFF, sizeof blank);
    const struct {
        const char* what;
        uint8_t type;
        const uint8_t* image;
        uint8_t decodes;
    } cases[] = {
        {"decodable", Z273, rt85, 1},
        {"no band row", RT85, blank, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the edited model again, and its type follows afterwards because
        // editedModel() selects Z273.
        editedModel();
        currentEprom = c.type;
        // A pattern in which neighbouring bytes differ (0, 7, 14, ...) shows stray writes that a
        // buffer full of 0xFF would hide.
        for (unsigned i = 0; i < kImageSize; ++i) FileBuffer[i] = uint8_t(i * 7);
        EXPECT_EQ(DT_ImageDecodes(c.image), c.decodes);
        EXPECT_EQ(currentEprom, c.type);
        EXPECT_EQ(freqStorage[0], 2);
        EXPECT_EQ(channelData[7].rxFreq, 147.0125);
        EXPECT_EQ(scanArrayA[0], 7);
        // ASSERT ends the test at the first changed byte instead of reporting up to kImageSize
        // failures.
        for (unsigned i = 0; i < kImageSize; ++i) ASSERT_EQ(FileBuffer[i], uint8_t(i * 7)) << i;
    }
}

}  // namespace
