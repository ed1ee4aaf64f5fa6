/*
 * Builds the menu bar from one static table, keeps the Undo and Redo labels current, and answers
 * which help context belongs to the current selection. The bar's constructor walks the table and
 * makes a menu for each definition and an item for each row, all items in one flat list.
 * Relabelling later walks the same table in step with that list, so the two orders must agree. A
 * clicked entry posts its command; F1 closes the menu first and then shows help.
 */
#include "shell/menus.h"

#include <algorithm>

#include "shell/cmdtable.h"
#include "shell/commands.h"
#include "shell/helpwin.h"
#include "shell/undo.h"

using finalcut::FKey;

namespace {

// A null text is what marks a row as a separator, so code that reads rows tests the text before
// using it.
const MenuEntry separator{nullptr, 0, nullptr, 0};

// The entry's text with what the program adds to it now (the step Undo and Redo name).
std::string entryText(const MenuEntry& e)
{
    return e.text + undoEntrySuffix(e.command);
}

std::size_t textWidth(const std::string& tildeText)
{
    return plainText(tildeText).size();
}

// Set and cleared by the bar's constructor and destructor and not owning; it lets menuHelpContext
// reach the bar, and is null while there is none.
TMenuBar* theBar = nullptr;

// Feeds a made-up Escape to the base class handler. The qualified call bypasses TMenu::onKeyPress,
// which is itself the caller.
void closeDropDown(finalcut::FMenu& menu)
{
    finalcut::FKeyEvent escape{finalcut::Event::KeyPress, FKey::Escape};
    menu.FMenu::onKeyPress(&escape);
}

}  // namespace

// Built on the first call and kept until the program ends, so references to its rows stay valid.
// Each definition holds a title, the menu's own help context and its rows.
const std::vector<MenuDefinition>& menuTree()
{
    static const std::vector<MenuDefinition> tree{
        {"~\u2261~", 1,
         {{"~M~ouse...", cmMouseOptions, nullptr, 3},
          {"~C~olours...", cmColours, nullptr, 5},
          {"Com ~P~ort...", cmComPort, nullptr, 4},
          separator,
          {"~A~bout...", cmAbout, nullptr, 2}}},
        {"~F~ile", 9,
         {{"~N~ew", cmNewImage, nullptr, 13},
          {"~O~pen...", cmOpenImage, "F3", 10},
          {"~S~ave", cmSaveImage, "F2", 14},
          {"save ~A~s...", cmSaveImageAs, nullptr, 15},
          {"~P~rint...", cmPrintReport, nullptr, 18},
          {"~H~ex Print...", cmPrintHex, nullptr, 18},
          separator,
          {"~U~ndo", cmUndo, "Alt-BkSp", 20},
          {"~R~edo", cmRedo, "Ctrl-Y", 21},
          separator,
          {"~D~OS Shell", cmRunShell, nullptr, 11},
          separator,
          {"E~x~it", cmQuit, "Alt-X", 12}}},
        {"~E~prom", 24,
         {{"~T~ype...", cmEpromType, nullptr, 28},
          {"~B~lank", cmEpromBlank, nullptr, 29},
          {"~P~rogram", cmEpromProgram, nullptr, 26},
          {"~V~erify", cmEpromVerify, nullptr, 27},
          {"~A~uto (B & P)", cmEpromAuto, nullptr, 31},
          {"~R~ead...", cmEpromRead, nullptr, 25},
          {"Version ~I~nfo", cmEpromVersion, nullptr, 30},
          {"~M~anual Edit", cmManualEdit, nullptr, 30}}},
        {"~C~hannels", 45,
         {{"~B~and", cmBand, nullptr, 46},
          {"~M~odifier Codes", cmModifierCodes, nullptr, 48},
          {"~C~enter Frequency", cmCentreFrequency, nullptr, 50}}},
        {"~O~ptions", 33,
         {{"Function Codes ~1~", cmFunctionCodes1, nullptr, 34},
          {"Function Codes ~2~", cmFunctionCodes2, nullptr, 37},
          {"~H~eading Input", cmHeadingInput, nullptr, 36},
          {"~R~T 85 Options", cmRT85Options, nullptr, 39},
          {"~T~X Carrier", cmTxCarrier, nullptr, 41},
          {"~S~can Interval", cmScanInterval, nullptr, 43}}},
    };
    return tree;
}

// Works in two passes, because the shortcut column depends on the longest text, undo suffix
// included. In the File menu without suffixes the widest is "Hex Print..." with 12, so "Save" gets
// 12 - 4 + 2 = 10 spaces before F2.
std::vector<std::string> menuEntryTexts(const std::vector<MenuEntry>& entries)
{
    std::size_t widest = 0;
    for (const auto& e : entries)
        if (e.text != nullptr)
            widest = std::max(widest, textWidth(entryText(e)));
    std::vector<std::string> texts;
    for (const auto& e : entries) {
        std::string text = e.text != nullptr ? entryText(e) : "";
        // The widest text is at least as long as this one, so the unsigned subtraction does not
        // wrap; the 2 keeps a gap after the longest text too.
        if (e.shortcut != nullptr)
            text += std::string(widest - textWidth(text) + 2, ' ') + e.shortcut;
        // Separators add an empty string, which keeps the result index for index with the rows.
        texts.push_back(text);
    }
    return texts;
}

// ---- Entries and menus ----

TMenuItem::TMenuItem(const std::string& tildeText, finalcut::FWidget* menu, int command,
                     unsigned helpCtx)
    : FMenuItem{hotText(tildeText), menu}, cmd{command}, binding{*this, command}
{
    setHelpCtx(helpCtx);
    // Whether the command is enabled is asked at the moment of the click, not when the menu is
    // built.
    addCallback("clicked", [this] {
        if (isCommandEnabled(cmd))
            postCommand(cmd);
    });
}

