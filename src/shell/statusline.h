// The status line on the bottom row: its items, greyed while their command is disabled, and the
// keys that reach them from anywhere in the program.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <final/final.h>

#include "shell/bounds.h"
#include "shell/cmdtable.h"
#include "shell/termkeys.h"

struct StatusItem {
    const char* text;  // key name between tildes, then what it does
    finalcut::FKey key;
    int command;
};

const std::vector<StatusItem>& statusItems();

// Keys of menu entries that the status line does not show; they work as its keys do.
struct ShortcutKey {
    finalcut::FKey key;
    int command;
};
const std::vector<ShortcutKey>& menuShortcutKeys();

// First and one-past-last screen column of each item, in order: each item is its text without
// the tildes with one space before and one after.
std::vector<std::pair<int, int>> statusItemSpans(const std::vector<StatusItem>& items);
// The item under a 0-based column, or -1.
int statusItemAt(const std::vector<StatusItem>& items, int column);

class TStatusKey;

class TStatusLine final : public finalcut::FWindow {
public:
    using Handler = std::function<void(int cmd)>;
    TStatusLine(finalcut::FWidget* parent, const Bounds& onScreen, Handler handler);
    // Moves to its place in the layout for the terminal.
    void setBounds(const Bounds& onScreen);

    void onMouseDown(finalcut::FMouseEvent* ev) override;
    void onMouseUp(finalcut::FMouseEvent* ev) override;

private:
    void draw() override;
    int itemAt(const finalcut::FMouseEvent& ev) const;

    Handler handler;
    CommandWatch watch;
    int pressed = -1;
};
