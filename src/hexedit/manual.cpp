#include "hexedit/manual.h"

#include "platform/fileops.h"
#include "shell/commands.h"
#include "shell/fileflows.h"
#include "shell/helpctxs.h"
#include "shell/msgbox.h"
#include "shell/numinp.h"
#include "shell/undo.h"

using finalcut::FKey;
using finalcut::FPoint;
using finalcut::FString;

namespace {

// Each digit stands over the high digit of its column. The '0' is at index 9 of a text placed at
// window column 1, so at 10; the grid starts at 9 and puts a blank before the digits, so at 10
// too.
const char* const headerText = "Address  0   1   2   3   4   5   6   7   8   9   A   B   C   D   E   F ";

// The page keys are left out on purpose: the grid then does not accept them and the window handles
// them. On false, move keeps its old value.
bool moveOfKey(FKey key, HexMove& move) {
    switch (key) {
    case FKey::Right: move = HexMove::Right; return true;
    case FKey::Left: move = HexMove::Left; return true;
    case FKey::Up: move = HexMove::Up; return true;
    case FKey::Down: move = HexMove::Down; return true;
    case FKey::Home: move = HexMove::Home; return true;
    case FKey::End: move = HexMove::End; return true;
    default: return false;
    }
}

// The range is checked before the code is narrowed to a char. Otherwise a larger code such as
// 0x141 would shrink to 0x41 and pass for the digit 'A'.
bool isHexKey(FKey key) {
    const auto code = static_cast<uint32_t>(key);
    return code < 0x80 && hexIsDigit(static_cast<char>(code));
}

// The value line takes every character: the entry is checked after OK, one warning per bad one.
// The line's length argument counts the terminating zero of its text.
constexpr int kByteLineLength = 3;

}  // namespace

// ---- The grid ----

TManualEdList::TManualEdList(TVManual* owner, const HexEditState& state)
    : FWidget{owner}, owner{owner}, state{state} {
    setFocusable();
}

void TManualEdList::draw() {
    for (uint8_t row = 0; row < kHexRows; ++row)
        for (uint8_t col = 0; col < kHexCols; ++col) drawCell(HexCell{state.ManualPage, row, col});
}

// The cursor cell stays marked without the focus, in the weaker colours, so the user still sees
// which byte a button or dialog refers to.
void TManualEdList::drawCell(HexCell cell) {
    const auto& theme = getColorTheme();
    const bool isCursor = cell == hexCursor(state);
    if (isCursor && hasFocus())
        setColor(theme->current_element_focus_fg, theme->current_element_focus_bg);
    else if (isCursor)
        setColor(theme->current_element_fg, theme->current_element_bg);
    else
        setColor(theme->list_fg, theme->list_bg);
    // Positions in a widget count from 1. Column 15 starts at 15 * 4 + 1 = 61, with its digits at
    // 62 and 63, the last columns of the grid.
    const int x = cell.col * kHexCellWidth + 1;
    print() << FPoint{x, cell.row + 1} << ' ' << hexByteText(state.BufferFF[hexOffset(cell)]);
    // Columns are parted by a line, as in a multi-column list; the last one has no room for it.
    if (cell.col + 1 < kHexCols) {
        // Back to the list colours, or the line after the cursor cell would be highlighted with
        // it.
        setColor(theme->list_fg, theme->list_bg);
        print(finalcut::UniChar::BoxDrawingsVertical);
    }
}

// Only a key handled here is accepted. Enter opens the dialog with moveOn set, so that bytes can
// be entered one after another.
void TManualEdList::onKeyPress(finalcut::FKeyEvent* ev) {
    const FKey key = ev->key();
    HexMove move{};
    if (moveOfKey(key, move))
        owner->moveCursor(move);
    else if (finalcut::isEnterKey(key))
        owner->editCursorCell(true);
    else if (isHexKey(key))
        owner->typeDigit(static_cast<char>(static_cast<uint32_t>(key)));
    else
        return;  // page keys, Tab, ESC and the rest are the window's
    ev->accept();
}

// Mouse positions count from 1, the grid's points from 0. With a width of 63 the largest x let
// through is 62, which still lies in column 15, whose cell starts at 60. On false, cell is left as
// it was.
bool TManualEdList::cellOf(const finalcut::FMouseEvent& ev, HexCell& cell) const {
    const int x = ev.getX() - 1;
    const int y = ev.getY() - 1;
    if (x < 0 || y < 0 || x >= static_cast<int>(getWidth()) || y >= kHexRows) return false;
    cell = hexCellUnder(state.ManualPage, x, y);
    return true;
}

