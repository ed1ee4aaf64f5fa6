/*
 * Lets the user recolour screen elements on a copy of the palette and takes the copy over unless
 * the dialog ends in Cancel. Choosing a group refills the item list, and choosing an item loads
 * its attribute byte into both selectors and the sample. A colour picked in a selector comes back
 * through its callback, which changes that byte in the copy and updates the sample. Loading uses
 * select(), which is silent, while keys and clicks use choose(), which reports; so showing an item
 * never edits it.
 */
#include "shell/colordlg.h"

#include "shell/cmdtable.h"
#include "shell/commands.h"
#include "shell/helpctxs.h"

using finalcut::FKey;
using finalcut::FPoint;
using finalcut::FSize;

namespace {

// Four columns of three cells and four rows make a grid of 12 by 4, the size of the bounds the
// dialog gives each selector.
constexpr int kCellWidth = 3;
constexpr int kGridRows = colordlg::kColors / colordlg::kGridColumns;

// The cast relies on the library numbering its first 16 colours in PC order, from black at 0 to
// white at 15.
finalcut::FColor pcColor(int color) { return static_cast<finalcut::FColor>(color); }

// A mark that stands out on the colour it marks.
finalcut::FColor markColor(int color) {
    return (color == 7 || color >= 10) ? finalcut::FColor::Black : finalcut::FColor::White;
}

// Repaints every view from the theme, which widgets otherwise copy only when built. Windows
// (the status line and the gadgets among them) draw in areas of their own.
void repaintAll() {
    // The new colours have to be in place before the widgets are told to reset theirs, and the
    // widgets have to be reset before they are redrawn.
    applyAppPalette();
    finalcut::FApplication::getApplicationObject()->resetColors();
    finalcut::FWidget::getMainWidget()->redraw();
    // The list can hold areas that are not widgets; the cast skips those.
    if (const auto* windows = finalcut::FWindow::getWindowList())
        for (auto* area : *windows)
            if (auto* window = dynamic_cast<finalcut::FWidget*>(area)) window->redraw();
}

}  // namespace

// Built on the first call and kept, so references into it stay valid. Every group needs at least
// one item, because currentEntry takes the size minus one as its last index.
const std::vector<ColorGroup>& colorGroups() {
    static const std::vector<ColorGroup> groups = {
        {"Desktop", {{"Colour", 1}}},
        {"Menus",
         {{"Normal", 2},
          {"Disabled", 3},
          {"Shortcut", 4},
          {"Selected", 5},
          {"Selected disabled", 6},
          {"Shortcut selected", 7}}},
        {"Dialogs/Calc", {{"Frame/background", 33}, {"Frame icons", 34},      {"Scroll bar page", 35},
                          {"Scroll bar icons", 36}, {"Static text", 37},      {"Label normal", 38},
                          {"Label selected", 39},   {"Label shortcut", 40},   {"Button normal", 41},
                          {"Button default", 42},   {"Button selected", 43},  {"Button disabled", 44},
                          {"Button shortcut", 45},  {"Button shadow", 46},    {"Cluster normal", 47},
                          {"Cluster selected", 48}, {"Cluster shortcut", 49}, {"Input normal", 50},
                          {"Input selected", 51},   {"Input arrow", 52},      {"History button", 53},
                          {"History sides", 54},    {"History bar page", 55}, {"History bar icons", 56},
                          {"List normal", 57},      {"List focused", 58},     {"List selected", 59},
                          {"List divider", 60},     {"Information pane", 61}}},
    };
    return groups;
}

