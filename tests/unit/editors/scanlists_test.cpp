/*
 * Checks that SetUpScanA and SetUpScanB each fill their own global row table from their own entry
 * array, and that rebuilding scanA after an entry is emptied leaves scanB as it was.
 */
#include <gtest/gtest.h>

#include "editors/scrollv2.h"
#include "editors/scrollvi.h"

namespace {

TEST(ScanLists, EachListBuildsItsRowsFromItsOwnEntries) {
    DT_InitAllData();
    scanArrayA[0] = 5;
    scanArrayA[63] = 79;
    scanArrayB[0] = 12;
    SetUpScanA();
    SetUpScanB();
    EXPECT_STREQ(scanA[0], "1        5");
    EXPECT_STREQ(scanA[1], "2         ");
    EXPECT_STREQ(scanA[63], "64       79");
    EXPECT_STREQ(scanB[0], "1        12");
    EXPECT_STREQ(scanB[63], "64        ");

    scanArrayA[0] = SCAN_EMPTY;
    SetUpScanA();
    EXPECT_STREQ(scanA[0], "1         ");
    EXPECT_STREQ(scanB[0], "1        12");
}

}  // namespace
