// Where everything stands on a terminal of a given size: the status line across the width on the
// last row, the gadgets at the right, the five desktop windows, and the notice shown instead
// when the terminal is too small. No screen here: the views only apply it.
#pragma once

#include <string>
#include <vector>

#include "shell/bounds.h"

constexpr int kLeastColumns = 80;
constexpr int kLeastRows = 25;

struct DeskLayout {
    // Below the least size nothing is laid out anew: the notice stands alone.
    bool tooSmall;

    // Screen rectangles (row 0 is the menu bar, which spans the width by itself).
    Bounds statusLine;
    Bounds radioType;
    Bounds date;
    Bounds clock;
    Bounds changeMarker;
    Bounds fileName;

    // Desktop rectangles (row 0 is the row below the menu bar).
    Bounds scanA;
    Bounds scanB;
    Bounds options;
    Bounds channelList;
    Bounds channels;
};

// The layout for a terminal of columns x rows. A terminal below the least size gets the
// layout of the least size, with tooSmall set.
DeskLayout deskLayout(int columns, int rows);

bool terminalTooSmall(int columns, int rows);

// The notice and where it stands on the screen: one centred line; on a terminal narrower than
// the line, what is needed above what there is, each row centred.
struct NoticeRow {
    std::string text;
    int column;
    int row;
};
std::vector<NoticeRow> sizeNotice(int columns, int rows);
