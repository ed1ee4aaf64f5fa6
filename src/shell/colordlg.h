// The colour dialog: groups of screen elements, each element's foreground and background
// chosen from the 16 PC colours, edited on a copy of the program's palette.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <final/final.h>

#include "shell/dialogs.h"
#include "shell/palette.h"

struct ColorItem {
    const char* name;
    int entry;  // palette entry it edits
};

struct ColorGroup {
    const char* name;
    std::vector<ColorItem> items;
};

// The groups the dialog offers, in order.
const std::vector<ColorGroup>& colorGroups();

// ---- Rules of the dialog, without a screen ----
namespace colordlg {

constexpr int kColors = 16;
constexpr int kGridColumns = 4;

uint8_t withForeground(uint8_t attribute, int color);
uint8_t withBackground(uint8_t attribute, int color);
int foregroundIndex(uint8_t attribute);
int backgroundIndex(uint8_t attribute);

bool isGridKey(finalcut::FKey key);
// The colour the cursor keys move to in the 4 x 4 grid of a colour selector; the other keys
// leave it. Moves run on through the grid as through a line of 16.
int moveInGrid(int color, finalcut::FKey key);

}  // namespace colordlg

// A 4 x 4 grid of the 16 colours; the chosen one carries a mark.
class TColorSelector final : public finalcut::FWidget {
public:
    using Changed = std::function<void(int color)>;
    TColorSelector(finalcut::FWidget* parent, Changed changed);

    int color() const { return chosen; }
    void select(int color);

    void onKeyPress(finalcut::FKeyEvent* ev) override;
    void onMouseDown(finalcut::FMouseEvent* ev) override;
    void onFocusIn(finalcut::FFocusEvent* ev) override;
    void onFocusOut(finalcut::FFocusEvent* ev) override;

private:
    void draw() override;
    void choose(int color);

    Changed changed;
    int chosen = 0;
};

// A sample text in the colours being chosen.
class TColorDisplay final : public finalcut::FWidget {
public:
    explicit TColorDisplay(finalcut::FWidget* parent);
    void setAttribute(uint8_t attribute);

private:
    void draw() override;
    uint8_t shown = 0x07;
};

class TColorDialog final : public TModalDialog {
public:
    explicit TColorDialog(const Palette& start);
    const Palette& palette() const { return edited; }

private:
    void showGroup(std::size_t group);
    void showItem();
    int currentEntry() const;
    void foregroundChosen(int color);
    void backgroundChosen(int color);

    Palette edited;
    TListBox* groupList;
    TListBox* itemList;
    TColorSelector* foreground;
    TColorSelector* background;
    TColorDisplay* display;
    std::size_t group = 0;
};

// The Colours command: the dialog, its palette taken on OK.
void runColourDialog();
