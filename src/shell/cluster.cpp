/*
 * Draws and drives a group of choices as one focusable control. Each choice is a child row that
 * hands clicks and its accelerator to pressItem(), while keys arrive at the cluster itself. The
 * subclasses decide how a press or an arrow move changes the value and which rows count as marked.
 * The value and the highlighted row are separate state, and a change to either ends in
 * redrawItems().
 */
#include "shell/cluster.h"

#include <cwctype>

using finalcut::FColor;
using finalcut::FKey;
using finalcut::FPoint;
using finalcut::FSize;
using finalcut::FString;

// One row of a cluster: draws itself and passes clicks and its hot letter to the cluster.
class TClusterItem : public finalcut::FWidget {
public:
    TClusterItem(TCluster& owner, std::size_t index, const std::string& tildeText)
        : FWidget(&owner), cluster(owner), index(index), text(dialogHotText(&owner, tildeText)) {
        // Rows never take the focus, so the arrow keys go to the cluster and the group stays one
        // Tab stop.
        unsetFocusable();
        hotPos = finalcut::getHotkeyPos(text, plain);
        // Widget coordinates start at 1: index 2 lies on row 3.
        setGeometry(FPoint{1, 1 + static_cast<int>(index)}, FSize{owner.getWidth(), 1});
        finalcut::setHotkeyViaString(this, text);
    }

    ~TClusterItem() override { delAccelerator(); }

    // A position outside the text means there is no hot letter; the zero returned then matches no
    // typed letter.
    wchar_t hotLetter() const { return hotPos < plain.getLength() ? std::towlower(plain[hotPos]) : L'\0'; }

    void onMouseDown(finalcut::FMouseEvent* ev) override {
        passLeftButton(ev, [this](finalcut::FMouseEvent*) { activate(); });
    }

    void onAccel(finalcut::FAccelEvent* ev) override {
        if (!cluster.isEnabled()) return;
        activate();
        ev->accept();
    }

private:
    void activate() {
        // Focus comes first, so that the redraw in pressItem() already shows the highlight.
        finalcut::setWidgetFocus(&cluster);
        cluster.pressItem(index);
    }

    void draw() override {
        const auto& wc = getColorTheme();
        const bool highlighted = cluster.hasFocus() && cluster.current == index;
        FColor fg = wc->label_fg;
        FColor bg = wc->label_bg;
        if (!cluster.isEnabled()) {
            fg = wc->label_inactive_fg;
            bg = wc->label_inactive_bg;
        } else if (highlighted) {
            fg = wc->toggle_button_active_focus_fg;
            bg = wc->toggle_button_active_focus_bg;
        }
        print() << FPoint{1, 1};
        setColor(wc->label_fg, wc->label_bg);
        print(FString(L" ") + FString(cluster.box(cluster.marked(index))) + FString(L" "));
        // A space, the three-character box and a space take 5 columns, so a row 20 wide shows at
        // most 15 characters of text.
        std::size_t used = 5;
        for (std::size_t i = 0; i < plain.getLength() && used < getWidth(); ++i, ++used) {
            setColor(i == hotPos && cluster.isEnabled() ? wc->label_hotkey_fg : fg, bg);
            print(plain[i]);
        }
        setColor(wc->label_fg, wc->label_bg);
        if (used < getWidth()) print(FString(getWidth() - used, L' '));
    }

    TCluster& cluster;
    std::size_t index;
    FString text;
    FString plain;
    std::size_t hotPos = 0;
};

TCluster::TCluster(finalcut::FWidget* parent, const std::vector<std::string>& tildeTexts,
                   const Bounds& bounds)
    : FWidget(parent) {
    place(*this, bounds);
    setVisibleCursor();
    // The rows belong to the cluster as their parent widget, which deletes them; the vector only
    // refers to them.
    for (std::size_t i = 0; i < tildeTexts.size(); ++i)
        items.push_back(new TClusterItem(*this, i, tildeTexts[i]));
}

void TCluster::setValue(uint16_t v) {
    state = v;
    current = initialItem();
    redrawItems();
}

void TCluster::pressItem(std::size_t item) {
    // This also covers Space in a cluster without items, where current is 0.
    if (item >= items.size()) return;
    current = item;
    press(item);
    redrawItems();
}

void TCluster::onKeyPress(finalcut::FKeyEvent* ev) {
    const FKey key = ev->key();
    if (key == FKey::Up || key == FKey::Left) {
        moveBy(-1);
    } else if (key == FKey::Down || key == FKey::Right) {
        moveBy(1);
    } else if (key == FKey::Space) {
        pressItem(current);
    } else if (!pressByHotLetter(static_cast<wchar_t>(key))) {
        // The event stays unaccepted, so that Enter and other unused keys can reach the dialog.
        return;
    }
    ev->accept();
}

void TCluster::onFocusIn(finalcut::FFocusEvent* ev) {
    redrawItems();
    FWidget::onFocusIn(ev);
}

void TCluster::onFocusOut(finalcut::FFocusEvent* ev) {
    redrawItems();
    FWidget::onFocusOut(ev);
}

// A label's hot key focuses the cluster.
void TCluster::onAccel(finalcut::FAccelEvent* ev) {
    finalcut::setWidgetFocus(this);
    ev->accept();
}

// Column 3 is the middle of the box, after the leading space and the bracket.
void TCluster::draw() { setCursorPos(FPoint{3, 1 + static_cast<int>(current)}); }

void TCluster::moveBy(int step) {
    if (items.empty()) return;
    const int count = static_cast<int>(items.size());
    // Adding count keeps the remainder from going negative: with 3 items, up from 0 gives (0 - 1 +
    // 3) % 3 = 2, and down from 2 gives 6 % 3 = 0.
    current = static_cast<std::size_t>((static_cast<int>(current) + step + count) % count);
    movedTo(current);
    redrawItems();
}

void TCluster::redrawItems() {
    for (TClusterItem* item : items) item->redraw();
    draw();
}

bool TCluster::pressByHotLetter(wchar_t c) {
    if (c > 0xFFFF || !std::iswalnum(static_cast<wint_t>(c))) return false;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i]->hotLetter() == static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)))) {
            pressItem(i);
            return true;
        }
    return false;
}

bool TRadioButtons::marked(std::size_t item) const { return state == item; }
// A value of 9 with 3 items marks nothing, and the highlight then starts on item 0.
std::size_t TRadioButtons::initialItem() const { return state < itemCount() ? state : 0; }
void TRadioButtons::press(std::size_t item) { state = static_cast<uint16_t>(item); }
// Arrow keys select at once here, whereas in check boxes they only move the highlight.
void TRadioButtons::movedTo(std::size_t item) { press(item); }
std::wstring TRadioButtons::box(bool isMarked) const { return isMarked ? L"(\u2022)" : L"( )"; }

bool TCheckBoxes::marked(std::size_t item) const { return (state >> item) & 1u; }
// Flips one bit: pressing item 1 turns 5 (items 0 and 2) into 7, and pressing it again gives 5.
void TCheckBoxes::press(std::size_t item) { state = static_cast<uint16_t>(state ^ (1u << item)); }
void TCheckBoxes::movedTo(std::size_t) {}
std::wstring TCheckBoxes::box(bool isMarked) const { return isMarked ? L"[X]" : L"[ ]"; }
