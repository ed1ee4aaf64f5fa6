// The menu bar: its tree of menus and entries with hot letters, shortcut texts and help contexts.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <final/final.h>

#include "shell/dialogs.h"
#include "shell/helpctx.h"
#include "shell/leftbutton.h"

// An entry's help context is its command's, from the command table.
struct MenuEntry {
    const char* text;  // hot letter between tildes; null for a separator
    int command;
    const char* shortcut;  // shown at the right edge of the menu, or null
};

struct MenuDefinition {
    const char* title;
    unsigned helpCtx;
    std::vector<MenuEntry> entries;
};

// The program's menus in bar order.
const std::vector<MenuDefinition>& menuTree();

// Entry texts of one menu with the shortcut texts right-aligned two columns after the widest
// entry text (widths counted without the tildes).
std::vector<std::string> menuEntryTexts(const std::vector<MenuEntry>& entries);

class TMenuItem final : public finalcut::FMenuItem, public HelpContext {
public:
    TMenuItem(const std::string& tildeText, finalcut::FWidget* menu, int cmd, unsigned helpCtx);
    void setTildeText(const std::string& tildeText);

private:
    int cmd;
    CommandBinding binding;
};

class TMenu final : public finalcut::FMenu, public HelpContext {
public:
    TMenu(const std::string& tildeTitle, finalcut::FWidget* bar, unsigned helpCtx);
    // F1 shows help on the highlighted entry.
    void onKeyPress(finalcut::FKeyEvent* ev) override;
    unsigned selectedHelpCtx() const;
};

class TMenuBar final : public LeftButtonOnly<finalcut::FMenuBar> {
public:
    // Builds every menu; a chosen entry posts its command.
    explicit TMenuBar(finalcut::FWidget* parent);
    ~TMenuBar() override;
    // F1 shows help on the selected menu title.
    void onKeyPress(finalcut::FKeyEvent* ev) override;
    void onAccel(finalcut::FAccelEvent* ev) override;
    unsigned selectedHelpCtx() const;

private:
    // The bar is out of reach while a dialog runs.
    bool acceptsMouse() const override;
    // Entry texts anew, as the history names its steps.
    void relabel();

    // FINAL CUT's menus hold their bar title as a member object, so they and their entries
    // must go before the bar deletes its children.
    std::vector<std::unique_ptr<TMenu>> menus;
    std::vector<std::unique_ptr<finalcut::FMenuItem>> entries;
    CommandWatch watch;
};

// The help context of the open menu's entry or the selected title; 0 when the bar is idle.
unsigned menuHelpContext();

// The context for the help key now: the highlighted entry of an open menu, the selected
// menu-bar title, or else the focused view.
unsigned currentHelpContext();
