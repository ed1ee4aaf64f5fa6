/*
 * Tests how three RT85 setting bytes, RTdata[0] to RTdata[2], are split into fields and put back.
 * The ...Of() functions read a byte into a record, the store functions write a record into a byte
 * and return whether anything changed, and the enter functions do that on RTdata and raise
 * DataChanged and updated after a change. Bits that belong to no field matter, since an unchanged
 * entry must leave the byte exactly as it was.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "data/data.h"
#include "rules/rt85bits.h"

namespace {

TEST(Rt85Fields, RecordsAreReadFromTheirBits) {
    EXPECT_EQ(optionsWordOf(0xC5), 0xC5);
    // The low nibble is the time-out and the high nibble the carrier release: 0x78 gives 8 and 7.
    const TxCarrierRecord tx = txCarrierOf(0x78);
    EXPECT_EQ(tx.timeOut, 8);
    EXPECT_EQ(tx.carrierRelease, 7);
    // Bits 0-1 are the hold condition, bits 4-5 the hold timer and bit 6 the interval. 0x62 is
    // 0110 0010, which gives 2, 2 and 1.
    const ScanIntervalRecord scan = scanIntervalOf(0x62);
    EXPECT_EQ(scan.holdTimer, 2);
    EXPECT_EQ(scan.holdCondition, 2);
    EXPECT_EQ(scan.interval, 1);
    // 0x8C sets just the bits outside the fields, so a mask that is too wide would show as a
    // nonzero value.
    const ScanIntervalRecord bitsTwoThreeAndSeven = scanIntervalOf(0x8C);
    EXPECT_EQ(bitsTwoThreeAndSeven.holdTimer, 0);
    EXPECT_EQ(bitsTwoThreeAndSeven.holdCondition, 0);
    EXPECT_EQ(bitsTwoThreeAndSeven.interval, 0);
}

// A byte before a store, the record stored into it, and what the store leaves.
template <typename Record>
struct StoreCase {
    uint8_t before;
    Record rec;
    uint8_t after;
    bool changed;
};

template <typename Record, typename Store>
void expectStore(Store store, const StoreCase<Record>& c) {
    // A copy, because the store changes the byte through its argument and the test parameter is
    // const.
    uint8_t byte = c.before;
    EXPECT_EQ(store(byte, c.rec), c.changed);
    EXPECT_EQ(byte, c.after);
}

using OptionsCase = StoreCase<uint16_t>;
using TxCase = StoreCase<TxCarrierRecord>;
using ScanCase = StoreCase<ScanIntervalRecord>;

class Rt85OptionsStore : public ::testing::TestWithParam<OptionsCase> {};

TEST_P(Rt85OptionsStore, ByteFollowsTheWord) { expectStore(storeOptionsWord, GetParam()); }

// The options word replaces the whole byte and keeps no old bits: 0x01 becomes 0x40, not 0x41.
INSTANTIATE_TEST_SUITE_P(Cases, Rt85OptionsStore,
                         ::testing::Values(OptionsCase{0x00, 0x00, 0x00, false},
                                           OptionsCase{0x80, 0x80, 0x80, false},
                                           OptionsCase{0x80, 0x81, 0x81, true},
                                           OptionsCase{0xFF, 0xBF, 0xBF, true},
                                           OptionsCase{0x01, 0x40, 0x40, true}));

class Rt85TxCarrierStore : public ::testing::TestWithParam<TxCase> {};

TEST_P(Rt85TxCarrierStore, OnlyChangedNibblesAreReplaced) { expectStore(storeTxCarrier, GetParam()); }

// Records are given as time-out, then carrier release. Storing {5, 7} over 0x35 leaves the low
// nibble 5 and replaces the high one, giving 0x75.
INSTANTIATE_TEST_SUITE_P(Cases, Rt85TxCarrierStore,
                         ::testing::Values(TxCase{0x00, {8, 7}, 0x78, true},
                                           TxCase{0x78, {8, 7}, 0x78, false},
                                           TxCase{0x35, {5, 7}, 0x75, true}, TxCase{0x35, {0, 3}, 0x30, true},
                                           TxCase{0xFC, {12, 15}, 0xFC, false}));

class Rt85ScanIntervalStore : public ::testing::TestWithParam<ScanCase> {};

TEST_P(Rt85ScanIntervalStore, OnlyChangedFieldsAreReplaced) { expectStore(storeScanInterval, GetParam()); }

// Records are given as timer, condition, interval: {3, 2, 1} packs to 0x30 + 0x02 + 0x40 = 0x72.
// In 0xC3 the interval is already 1, so bit 7 survives there.
INSTANTIATE_TEST_SUITE_P(Cases, Rt85ScanIntervalStore,
                         ::testing::Values(
                             // condition alone: bits 4..7 stay, bit 7 included
                             ScanCase{0xFF, {3, 1, 1}, 0xFD, true},
                             // timer alone keeps bits 2..3 and bit 7
                             ScanCase{0x8C, {2, 0, 0}, 0xAC, true},
                             // a new interval clears bit 7
                             ScanCase{0x80, {0, 0, 1}, 0x40, true}, ScanCase{0xC0, {0, 0, 0}, 0x00, true},
                             ScanCase{0xC3, {0, 3, 1}, 0xC3, false}, ScanCase{0x00, {3, 2, 1}, 0x72, true}));

class Rt85Entry : public ::testing::Test {
protected:
    // Fresh bytes and lowered flags before each test, as RTdata and both flags are globals that
    // the previous test may have changed.
    void SetUp() override {
        RTdata[0] = 0x85;
        RTdata[1] = 0x12;
        RTdata[2] = 0x41;
        DataChanged = 0;
        updated = 0;
    }
    void expectFlags(uint8_t expected) {
        EXPECT_EQ(DataChanged, expected);
        EXPECT_EQ(updated, expected);
    }
};

TEST_F(Rt85Entry, UnchangedRecordsLeaveDataAndFlags) {
    enterOptionsWord(optionsWordOf(RTdata[0]));
    enterTxCarrier(txCarrierOf(RTdata[1]));
    enterScanInterval(scanIntervalOf(RTdata[2]));
    EXPECT_EQ(RTdata[0], 0x85);
    EXPECT_EQ(RTdata[1], 0x12);
    EXPECT_EQ(RTdata[2], 0x41);
    expectFlags(0);
}

TEST_F(Rt85Entry, OptionsChangeRaisesFlags) {
    enterOptionsWord(0x84);
    EXPECT_EQ(RTdata[0], 0x84);
    expectFlags(1);
}

TEST_F(Rt85Entry, TxCarrierChangeRaisesFlags) {
    enterTxCarrier({8, 7});
    EXPECT_EQ(RTdata[1], 0x78);
    expectFlags(1);
}

TEST_F(Rt85Entry, ScanIntervalChangeRaisesFlagsAndTouchesOnlyItsByte) {
    // 0x41 already reads as {0, 1, 1}, so this entry must not raise the flags. Timer 2 then adds
    // 0x20, which gives 0x61.
    enterScanInterval({0, 1, 1});
    EXPECT_EQ(RTdata[2], 0x41);
    expectFlags(0);
    enterScanInterval({2, 1, 1});
    EXPECT_EQ(RTdata[2], 0x61);
    EXPECT_EQ(RTdata[0], 0x85);
    EXPECT_EQ(RTdata[1], 0x12);
    expectFlags(1);
}

}  // namespace