namespace colordlg {

// Keeps the high four bits, the background: 0x1F with colour 2 becomes 0x12.
uint8_t withForeground(uint8_t attribute, int color) {
    return static_cast<uint8_t>((attribute & 0xF0) | (color & 0x0F));
}

// Keeps the low four bits, the foreground: 0x1F with colour 4 becomes 0x4F.
uint8_t withBackground(uint8_t attribute, int color) {
    return static_cast<uint8_t>((attribute & 0x0F) | (color & 0x0F) << 4);
}

int foregroundIndex(uint8_t attribute) { return attribute & 0x0F; }

int backgroundIndex(uint8_t attribute) { return attribute >> 4; }

bool isGridKey(FKey key) {
    return key == FKey::Left || key == FKey::Right || key == FKey::Up || key == FKey::Down;
}

int moveInGrid(int color, FKey key) {
    int step = 0;
    switch (key) {
    case FKey::Left: step = -1; break;
    case FKey::Right: step = 1; break;
    case FKey::Up: step = -kGridColumns; break;
    case FKey::Down: step = kGridColumns; break;
    default: return color;
    }
    // The remainder of a negative number is negative in C++, so 16 is added before the second one.
    // Left from 0 gives -1, then 15. Up from 1 gives -3, then 13, and Down from 14 gives 18, then
    // 2, both in the same column.
    return ((color + step) % kColors + kColors) % kColors;
}

}  // namespace colordlg

// ---- Colour selector ----

TColorSelector::TColorSelector(finalcut::FWidget* parent, Changed onChange)
    : FWidget(parent), changed(std::move(onChange)) {
    setFocusable();
}

void TColorSelector::select(int color) {
    chosen = color;
    // The dialog's constructor already loads an item into the selectors, before there is anything
    // on the screen to redraw.
    if (isShown()) redraw();
}

void TColorSelector::choose(int color) {
    // Picking the colour already chosen neither redraws nor calls back.
    if (color == chosen) return;
    select(color);
    changed(color);
}

void TColorSelector::onKeyPress(finalcut::FKeyEvent* ev) {
    // Keys other than the four arrows go to the base class, so the dialog can still handle them.
    if (!colordlg::isGridKey(ev->key())) {
        FWidget::onKeyPress(ev);
        return;
    }
    choose(colordlg::moveInGrid(chosen, ev->key()));
    // An arrow key left unaccepted would travel on and could move the focus to another widget.
    ev->accept();
}

void TColorSelector::onMouseDown(finalcut::FMouseEvent* ev) {
    passLeftButton(ev, [this](finalcut::FMouseEvent* e) {
        // Mouse positions count from 1, so x 4 to 6 is column 1. A click at x 5, y 2 gives column
        // 1, row 1 and so colour 5.
        const int column = (e->getX() - 1) / kCellWidth;
        const int row = e->getY() - 1;
        // Clicks outside the 16 cells are dropped before they can take the focus or yield a colour
        // out of range.
        if (column < 0 || column >= colordlg::kGridColumns || row < 0 || row >= kGridRows) return;
        setFocus();
        choose(row * colordlg::kGridColumns + column);
    });
}

void TColorSelector::onFocusIn(finalcut::FFocusEvent* ev) {
    // The mark has brackets only while the selector has the focus, so gaining or losing it needs a
    // repaint.
    redraw();
    FWidget::onFocusIn(ev);
}

void TColorSelector::onFocusOut(finalcut::FFocusEvent* ev) {
    redraw();
    FWidget::onFocusOut(ev);
}

void TColorSelector::draw() {
    for (int color = 0; color < colordlg::kColors; ++color) {
        const int column = color % colordlg::kGridColumns;
        const int row = color / colordlg::kGridColumns;
        print() << FPoint{1 + column * kCellWidth, 1 + row};
        setColor(markColor(color), pcColor(color));
        // All three forms fill the whole cell, so drawing a cell also wipes out an earlier mark.
        if (color != chosen)
            print("   ");
        else
            print(hasFocus() ? finalcut::FString{L"[\u25A0]"} : finalcut::FString{L" \u25A0 "});
    }
}

// ---- Display ----

TColorDisplay::TColorDisplay(finalcut::FWidget* parent) : FWidget(parent) { unsetFocusable(); }

void TColorDisplay::setAttribute(uint8_t attribute) {
    shown = attribute;
    if (isShown()) redraw();
}

void TColorDisplay::draw() {
    setColor(foregroundOf(shown), backgroundOf(shown));
    std::string sample;
    while (sample.size() < getWidth()) sample += "Text ";
    // The loop above stops at or past the width, and this cuts the excess: at width 14, three
    // repeats make 15 characters and the last space goes.
    sample.resize(getWidth());
    for (int row = 1; row <= static_cast<int>(getHeight()); ++row)
        print() << FPoint{1, row} << finalcut::FString{sample};
}

