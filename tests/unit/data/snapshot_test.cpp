// Decoding that keeps the shown model when an image cannot be decoded.
#include "support.h"

namespace {

class KeepingModel : public DataTest {
protected:
    // An edited Z-273 model in band 2, modifier 2.
    static void editedModel() {
        selectBand(Z273, 2, 2);
        channelData[7] = ChannelRecord{147.0125, 147.5, 71.9, -23};
        scanArrayA[0] = 7;
        std::strcpy(storeHeading.modelNo, "12");
        storeFunc1[bclo] = 2;
    }
};

TEST_F(KeepingModel, AFailedDecodePutsTheWholeModelBack) {
    editedModel();
    const ChannelRecord channel = channelData[7];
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
    FileBuffer[0x410] = 0x61;  // RT 85 band 1, modifier 3

    EXPECT_EQ(DT_ReadFileKeepingModel(), 1);
    EXPECT_EQ(currentEprom, RT85);
    EXPECT_EQ(freqStorage[0], 1);
    EXPECT_EQ(freqStorage[1], 3);
    EXPECT_EQ(channelData[7].rxFreq, 0.0);
    EXPECT_EQ(scanArrayA[0], SCAN_EMPTY);
}

}  // namespace
