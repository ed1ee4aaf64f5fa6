// The manual hex editor: the "Manual Edit" window over a copy of the image, its grid of the
// page on show and the byte edit dialog.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include <final/final.h>

#include "hexedit/hexcursor.h"
#include "shell/dialogs.h"
#include "shell/history.h"

class TVManual;

// The 16 x 16 bytes of the page on show, two hexadecimal digits a cell; the cursor cell is
// the focused one.
class TManualEdList : public finalcut::FWidget {
public:
    TManualEdList(TVManual* owner, const HexEditState& state);

    void onKeyPress(finalcut::FKeyEvent* ev) override;
    void onMouseDown(finalcut::FMouseEvent* ev) override;
    void onMouseDoubleClick(finalcut::FMouseEvent* ev) override;
    void onFocusIn(finalcut::FFocusEvent* ev) override;
    void onFocusOut(finalcut::FFocusEvent* ev) override;
    // Takes the keyboard as FINAL CUT's controls do on a click; the one that had it is redrawn.
    void takeFocus();

private:
    void draw() override;
    void drawCell(HexCell cell);
    // The cell under a mouse event, or false when it is outside the grid.
    bool cellOf(const finalcut::FMouseEvent& ev, HexCell& cell) const;

    TVManual* owner;
    const HexEditState& state;
};

// The byte edit dialog "EDIT": the cell's address and its value in an input line.
class TVManDial : public TModalDialog {
public:
    TVManDial(uint16_t editAddress, uint8_t value);
    std::string entry() const;

private:
    TInputLine* valueLine;
};

// The "Manual Edit" window. It edits its own copy of the image; the image in memory changes
// only by a save and the read-back of the saved file.
class TVManual : public TModalDialog {
public:
    explicit TVManual(const uint8_t* image);

    const HexEditState& editState() const { return state; }

    void moveCursor(HexMove move);
    void placeCursor(HexCell cell);
    void typeDigit(char digit);
    // The edit dialog for the cursor cell; after a stored value the cursor moves on if asked.
    void editCursorCell(bool moveOn);

    // Row labels of the page on show.
    void DrawIt();
    void saveTheData();
    void saveAsData();

    void handleCommand(int cmd) override;
    void onKeyPress(finalcut::FKeyEvent* ev) override;

private:
    bool writeCopy(const std::string& path);
    // Redraws the grid, and the row labels when the page changed.
    void showCursor();

    HexEditState state{};
    uint8_t labelledPage = 0;
    TManualEdList* ManualEdList = nullptr;
    std::array<finalcut::FLabel*, kHexRows> rowLabels{};
};

// The Manual Edit command: the editor over the loaded, saved file.
void runManualEdit();
