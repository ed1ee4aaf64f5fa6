/*
 * Tests the step between the function-code editors and the stored codes, in both directions:
 * stored values are read into an index record, and an entered record is written back. Two flags
 * are followed throughout, DataChanged for a real difference and updated for an accepted entry,
 * and both start at 0 in the fixture.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "data/data.h"
#include "rules/freshmodel.h"
#include "rules/funcrules.h"

namespace {

using FunctionCodes = FreshModel;

TEST_F(FunctionCodes, RecordFollowsTheStoredIndicesLockoutLast) {
    const uint8_t store[6] = {7, 4, 3, 2, 1, 2};
    const Func1Indices rec = func1IndicesOf(store);
    EXPECT_EQ(rec.txTimeOut, 7);
    EXPECT_EQ(rec.intA, 4);
    EXPECT_EQ(rec.intB, 3);
    EXPECT_EQ(rec.scanHoldRx, 2);
    EXPECT_EQ(rec.scanHoldTx, 1);
    EXPECT_EQ(rec.bclo, 2);
}

TEST_F(FunctionCodes, UnchangedChoicesOnlyMarkTheOverviewStale) {
    // Entering what was just read back is the no-change case: DataChanged stays 0, though updated
    // is still set.
    enterFunc1(func1IndicesOf(storeFunc1));
    enterFunc2(func2IndicesOf());
    EXPECT_EQ(DataChanged, 0);
    EXPECT_EQ(updated, 1);
}

struct Func1Case {
    // The whole record is entered at once, so a case repeats the defaults in the groups it leaves
    // alone. {0, 0, 3, 1, 2, 0} differs from them in interval B, 2 to 3, and that one difference
    // must set DataChanged.
    Func1Indices entered;
    Func1Element element;
    uint8_t stored;
};

class FunctionCodes1Entry : public FunctionCodes, public ::testing::WithParamInterface<Func1Case> {};

TEST_P(FunctionCodes1Entry, OneChangedGroupIsStoredAndMarksTheData) {
    enterFunc1(GetParam().entered);
    EXPECT_EQ(storeFunc1[GetParam().element], GetParam().stored);
    EXPECT_EQ(DataChanged, 1);
    EXPECT_EQ(updated, 1);
    const Func1Indices after = func1IndicesOf(storeFunc1);
    EXPECT_EQ(after.txTimeOut, GetParam().entered.txTimeOut);
    EXPECT_EQ(after.bclo, GetParam().entered.bclo);
}

// Defaults: time-out 0, interval A 0, interval B 2, hold squelch 1, hold PTT 2, lockout 0.
INSTANTIATE_TEST_SUITE_P(Groups, FunctionCodes1Entry,
                         ::testing::Values(Func1Case{{7, 0, 2, 1, 2, 0}, txTimeOut, 7},
                                           Func1Case{{0, 4, 2, 1, 2, 0}, intA, 4},  // "12.5 milliseconds"
                                           Func1Case{{0, 0, 3, 1, 2, 0}, intB, 3},
                                           Func1Case{{0, 0, 2, 3, 2, 0}, scanHoldRx, 3},
                                           Func1Case{{0, 0, 2, 1, 0, 0}, scanHoldTx, 0},
                                           Func1Case{{0, 0, 2, 1, 2, 2}, bclo, 2}));

TEST_F(FunctionCodes, PartTwoStoresPriorityAsByteAndScanModeAsWord) {
    enterFunc2({4, 11});
    EXPECT_EQ(storeFunc2.priorityMonitor, 4);
    EXPECT_EQ(storeFunc2.scanMode, 11);
    EXPECT_EQ(DataChanged, 1);
}

TEST_F(FunctionCodes, PartTwoChangeOfScanModeAloneMarksTheData) {
    // Priority keeps its starting value 0, so DataChanged can come from the scan mode alone.
    enterFunc2({0, 5});
    EXPECT_EQ(storeFunc2.priorityMonitor, 0);
    EXPECT_EQ(storeFunc2.scanMode, 5);
    EXPECT_EQ(DataChanged, 1);
}

}  // namespace
