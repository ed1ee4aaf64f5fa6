/*
 * Compares the complete list of problem texts that modelProblems() builds from the global channel
 * table, scan lists and band setting, so wording and order both count. A test first picks the
 * radio with useBand(type, band, modifier) where it needs one, then fills channels with
 * setChannel(channel, RX, RX aux, TX, TX aux) and writes scan slots directly. undecodableProblem()
 * works from a band code and a radio type alone, for images that never become a model.
 */
#include <string>
#include <vector>

#include "rules/imagecheck.h"
#include "rules/support.h"

namespace {

using ImageCheck = CoreTest;

TEST_F(ImageCheck, ChannelFaultsNameTheChannelAndTheRule) {
    // The channels are set in the order 12, 7, 8 but reported as 7, 8, 12: the list follows
    // channel numbers. 146.523 falls between two 5 kHz steps, so both neighbours are offered,
    // while 180.0 lies beyond the band and gets the nearest limit.
    setChannel(12, 146.523, 0, 146.52, 0);
    setChannel(7, 146.52, 0, 146.52, 67.05);
    setChannel(8, 180.0, 0, 146.52, 0);
    EXPECT_EQ(modelProblems(), (std::vector<std::string>{
                                   "channel 7: TX aux 67.05 is no CTCSS tone or CDCSS code",
                                   "channel 8: RX 180.0000 is outside 136-174 MHz: nearest 174.0000",
                                   "channel 12: RX 146.5230 is not on the 5 kHz steps of 136-174 "
                                   "MHz: nearest 146.5200 or 146.5250",
                               }));
}

// The transmit divider of band 2, modifier D counts from 20.48 MHz in 6.25 kHz steps, so the
// values both rasters hold lie 12.5 kHz apart from 136.005 MHz; 150.0000 is a receive value only.
TEST_F(ImageCheck, Rt85FrequenciesAreCheckedOnBothRastersAndItsOwnBand) {
    useBand(RT85, 2, 4);
    setChannel(0, 150.0, 0, 150.0, 0);
    // TX 150.0050 is 1120 steps of 12.5 kHz above 136.0050 and passes, so channel 1 is reported
    // for its receive side alone.
    setChannel(1, 150.0025, 0, 150.005, 0);
    EXPECT_EQ(modelProblems(), (std::vector<std::string>{
                                   "channel 0: TX 150.0000 is not on the 12.5 kHz steps of 136-174 MHz from "
                                   "136.0050: nearest 149.9925 or 150.0050",
                                   "channel 1: RX 150.0025 is not on the 12.5 kHz steps of 136-174 MHz: "
                                   "nearest 150.0000 or 150.0125",
                               }));
    // Every channel outside the RT 85's band 1 row, though inside the Z-273 limits of band 1.
    useBand(RT85, 1, 0);
    setChannel(3, 62.0, 0, 70.0, 0);
    setChannel(4, 70.0, 0, 89.0, 0);
    // A TX of 0 is not reported as out of range.
    setChannel(5, 61.0, 0, 0, 0);
    EXPECT_EQ(modelProblems(), (std::vector<std::string>{
                                   "channel 3: RX 62.00000 is outside 66-88 MHz: nearest 66.00000",
                                   "channel 4: TX 89.00000 is outside 66-88 MHz: nearest 88.00000",
                                   "channel 5: RX 61.00000 is outside 66-88 MHz: nearest 66.00000",
                               }));
}

TEST_F(ImageCheck, ScanListFaultsNameTheSlot) {
    setChannel(1, 146.52, 0, 146.52, 0);
    // Indexes count from 0 and the messages from 1, so index 4 is slot 5. Slot 5 earns two
    // messages, one for its channel and one for the gap before it; slot 6 follows a used slot and
    // earns none.
    scanArrayA[0] = 1;
    scanArrayA[4] = 40;
    scanArrayA[5] = 1;
    scanArrayB[0] = 80;
    EXPECT_EQ(modelProblems(), (std::vector<std::string>{
                                   "scan A slot 5: channel 40 is not programmed",
                                   "scan A slot 5: channel 40 after an empty slot",
                                   "scan B slot 1: channel 80 does not exist",
                               }));
}

TEST_F(ImageCheck, Rt85FaultsFollowItsOwnRules) {
    useBand(RT85, 2, 1);
    // Tone numbers end at 31, so the TX aux passes and the RX aux is one too high.
    setChannel(0, 150.0, 32, 150.0, 31);
    scanArrayA[0] = 0;
    scanArrayA[31] = 0;
    EXPECT_EQ(modelProblems(), (std::vector<std::string>{
                                   "channel 0: RX aux 32 is no RT 85 tone number 0-31",
                                   "scan A slot 32: channel 0 in a slot the RT 85 cannot edit",
                               }));
    useBand(RT85, 0, 0);
    EXPECT_EQ(modelProblems(), std::vector<std::string>{"band: 0 is not offered by the band dialog"});
}

TEST_F(ImageCheck, AnRt85OnBand2ModifierFCannotBeReopened) {
    EXPECT_EQ(undecodableProblem(0x00, RT85),
              "band: band code 0x00 names no RT 85 band row; the image cannot be opened (an RT 85 on band 2, "
              "modifier F is saved with band code 0x00 and cannot be reopened)");
    EXPECT_EQ(undecodableProblem(0x12, RT85),
              "band: band code 0x12 names no RT 85 band row; the image cannot be opened");
}

TEST_F(ImageCheck, AnAcceptedModelHasNoProblems) {
    // A negative aux value such as -23 is accepted as a CDCSS code.
    setChannel(0, 146.52, 67.0, 147.12, -23);
    scanArrayA[0] = 0;
    EXPECT_TRUE(modelProblems().empty());
}

}  // namespace
