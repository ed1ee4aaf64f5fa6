// Rectangles of the screen's layouts.
#pragma once

// Bounds as the layouts give them: left, top, right, bottom, the right column and bottom row
// excluded. Inside a dialog or window column 0 and row 0 are its frame; on the desktop row 0 is
// the row below the menu bar.
struct Bounds {
    int left;
    int top;
    int right;
    int bottom;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool operator==(const Bounds& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
};
