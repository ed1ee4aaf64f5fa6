/*
 * Draws the row of status items and turns both clicks and keys into command numbers for one
 * handler. The item table feeds the drawing, the click spans and the key widgets, so an item's
 * text and its clickable columns stay in step. Keys arrive through one-cell widgets that draw
 * nothing, while a click needs press and release on the same item. Disabled commands are only
 * greyed here; the handler still receives them.
 */
#include "shell/statusline.h"

#include "shell/commands.h"
#include "shell/dialogs.h"

using finalcut::FKey;
using finalcut::FPoint;
using finalcut::FSize;

// One per key, outside every window, so that its key reaches it while dialogs run too.
class TStatusKey final : public finalcut::FWidget {
public:
    TStatusKey(finalcut::FWidget* parent, FKey key, int cmd, TStatusLine::Handler handler)
        : FWidget{parent}, cmd{cmd}, handler{std::move(handler)} {
        setGeometry(FPoint{1, 1}, FSize{1, 1}, false);
        unsetFocusable();
        getRootWidget()->setAcceleratorList().push_back({key, this});
    }

    void onAccel(finalcut::FAccelEvent* ev) override {
        ev->accept();
        handler(cmd);
    }

private:
    void draw() override {}

    int cmd;
    TStatusLine::Handler handler;
};

const std::vector<StatusItem>& statusItems() {
    static const std::vector<StatusItem> items{
        {"~F1~ Help", FKey::F1, cmHelp},      {"~F2~ Save", FKey::F2, cmSaveImage},
        {"~F3~ Load", FKey::F3, cmOpenImage}, {"~F6~ Next", FKey::F6, cmNext},
        {"~F10~ Menu", FKey::F10, cmMenu},    {"~Alt-X~ Exit", FKey::Meta_x, cmQuit},
    };
    return items;
}

const std::vector<ShortcutKey>& menuShortcutKeys() {
    static const std::vector<ShortcutKey> keys{{kKeyAltBackspace, cmUndo}, {FKey::Ctrl_y, cmRedo}};
    return keys;
}

// The spans are half-open and lie edge to edge: "~F1~ Help" has 7 visible characters, 9 with its
// two spaces, giving 0 to 9, and "~F2~ Save" follows with 9 to 18.
std::vector<std::pair<int, int>> statusItemSpans(const std::vector<StatusItem>& items) {
    std::vector<std::pair<int, int>> spans;
    int column = 0;
    for (const auto& item : items) {
        const int width = static_cast<int>(plainText(item.text).size()) + 2;
        spans.emplace_back(column, column + width);
        column += width;
    }
    return spans;
}

// With the program's own items, column 8 is still item 0 and column 9 is item 1; a column past the
// last span gives -1.
int statusItemAt(const std::vector<StatusItem>& items, int column) {
    const auto spans = statusItemSpans(items);
    for (std::size_t i = 0; i < spans.size(); ++i)
        if (column >= spans[i].first && column < spans[i].second) return static_cast<int>(i);
    return -1;
}

// onCommand is moved into the member first, so the key widgets below must copy handler, not the
// parameter. The watch redraws the line because draw reads the enabled states afresh.
TStatusLine::TStatusLine(finalcut::FWidget* parent, const Bounds& onScreen, Handler onCommand)
    : FWindow{parent}, handler{std::move(onCommand)}, watch{[this](int, bool) { redraw(); }} {
    ignorePadding();
    setBounds(onScreen);
    unsetShadow();
    unsetFocusable();
    setAlwaysOnTop();
    // Menu widgets keep their mouse while a dialog runs, as the help key does.
    setFlags().menu_widget = true;
    for (const auto& item : statusItems())
        if (item.key != FKey::F10)  // F10 belongs to the menu bar
            new TStatusKey{parent, item.key, item.command, handler};
    for (const auto& shortcut : menuShortcutKeys())
        new TStatusKey{parent, shortcut.key, shortcut.command, handler};
}

void TStatusLine::setBounds(const Bounds& onScreen) { setGeometry(screenRect(onScreen), false); }

void TStatusLine::draw() {
    const auto& theme = getColorTheme();
    setColor(theme->menu_active_fg, theme->menu_active_bg);
    clearArea();
    print() << FPoint{1, 1};
    for (const auto& item : statusItems()) {
        const bool enabled = isCommandEnabled(item.command);
        const auto normalFg = enabled ? theme->menu_active_fg : theme->menu_inactive_fg;
        const auto hotFg = enabled ? theme->menu_hotkey_fg : theme->menu_inactive_fg;
        setColor(normalFg, theme->menu_active_bg);
        print(' ');
        bool hot = false;
        for (const char* c = item.text; *c != '\0'; ++c) {
            // A tilde switches the colour and prints nothing, which keeps the drawn width equal to
            // the span from statusItemSpans.
            if (*c == '~') {
                hot = !hot;
                setColor(hot ? hotFg : normalFg, theme->menu_active_bg);
                continue;
            }
            print(static_cast<wchar_t>(*c));
        }
        print(' ');
    }
}

int TStatusLine::itemAt(const finalcut::FMouseEvent& ev) const {
    // Mouse positions count from 1, the spans from 0.
    return statusItemAt(statusItems(), ev.getX() - 1);
}

void TStatusLine::onMouseDown(finalcut::FMouseEvent* ev) {
    passLeftButton(ev, [this](finalcut::FMouseEvent* e) { pressed = itemAt(*e); });
}

void TStatusLine::onMouseUp(finalcut::FMouseEvent* ev) {
    passLeftButton(ev, [this](finalcut::FMouseEvent* e) {
        const int item = itemAt(*e);
        // Without the test for item >= 0, a press and a release both outside the items would match
        // as -1 and index the table out of range.
        const bool same = item >= 0 && item == pressed;
        // Cleared before the handler runs, so a later release without a new press finds nothing to
        // match.
        pressed = -1;
        if (same) handler(statusItems()[static_cast<std::size_t>(item)].command);
    });
}
