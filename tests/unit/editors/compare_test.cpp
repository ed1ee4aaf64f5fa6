// The lines of the Compare window: from the file's values to those on screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/codec.h"
#include "data/data.h"
#include "editors/compare.h"
#include "rules/freshmodel.h"

namespace {

using Lines = std::vector<std::string>;

class CompareLines : public FreshModel {
protected:
    // Channel 12 is set on top of the base set-up and then encoded, so the file and the screen
    // start out equal. If encoding fails, the fatal assertion keeps the test body from running on
    // an unfilled array.
    void SetUp() override {
        FreshModel::SetUp();
        channelData[12] = ChannelRecord{30.5, 30.5, 67.0, 67.0};
        ASSERT_TRUE(DT_EncodeImage(file));
    }

    uint8_t file[kImageSize];
};

// Besides the text, this checks that comparing leaves the file buffer and the channel data as they
// were.
TEST_F(CompareLines, TheImageSaveWouldWriteHasNoDifferences) {
    const uint8_t bufferBefore = FileBuffer[0x100];
    EXPECT_EQ(differencesFromScreen("radio.dat", file, currentEprom), (Lines{"No differences"}));
    EXPECT_EQ(FileBuffer[0x100], bufferBefore);
    EXPECT_EQ(channelData[12].rxFreq, 30.5);
}

TEST_F(CompareLines, AChangeOnScreenGivesItsLineAndTheRawSummary) {
    channelData[12].rxFreq = 30.75;
    const Lines lines = differencesFromScreen("radio.dat", file, currentEprom);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "channel 12: RX 30.50000 -> 30.75000");
    // A search for the prefix at position 0 only: the summary's byte count and address are left
    // open.
    EXPECT_EQ(lines[1].rfind("raw: ", 0), 0u) << lines[1];
    EXPECT_EQ(channelData[12].rxFreq, 30.75);
}

// An RT 85 on band 2 (66-88 MHz) encodes; its band 0 has no row.
class CompareRt85Lines : public FreshModel {
protected:
    void SetUp() override {
        FreshModel::SetUp();
        currentEprom = RT85;
        freqStorage[0] = 2;
        channelData[3] = ChannelRecord{70.0, 70.0, 0, 0};
        ASSERT_TRUE(DT_EncodeImage(file));
    }

    uint8_t file[kImageSize];
};

TEST_F(CompareRt85Lines, AFileThatDoesNotDecodeIsComparedByBytes) {
    // Changed after encoding, so the screen still encodes to the old band code and exactly this
    // byte, at 0x0410, differs. As the file gives no values, the reason and the raw summary are
    // all that can be shown.
    file[codec::kBandCode] = 0x12;
    EXPECT_EQ(differencesFromScreen("odd.dat", file, currentEprom),
              (Lines{"odd.dat: band: band code 0x12 names no RT 85 band row; the image cannot be opened; "
                     "comparing bytes only",
                     "raw: 1 byte differs, first 0x0410"}));
}

TEST_F(CompareRt85Lines, DataOnScreenWithoutABandRowIsComparedByValues) {
    // The file still decodes as band 2, so values can be compared, but the screen yields no image
    // and the raw line is missing.
    freqStorage[0] = 0;
    EXPECT_EQ(
        differencesFromScreen("radio.dat", file, currentEprom),
        (Lines{"data on screen: no band row to encode it with; comparing values only", "band: 2 -> 0"}));
}

}  // namespace
