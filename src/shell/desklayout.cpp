#include "shell/desklayout.h"

#include <algorithm>

#include "data/data.h"
#include "shell/screentext.h"

namespace {

// The window rows at the least size: the scan lists above, the channel list below.
constexpr int kTopBandRows = 11;
constexpr int kBottomBandRows = 12;
// A list window's frame and header take three of its rows.
constexpr int kListFrameRows = 3;

constexpr int kScanListColumns = 16;
constexpr int kChannelListColumns = 60;

// Rows the list windows gain on a taller terminal: half to the scan lists, the rest (and the odd
// row) to the channel list; a list never grows past its last entry.
struct Growth {
    int scanRows;
    int channelRows;
};

Growth growthFor(int desktopRows) {
    const int extra = desktopRows - (kTopBandRows + kBottomBandRows);
    const int scanMost = kScanSlots - (kTopBandRows - kListFrameRows);
    const int channelMost = kNumChannels - (kBottomBandRows - kListFrameRows);
    const int scanRows = std::min(extra / 2, scanMost);
    return {scanRows, std::min(extra - scanRows, channelMost)};
}

}  // namespace

bool terminalTooSmall(int columns, int rows) { return columns < kLeastColumns || rows < kLeastRows; }

DeskLayout deskLayout(int columns, int rows) {
    const bool tooSmall = terminalTooSmall(columns, rows);
    const int w = std::max(columns, kLeastColumns);
    const int h = std::max(rows, kLeastRows);
    const Growth grow = growthFor(h - 2);
    const int topBand = kTopBandRows + grow.scanRows;
    const int bottomEnd = topBand + kBottomBandRows + grow.channelRows;

    DeskLayout layout{};
    layout.tooSmall = tooSmall;
    layout.statusLine = {0, h - 1, w, h};
    layout.radioType = {w - 44, 0, w - 22, 1};
    layout.date = {w - 21, 0, w - 5, 1};
    layout.clock = {w - 5, 0, w, 1};
    layout.changeMarker = {w - 22, h - 1, w - 21, h};
    layout.fileName = {w - 20, h - 1, w, h};

    layout.scanA = {0, 0, kScanListColumns, topBand};
    layout.scanB = {kScanListColumns, 0, 2 * kScanListColumns, topBand};
    layout.options = {2 * kScanListColumns, 0, kLeastColumns, kTopBandRows};
    layout.channelList = {0, topBand, kChannelListColumns, bottomEnd};
    layout.channels = {kChannelListColumns, topBand, kLeastColumns, topBand + kBottomBandRows};
    return layout;
}

std::vector<NoticeRow> sizeNotice(int columns, int rows) {
    const std::string need = "Tarvo needs a terminal of at least " + std::to_string(kLeastColumns) + " x " +
                             std::to_string(kLeastRows);
    const std::string have = "(this one is " + std::to_string(columns) + " x " + std::to_string(rows) + ")";
    const auto width = static_cast<std::size_t>(std::max(columns, 1));
    const auto height = static_cast<std::size_t>(std::max(rows, 1));
    // Too narrow for the line: what it needs above what it has.
    std::vector<std::string> lines = messageRows(need + " " + have, width, height);
    if (lines.size() > 1) {
        lines = messageRows(need, width, height);
        for (const std::string& line : messageRows(have, width, height)) lines.push_back(line);
    }
    const int top = std::max(0, (static_cast<int>(height) - static_cast<int>(lines.size())) / 2);
    std::vector<NoticeRow> notice;
    for (const std::string& line : lines) {
        const int column = std::max(0, (static_cast<int>(width) - static_cast<int>(columnsOf(line))) / 2);
        notice.push_back({line, column, top + static_cast<int>(notice.size())});
    }
    return notice;
}
