/*
 * Turns the command table into a menu tree, builds the bar's widgets from it and finds the help
 * topic for what is highlighted. The tree is built once and keeps the table's order, and both the
 * bar's constructor and its later relabelling walk it, so widgets and tree entries must stay in
 * step one for one. A chosen entry only posts its command; the application's event loop runs it in
 * a later pass. Undo and Redo texts change while the program runs, which is why texts are computed
 * apart from the tree.
 */
#include "app/menus.h"

#include <algorithm>

#include "app/tarvomain.h"
#include "shell/cmdtable.h"
#include "shell/commands.h"
#include "shell/helpwin.h"
#include "shell/undo.h"

using finalcut::FKey;

namespace {

const MenuEntry separator{nullptr, 0, nullptr};

// The entry's text with what the program adds to it now (the step Undo and Redo name).
std::string entryText(const MenuEntry& e) { return e.text + undoEntrySuffix(e.command); }

std::size_t textWidth(const std::string& tildeText) { return plainText(tildeText).size(); }

// Set by the bar's constructor and cleared by its destructor, so the free help functions can tell
// whether a bar exists.
TMenuBar* theBar = nullptr;

// F1 in a menu or on the bar: it closes as on ESC, then help shows the topic of what was
// selected.
template <typename Base, typename Menu>
void closeAndShowHelp(Menu& menu, finalcut::FKeyEvent* ev) {
    ev->accept();
    // Read before the Escape below closes the menu, as the selection may be gone afterwards.
    const unsigned ctx = menu.selectedHelpCtx();
    finalcut::FKeyEvent escape{finalcut::Event::KeyPress, FKey::Escape};
    menu.Base::onKeyPress(&escape);
    showHelp(ctx);
}

}  // namespace

namespace {

struct MenuTitle {
    TVDemo::MenuId id;
    const char* title;
    unsigned helpCtx;
};

// The menus in bar order; their entries come from the command table.
const MenuTitle menuTitles[]{
    {TVDemo::MenuId::System, "~\u2261~", hcSystemMenu},
    {TVDemo::MenuId::File, "~F~ile", hcFileMenu},
    {TVDemo::MenuId::Eprom, "~E~prom", hcEpromMenu},
    {TVDemo::MenuId::Channels, "~C~hannels", hcChannelsMenu},
    {TVDemo::MenuId::Options, "~O~ptions", hcOptionsMenu},
};

std::vector<MenuEntry> entriesOf(TVDemo::MenuId id) {
    std::vector<MenuEntry> entries;
    for (const TVDemo::CommandRow& row : TVDemo::commandTable()) {
        if (row.place.menu != id) continue;
        // A separator takes a slot of its own: the File menu's 13 commands and 3 lines make 16
        // entries.
        if (row.place.lineBefore) entries.push_back(separator);
        entries.push_back({row.place.text, row.cmd, row.place.shortcut});
    }
    return entries;
}

std::vector<MenuDefinition> buildMenuTree() {
    std::vector<MenuDefinition> tree;
    for (const MenuTitle& menu : menuTitles) tree.push_back({menu.title, menu.helpCtx, entriesOf(menu.id)});
    return tree;
}

}  // namespace

const std::vector<MenuDefinition>& menuTree() {
    static const std::vector<MenuDefinition> tree = buildMenuTree();
    return tree;
}

std::vector<std::string> menuEntryTexts(const std::vector<MenuEntry>& entries) {
    std::size_t widest = 0;
    for (const auto& e : entries)
        if (e.text != nullptr) widest = std::max(widest, textWidth(entryText(e)));
    std::vector<std::string> texts;
    for (const auto& e : entries) {
        // A separator yields an empty text instead of being skipped, so that texts[i] belongs to
        // entries[i].
        std::string text = e.text != nullptr ? entryText(e) : "";
        // The subtraction cannot wrap, since widest is the maximum over these same texts. With
        // widest 13 ("Export CSV..."), "Open..." has width 7 and gets 13 - 7 + 2 = 8 blanks before
        // F3.
        if (e.shortcut != nullptr) text += std::string(widest - textWidth(text) + 2, ' ') + e.shortcut;
        texts.push_back(text);
    }
    return texts;
}

// ---- Entries and menus ----

TMenuItem::TMenuItem(const std::string& tildeText, finalcut::FWidget* menu, int command, unsigned helpCtx)
    : FMenuItem{hotText(tildeText), menu}, cmd{command}, binding{*this, command} {
    setHelpCtx(helpCtx);
    addCallback("clicked", [this] {
        // The state is checked at the click, and posting lets the menu close before the command
        // runs.
        if (isCommandEnabled(cmd)) postCommand(cmd);
    });
}