// The widget that has the focus must be fetched before setFocus(), since afterwards it would be
// the grid itself. It is redrawn to lose its focused look.
void TManualEdList::takeFocus() {
    if (hasFocus()) return;
    FWidget* before = getFocusWidget();
    setFocus();
    if (before != nullptr) before->redraw();
}

// The redraw also covers a click that hits no cell, where placeCursor() and its repaint are
// skipped.
void TManualEdList::onMouseDown(finalcut::FMouseEvent* ev) {
    passLeftButton(ev, [this](finalcut::FMouseEvent* e) {
        takeFocus();
        HexCell cell{};
        if (cellOf(*e, cell)) owner->placeCursor(cell);
        redraw();
    });
}

// Unlike Enter, a double click leaves the cursor on the edited byte. The cursor is placed and
// drawn first, because editCursorCell() works on the cursor cell and its dialog blocks until
// closed.
void TManualEdList::onMouseDoubleClick(finalcut::FMouseEvent* ev) {
    passLeftButton(ev, [this](finalcut::FMouseEvent* e) {
        HexCell cell{};
        if (!cellOf(*e, cell)) return;
        owner->placeCursor(cell);
        redraw();
        owner->editCursorCell(false);
    });
}

// The cursor cell's colours depend on hasFocus(), so both focus changes need a repaint.
void TManualEdList::onFocusIn(finalcut::FFocusEvent* ev) {
    FWidget::onFocusIn(ev);
    redraw();
}

void TManualEdList::onFocusOut(finalcut::FFocusEvent* ev) {
    FWidget::onFocusOut(ev);
    redraw();
}

// ---- The edit dialog ----

TVManDial::TVManDial(uint16_t editAddress, uint8_t value) : TModalDialog{"EDIT", Bounds{10, 5, 40, 15}} {
    addStaticText(this, "Address", Bounds{2, 1, 10, 2});
    addStaticText(this, "Hex Value", Bounds{12, 1, 21, 2});  // room for all nine letters
    addButton("~O~k", cmOK, Bounds{3, 6, 12, 8}, true);
    addButton("~C~ancel", cmCancel, Bounds{13, 6, 22, 8});
    // The kit's number line selects its text on focus, so typing replaces the old value.
    valueLine = new IntInputLine{this, kByteLineLength, numinput::kAnyCharacter};
    place(*valueLine, Bounds{12, 2, 17, 3});
    valueLine->unsetShadow();
    valueLine->setText(FString{hexByteText(value)});
    addStaticText(this, hexAddressText(editAddress), Bounds{2, 2, 6, 3});
    valueLine->setFocus();
}

std::string TVManDial::entry() const { return valueLine->getText().toString(); }

// ---- The window ----

TVManual::TVManual(const uint8_t* image) : TModalDialog{"Manual Edit", Bounds{2, 0, 77, 22}} {
    setHelpCtx(hcManualEdit);
    // Must come before DrawIt(), which takes the page for the labels from the state.
    hexStartEdit(state, image);
    addStaticText(this, headerText, Bounds{1, 1, 73, 2});
    addButton("Page Up", cmManualPageUp, Bounds{5, 19, 17, 21});
    addButton("Page Down", cmManualPageDown, Bounds{19, 19, 31, 21});
    addButton("Cancel", cmCancel, Bounds{33, 19, 43, 21});
    addButton("Save", cmSaveImage, Bounds{45, 19, 55, 21});
    addButton("Save As", cmSaveImageAs, Bounds{57, 19, 67, 21});
    ManualEdList = new TManualEdList{this, state};
    place(*ManualEdList, Bounds{9, 2, 72, 18});
    for (int row = 0; row < kHexRows; ++row)
        rowLabels[row] = addStaticText(this, "", Bounds{1, 2 + row, 7, 3 + row});
    // Called only after all the row labels exist, since it uses every entry of rowLabels.
    DrawIt();
    ManualEdList->setFocus();
}

