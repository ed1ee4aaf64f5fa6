#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "shell/desklayout.h"

std::ostream& operator<<(std::ostream& out, const Bounds& b) {
    return out << "{" << b.left << ", " << b.top << ", " << b.right << ", " << b.bottom << "}";
}

namespace {

struct SizeCase {
    int columns;
    int rows;
    DeskLayout expected;
};

void expectSame(const DeskLayout& got, const DeskLayout& want, const std::string& size) {
    SCOPED_TRACE(size);
    EXPECT_EQ(got.tooSmall, want.tooSmall);
    EXPECT_EQ(got.statusLine, want.statusLine);
    EXPECT_EQ(got.radioType, want.radioType);
    EXPECT_EQ(got.date, want.date);
    EXPECT_EQ(got.clock, want.clock);
    EXPECT_EQ(got.changeMarker, want.changeMarker);
    EXPECT_EQ(got.fileName, want.fileName);
    EXPECT_EQ(got.scanA, want.scanA);
    EXPECT_EQ(got.scanB, want.scanB);
    EXPECT_EQ(got.options, want.options);
    EXPECT_EQ(got.channelList, want.channelList);
    EXPECT_EQ(got.channels, want.channels);
}

// The least size is the classic screen; on a taller one the scan lists and the channel list share
// the extra rows (the channel list takes the odd one), the overview windows keep their size and
// the gadgets stay at the right-hand ends of the top and bottom rows.
TEST(DeskLayout, WindowsForTerminalSizes) {
    const SizeCase cases[] = {
        {80,
         25,
         {false,
          {0, 24, 80, 25},
          {36, 0, 58, 1},
          {59, 0, 75, 1},
          {75, 0, 80, 1},
          {58, 24, 59, 25},
          {60, 24, 80, 25},
          {0, 0, 16, 11},
          {16, 0, 32, 11},
          {32, 0, 80, 11},
          {0, 11, 60, 23},
          {60, 11, 80, 23}}},
        {132,
         43,
         {false,
          {0, 42, 132, 43},
          {88, 0, 110, 1},
          {111, 0, 127, 1},
          {127, 0, 132, 1},
          {110, 42, 111, 43},
          {112, 42, 132, 43},
          {0, 0, 16, 20},
          {16, 0, 32, 20},
          {32, 0, 80, 11},
          {0, 20, 60, 41},
          {60, 20, 80, 32}}},
        {120,
         40,
         {false,
          {0, 39, 120, 40},
          {76, 0, 98, 1},
          {99, 0, 115, 1},
          {115, 0, 120, 1},
          {98, 39, 99, 40},
          {100, 39, 120, 40},
          {0, 0, 16, 18},
          {16, 0, 32, 18},
          {32, 0, 80, 11},
          {0, 18, 60, 38},
          {60, 18, 80, 30}}},
        {200,
         60,
         {false,
          {0, 59, 200, 60},
          {156, 0, 178, 1},
          {179, 0, 195, 1},
          {195, 0, 200, 1},
          {178, 59, 179, 60},
          {180, 59, 200, 60},
          {0, 0, 16, 28},
          {16, 0, 32, 28},
          {32, 0, 80, 11},
          {0, 28, 60, 58},
          {60, 28, 80, 40}}},
        // Wider only: nothing grows downwards.
        {100,
         25,
         {false,
          {0, 24, 100, 25},
          {56, 0, 78, 1},
          {79, 0, 95, 1},
          {95, 0, 100, 1},
          {78, 24, 79, 25},
          {80, 24, 100, 25},
          {0, 0, 16, 11},
          {16, 0, 32, 11},
          {32, 0, 80, 11},
          {0, 11, 60, 23},
          {60, 11, 80, 23}}},
    };
    for (const SizeCase& c : cases)
        expectSame(deskLayout(c.columns, c.rows), c.expected,
                   std::to_string(c.columns) + " x " + std::to_string(c.rows));
}

// Very tall: each list shows all its entries and no more (64 scan slots, 80 channels).
TEST(DeskLayout, ListsStopGrowingAtTheirLastEntry) {
    const DeskLayout layout = deskLayout(80, 300);
    const int listFrameRows = 3;
    EXPECT_EQ(layout.scanA.height() - listFrameRows, 64);
    EXPECT_EQ(layout.scanB.height() - listFrameRows, 64);
    EXPECT_EQ(layout.channelList.height() - listFrameRows, 80);
    EXPECT_EQ(layout.channelList.top, layout.scanA.bottom);
    EXPECT_EQ(layout.statusLine, (Bounds{0, 299, 80, 300}));
}

// Below the least size the desktop keeps the least size's layout; the notice stands alone.
TEST(DeskLayout, TooSmallBelowEightyByTwentyFive) {
    const struct {
        int columns;
        int rows;
        bool tooSmall;
    } cases[] = {{79, 25, true}, {80, 24, true}, {60, 20, true}, {80, 25, false}, {81, 26, false}};
    const DeskLayout least = deskLayout(80, 25);
    for (const auto& c : cases) {
        const std::string size = std::to_string(c.columns) + " x " + std::to_string(c.rows);
        EXPECT_EQ(terminalTooSmall(c.columns, c.rows), c.tooSmall) << size;
        const DeskLayout layout = deskLayout(c.columns, c.rows);
        EXPECT_EQ(layout.tooSmall, c.tooSmall) << size;
        if (c.tooSmall) {
            DeskLayout expected = least;
            expected.tooSmall = true;
            expectSame(layout, expected, size);
        }
    }
}

TEST(DeskLayout, NoticeIsCentred) {
    const std::vector<NoticeRow> wide = sizeNotice(79, 25);
    ASSERT_EQ(wide.size(), 1u);
    EXPECT_EQ(wide[0].text, "Tarvo needs a terminal of at least 80 x 25 (this one is 79 x 25)");
    EXPECT_EQ(wide[0].column, (79 - 64) / 2);
    EXPECT_EQ(wide[0].row, 12);

    const std::vector<NoticeRow> tight = sizeNotice(80, 24);
    ASSERT_EQ(tight.size(), 1u);
    EXPECT_EQ(tight[0].column, 8);
    EXPECT_EQ(tight[0].row, 11);
}

// Narrower than the line: what is needed above what there is, each row centred, the block in
// the middle.
TEST(DeskLayout, NoticeBreaksOnANarrowTerminal) {
    const std::vector<NoticeRow> notice = sizeNotice(60, 20);
    ASSERT_EQ(notice.size(), 2u);
    EXPECT_EQ(notice[0].text, "Tarvo needs a terminal of at least 80 x 25");
    EXPECT_EQ(notice[1].text, "(this one is 60 x 20)");
    EXPECT_EQ(notice[0].column, 9);
    EXPECT_EQ(notice[1].column, 19);
    EXPECT_EQ(notice[0].row, 9);
    EXPECT_EQ(notice[1].row, 10);
}

}  // namespace