void TMenuItem::setTildeText(const std::string& tildeText) { setText(hotText(tildeText)); }

TMenu::TMenu(const std::string& tildeTitle, finalcut::FWidget* bar, unsigned helpCtx)
    : FMenu{hotText(tildeTitle), bar} {
    setHelpCtx(helpCtx);
}

unsigned TMenu::selectedHelpCtx() const {
    // A separator or no selection gives a null item here, and the menu's own topic is used.
    const auto* item = dynamic_cast<const TMenuItem*>(getSelectedItem());
    return item != nullptr ? item->helpCtx() : helpCtx();
}

void TMenu::onKeyPress(finalcut::FKeyEvent* ev) {
    if (ev->key() != FKey::F1) {
        FMenu::onKeyPress(ev);
        return;
    }
    closeAndShowHelp<finalcut::FMenu>(*this, ev);
}

TMenuBar::TMenuBar(finalcut::FWidget* parent)
    : LeftButtonOnly{parent}, watch{[this](int cmd, bool) {
          if (cmd == cmUndo || cmd == cmRedo) relabel();
      }} {
    theBar = this;
    for (const auto& menuDef : menuTree()) {
        menus.push_back(std::make_unique<TMenu>(menuDef.title, this, menuDef.helpCtx));
        TMenu* menu = menus.back().get();
        const auto texts = menuEntryTexts(menuDef.entries);
        for (std::size_t i = 0; i < menuDef.entries.size(); ++i) {
            const MenuEntry& e = menuDef.entries[i];
            if (e.text == nullptr) {
                entries.push_back(std::make_unique<finalcut::FMenuItem>(menu));
                entries.back()->setSeparator();
            } else {
                entries.push_back(
                    std::make_unique<TMenuItem>(texts[i], menu, e.command, commandHelpCtx(e.command)));
            }
        }
    }
    // Alt-Space opens the system menu, whose title letter cannot be typed.
    if (!getItemList().empty()) getItemList().front()->addAccelerator(FKey::Meta_space);
}

// All texts are computed again, not just Undo and Redo, because a longer step name can widen the
// column and move every shortcut of that menu.
void TMenuBar::relabel() {
    auto item = entries.begin();
    for (const auto& menuDef : menuTree())
        for (const std::string& text : menuEntryTexts(menuDef.entries)) {
            // The cast is null for a separator, which keeps its look, but the iterator must still
            // move past it.
            if (auto* entry = dynamic_cast<TMenuItem*>(item->get())) entry->setTildeText(text);
            ++item;
        }
}

TMenuBar::~TMenuBar() {
    // Entries go before menus: each is a child of its menu, which would otherwise delete it first
    // and leave the unique_ptr to delete it again.
    entries.clear();
    menus.clear();
    theBar = nullptr;
}

unsigned TMenuBar::selectedHelpCtx() const {
    const auto* item = getSelectedItem();
    if (item == nullptr) return hcNoContext;
    const auto* menu = dynamic_cast<const TMenu*>(item->getMenu());
    return menu != nullptr ? menu->helpCtx() : hcNoContext;
}

void TMenuBar::onKeyPress(finalcut::FKeyEvent* ev) {
    if (ev->key() != FKey::F1) {
        FMenuBar::onKeyPress(ev);
        return;
    }
    closeAndShowHelp<finalcut::FMenuBar>(*this, ev);
}

bool TMenuBar::acceptsMouse() const { return modalDepth() == 0; }

void TMenuBar::onAccel(finalcut::FAccelEvent* ev) {
    // activateMenuBar sends its event through here too, so it also does nothing while a dialog
    // runs.
    if (modalDepth() == 0) FMenuBar::onAccel(ev);
}

unsigned menuHelpContext() {
    // An open menu is asked before the bar because its entry is the more specific topic.
    if (auto* open = dynamic_cast<TMenu*>(finalcut::FWidget::getOpenMenu())) return open->selectedHelpCtx();
    if (theBar != nullptr && theBar->hasSelectedItem()) return theBar->selectedHelpCtx();
    return hcNoContext;
}

unsigned currentHelpContext() {
    const unsigned fromMenu = menuHelpContext();
    if (fromMenu != hcNoContext) return fromMenu;
    const finalcut::FWidget* focus = finalcut::FWidget::getFocusWidget();
    if (focus == nullptr) focus = finalcut::FWidget::getActiveWindow();
    return helpContextOf(focus);
}