void TVManual::DrawIt() {
    // Remembers the page the labels now stand for, so that showCursor() rewrites them only after a
    // page change.
    labelledPage = state.ManualPage;
    for (uint8_t row = 0; row < kHexRows; ++row) {
        rowLabels[row]->setText(FString{hexRowLabel(state.ManualPage, row)});
        rowLabels[row]->redraw();
    }
}

// A new page takes the keyboard to the grid, wherever the page change came from.
void TVManual::showCursor() {
    // The page can change without a page command, as when the cursor steps from 0x00FF to 0x0100.
    // After a click on a page button, takeFocus() brings the keyboard back from the button.
    if (state.ManualPage != labelledPage) {
        DrawIt();
        ManualEdList->takeFocus();
    }
    ManualEdList->redraw();
}

void TVManual::moveCursor(HexMove move) {
    hexMoveCursor(state, move);
    showCursor();
}

void TVManual::placeCursor(HexCell cell) {
    hexPlaceCursor(state, cell);
    showCursor();
}

// The result is not needed: a refused character changes nothing, and the repaint then shows the
// same bytes.
void TVManual::typeDigit(char digit) {
    hexTypeDigit(state, digit);
    showCursor();
}

namespace {

// Runs the edit dialog for one byte; false after Cancel. The dialog is gone before any
// message about the entry shows.
bool askByteEntry(uint16_t editAddress, uint8_t value, std::string& text) {
    TVManDial dialog{editAddress, value};
    if (dialog.execute() == cmCancel) return false;
    text = dialog.entry();
    return true;
}

}  // namespace

void TVManual::editCursorCell(bool moveOn) {
    // Whatever the dialog brings, the typed entry starts afresh.
    state.DigitCount = 0;
    std::string text;
    if (!askByteEntry(hexOffset(hexCursor(state)), hexCursorByte(state), text)) return;
    // "G1" gives one warning and no value; an empty entry gives neither. In both cases the byte
    // and the cursor stay as they are.
    const HexEntry entry = hexParseEntry(text);
    for (int i = 0; i < entry.badCharacters; ++i) showWarning("Incorrect Hex Number");
    if (hexStoreEntry(state, entry, moveOn)) showCursor();
}

// Writes the whole working copy, not just the page on show. The callers load the file back only
// when this returns true.
bool TVManual::writeCopy(const std::string& path) {
    return reportSave(FL_SaveImageFile(path, state.BufferFF), path);
}

// Each save is an undo step of its own, though the editor stays open.
void TVManual::saveTheData() {
    runAsUndoStep(cmManualEdit, [this] {
        // A copy of the name, so that the write and the read-back use the same path whatever the
        // calls between do to currentFileName.
        const std::string path = currentFileName;
        // The order matters: a refused overwrite or a failed write stops here, before the file is
        // loaded over the image in memory.
        if (mayOverwriteCurrentFile() && writeCopy(path)) loadImageFile(path);
    });
}

void TVManual::saveAsData() {
    runAsUndoStep(cmManualEdit, [this] {
        std::string path;
        if (chooseSaveAsPath(path) && writeCopy(path)) loadImageFile(path);
    });
}

void TVManual::handleCommand(int cmd) {
    switch (cmd) {
    case cmManualPageUp: moveCursor(HexMove::PageUp); break;
    case cmManualPageDown: moveCursor(HexMove::PageDown); break;
    case cmSaveImage: saveTheData(); break;
    case cmSaveImageAs: saveAsData(); break;
    default: TModalDialog::handleCommand(cmd); break;
    }
}

// Reached by the page keys the grid did not accept. Other keys go to the base dialog, which
// decides itself whether to accept them.
void TVManual::onKeyPress(finalcut::FKeyEvent* ev) {
    if (ev->key() == FKey::Page_up)
        moveCursor(HexMove::PageUp);
    else if (ev->key() == FKey::Page_down)
        moveCursor(HexMove::PageDown);
    else
        return TModalDialog::onKeyPress(ev);
    ev->accept();
}

// ---- The command ----

void runManualEdit() {
    if (currentFileName.empty()) {
        showError("A File Must be Loaded First!");
        return;
    }
    // The editor starts from FileBuffer and each save ends by loading a file, so unsaved changes
    // have to be settled before it opens.
    if (DataChanged) {
        showError("The Data has Changed.  Save File before continuing!");
        return;
    }
    TVManual editor{FileBuffer};
    editor.execute();
}