// ---- Dialog ----

TColorDialog::TColorDialog(const Palette& start) : TModalDialog("Colours", 61, 18), edited(start) {
    setHelpCtx(hcColours);
    // Widgets made with this dialog as parent are deleted by it, so the raw pointers need no
    // cleanup.
    groupList = new TListBox(this);
    place(*groupList, Bounds{2, 3, 18, 15});
    addLabel(this, "~G~roup", Bounds{2, 2, 18, 3}, groupList);
    itemList = new TListBox(this);
    place(*itemList, Bounds{19, 3, 41, 15});
    addLabel(this, "~I~tem", Bounds{19, 2, 41, 3}, itemList);
    foreground = new TColorSelector(this, [this](int c) { foregroundChosen(c); });
    place(*foreground, Bounds{43, 3, 55, 7});
    addLabel(this, "~F~oreground", Bounds{43, 2, 57, 3}, foreground);
    background = new TColorSelector(this, [this](int c) { backgroundChosen(c); });
    place(*background, Bounds{43, 8, 55, 12});
    addLabel(this, "~B~ackground", Bounds{43, 7, 57, 8}, background);
    display = new TColorDisplay(this);
    place(*display, Bounds{43, 12, 57, 14});
    addButton("O~K~", cmOK, Bounds{33, 15, 44, 17}, true);
    addButton("Cancel", cmCancel, Bounds{46, 15, 57, 17});

    for (const ColorGroup& g : colorGroups()) groupList->insert(finalcut::FString{g.name});
    // List rows count from 1 and groups from 0, hence the subtraction.
    groupList->addCallback("row-changed", [this] { showGroup(groupList->currentItem() - 1); });
    itemList->addCallback("row-changed", [this] { showItem(); });
    // Loads the first group directly, without waiting for a row change. It touches the item list,
    // both selectors and the sample, so all of them must exist by now.
    showGroup(0);
    groupList->setFocus();
}

void TColorDialog::showGroup(std::size_t index) {
    // Set before the list is refilled, because currentEntry looks up the item in this group.
    group = index;
    itemList->clear();
    for (const ColorItem& item : colorGroups().at(group).items)
        itemList->insert(finalcut::FString{item.name});
    itemList->setCurrentItem(1);
    if (itemList->isShown()) itemList->redraw();
    // Brings the selectors and the sample to the new group's first item.
    showItem();
}

int TColorDialog::currentEntry() const {
    const auto& items = colorGroups().at(group).items;
    const std::size_t index = itemList->currentItem() - 1;
    // A row of 0 would wrap to a huge unsigned index, and a row from a longer group could lie past
    // the end. Both are held to the last item, so at() does not throw.
    return items.at(std::min(index, items.size() - 1)).entry;
}

void TColorDialog::showItem() {
    const uint8_t attribute = edited.at(currentEntry());
    foreground->select(colordlg::foregroundIndex(attribute));
    background->select(colordlg::backgroundIndex(attribute));
    display->setAttribute(attribute);
}

void TColorDialog::foregroundChosen(int color) {
    // A reference into the edited copy, so the assignment below changes the dialog's palette; the
    // program's own stays untouched until runColourDialog takes the copy.
    uint8_t& attribute = edited.at(currentEntry());
    attribute = colordlg::withForeground(attribute, color);
    display->setAttribute(attribute);
}

void TColorDialog::backgroundChosen(int color) {
    uint8_t& attribute = edited.at(currentEntry());
    attribute = colordlg::withBackground(attribute, color);
    display->setAttribute(attribute);
}

void runColourDialog() {
    TColorDialog dialog(appPalette());
    // Returning here discards the edited copy with the dialog, so nothing needs undoing.
    if (dialog.execute() == cmCancel) return;
    // The palette must be replaced before the repaint, which applies the program's palette to the
    // screen.
    appPalette() = dialog.palette();
    repaintAll();
    // The menu bar is entered and repainted as after F10.
    postCommand(cmMenu);
}