void TMenuItem::setTildeText(const std::string& tildeText)
{
    setText(hotText(tildeText));
}

TMenu::TMenu(const std::string& tildeTitle, finalcut::FWidget* bar, unsigned helpCtx)
    : FMenu{hotText(tildeTitle), bar}
{
    setHelpCtx(helpCtx);
}

// Separators are plain FMenuItem objects, so the cast gives null for them just as for no
// selection, and the menu's own context answers instead.
unsigned TMenu::selectedHelpCtx() const
{
    const auto* item = dynamic_cast<const TMenuItem*>(getSelectedItem());
    return item != nullptr ? item->helpCtx() : helpCtx();
}

void TMenu::onKeyPress(finalcut::FKeyEvent* ev)
{
    if (ev->key() != FKey::F1) {
        FMenu::onKeyPress(ev);
        return;
    }
    ev->accept();
    // Read before the menu closes, because the answer depends on the item selected now.
    const unsigned ctx = selectedHelpCtx();
    closeDropDown(*this);
    showHelp(ctx);
}

TMenuBar::TMenuBar(finalcut::FWidget* parent)
    : FMenuBar{parent}, watch{[this](int cmd, bool) {
          // The new state is ignored: a report about either command rebuilds the labels, and other
          // commands are passed over.
          if (cmd == cmUndo || cmd == cmRedo)
              relabel();
      }}
{
    theBar = this;
    for (const auto& menuDef : menuTree()) {
        menus.push_back(std::make_unique<TMenu>(menuDef.title, this, menuDef.helpCtx));
        TMenu* menu = menus.back().get();
        const auto texts = menuEntryTexts(menuDef.entries);
        for (std::size_t i = 0; i < menuDef.entries.size(); ++i) {
            const MenuEntry& e = menuDef.entries[i];
            if (e.text == nullptr) {
                // Separators take a slot in the flat list as well, since relabel counts on one
                // item for each row.
                entries.push_back(std::make_unique<finalcut::FMenuItem>(menu));
                entries.back()->setSeparator();
            } else {
                entries.push_back(std::make_unique<TMenuItem>(texts[i], menu, e.command, e.helpCtx));
            }
        }
    }
    // Alt-Space opens the system menu, whose title letter cannot be typed.
    if (!getItemList().empty())
        getItemList().front()->addAccelerator(FKey::Meta_space);
}

// Rebuilds the texts of all menus, not just two entries, because a longer suffix can move the
// whole shortcut column. If Undo grew to 20 characters, "Save" would need 18 spaces before F2
// instead of 10.
void TMenuBar::relabel()
{
    auto item = entries.begin();
    for (const auto& menuDef : menuTree())
        for (const std::string& text : menuEntryTexts(menuDef.entries)) {
            if (auto* entry = dynamic_cast<TMenuItem*>(item->get()))
                entry->setTildeText(text);
            // Advances for separators too, although they get no text; otherwise the later labels
            // would land on the wrong items.
            ++item;
        }
}

TMenuBar::~TMenuBar()
{
    // Items go before the menus that are their parents. A FINAL CUT parent deletes its remaining
    // children, so destroying a menu first would leave its items to be deleted twice.
    entries.clear();
    menus.clear();
    theBar = nullptr;
}

// Gives the context of the menu under the selected title, not of an entry in it.
unsigned TMenuBar::selectedHelpCtx() const
{
    const auto* item = getSelectedItem();
    if (item == nullptr)
        return hcNoContext;
    const auto* menu = dynamic_cast<const TMenu*>(item->getMenu());
    return menu != nullptr ? menu->helpCtx() : hcNoContext;
}

void TMenuBar::onKeyPress(finalcut::FKeyEvent* ev)
{
    if (ev->key() != FKey::F1) {
        FMenuBar::onKeyPress(ev);
        return;
    }
    ev->accept();
    const unsigned ctx = selectedHelpCtx();
    finalcut::FKeyEvent escape{finalcut::Event::KeyPress, FKey::Escape};
    FMenuBar::onKeyPress(&escape);
    showHelp(ctx);
}

void TMenuBar::onMouseDown(finalcut::FMouseEvent* ev)
{
    // The bar ignores the mouse while a modal dialog runs, so no menu can be opened over it;
    // release, movement and accelerators follow the same rule.
    if (modalDepth() == 0)
        passLeftButton(ev, [this](finalcut::FMouseEvent* e) { FMenuBar::onMouseDown(e); });
}

void TMenuBar::onMouseUp(finalcut::FMouseEvent* ev)
{
    if (modalDepth() == 0)
        passLeftButton(ev, [this](finalcut::FMouseEvent* e) { FMenuBar::onMouseUp(e); });
}

void TMenuBar::onMouseMove(finalcut::FMouseEvent* ev)
{
    if (modalDepth() == 0)
        passLeftButton(ev, [this](finalcut::FMouseEvent* e) { FMenuBar::onMouseMove(e); });
}

void TMenuBar::onAccel(finalcut::FAccelEvent* ev)
{
    if (modalDepth() == 0)
        FMenuBar::onAccel(ev);
}

// An open drop-down is asked first because its selected entry is more specific than the title on
// the bar.
unsigned menuHelpContext()
{
    if (auto* open = dynamic_cast<TMenu*>(finalcut::FWidget::getOpenMenu()))
        return open->selectedHelpCtx();
    if (theBar != nullptr && theBar->hasSelectedItem())
        return theBar->selectedHelpCtx();
    return hcNoContext;
}
