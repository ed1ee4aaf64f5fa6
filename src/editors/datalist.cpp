#include "editors/datalist.h"

#include "shell/commands.h"

using finalcut::FKey;
using finalcut::FPoint;
using finalcut::FSize;
using finalcut::FString;

namespace {

// The row under the top frame row that shows the column names.
constexpr int kHeaderRow = 1;

bool isBrowsingKey(FKey key) {
    return key == FKey::Up || key == FKey::Down || key == FKey::Page_up || key == FKey::Page_down ||
           key == FKey::Home || key == FKey::End;
}

}  // namespace

TDataList::TDataList(TDataWindow* window, int count) : TListBox(window), itemCount(count) {
    ignorePadding();
    fillWindow(*window);
    window->list = this;
}

void TDataList::fillWindow(const finalcut::FWidget& window) {
    // The list's own border cells fall on the window's frame and header row, which it leaves
    // undrawn; counted from the window's corner, column c is x = c + 1.
    setGeometry(FPoint{1, kHeaderRow + 1}, FSize{window.getWidth(), window.getHeight() - kHeaderRow});
    // One column of indent before the text and one after it: a longer row would bring up
    // a horizontal scroll bar, which these lists do not have.
    textColumns = window.getWidth() - 4;
}

int TDataList::focusedItem() const { return static_cast<int>(currentItem()) - 1; }

void TDataList::focusItem(int item) {
    const int now = focusedItem();
    if (item == now + 1)
        sendKey(FKey::Down);
    else if (item == now - 1)
        sendKey(FKey::Up);
    else if (item == 0)
        sendKey(FKey::Home);
    else if (item == itemCount - 1)
        sendKey(FKey::End);
    else if (item != now)
        setCurrentItem(static_cast<std::size_t>(item + 1));
}

void TDataList::reloadRows() {
    for (int i = 0; i < itemCount; ++i) {
        const FString text{screenString(getText(i, textColumns))};
        if (static_cast<int>(getCount()) <= i)
            insert(text);
        else
            getItem(static_cast<std::size_t>(i + 1)).setText(text);
    }
    redraw();
}

void TDataList::putEvent(int cmd) { postCommand(cmd, this); }

void TDataList::onKeyPress(finalcut::FKeyEvent* ev) {
    if (!acceptsInput()) return;
    const FKey key = ev->key();
    if (finalcut::isEnterKey(key)) {
        ev->accept();
        openFocused();
    } else if (isBrowsingKey(key)) {
        FListBox::onKeyPress(ev);
    }
}

void TDataList::onMouseDoubleClick(finalcut::FMouseEvent* ev) {
    passLeft(ev, [this](finalcut::FMouseEvent* e) {
        const int before = focusedItem();
        // The second press lands as a single one would: a row other than the focused one
        // only takes the focus.
        FListBox::onMouseDown(e);
        if (onRow(e->getPos()) && focusedItem() == before) openFocused();
    });
}

void TDataList::onWheel(finalcut::FWheelEvent* ev) {
    if (acceptsInput()) FListBox::onWheel(ev);
}

void TDataList::updateInputState() {
    for (auto* child : getChildren())
        if (auto* bar = dynamic_cast<finalcut::FScrollbar*>(child)) bar->setEnable(acceptsInput());
}

void TDataList::sendKey(FKey key) {
    finalcut::FKeyEvent ev{finalcut::Event::KeyPress, key};
    FListBox::onKeyPress(&ev);
}

bool TDataList::onRow(const FPoint& pos) const {
    return pos.getX() > 1 && pos.getX() < static_cast<int>(getWidth()) && pos.getY() > 1 &&
           pos.getY() < static_cast<int>(getHeight());
}

TDataWindow::TDataWindow(const std::string& title, const Bounds& onDesktop, unsigned helpCtx,
                         const std::string& header)
    : TFixedWindow(title, onDesktop, helpCtx) {
    addStaticText(this, header, Bounds{1, kHeaderRow, onDesktop.width() - 1, kHeaderRow + 1});
}

void TDataWindow::setBounds(const Bounds& onDesktop) {
    TFixedWindow::setBounds(onDesktop);
    if (list != nullptr) list->fillWindow(*this);
}

void TDataWindow::refreshData() {
    if (list != nullptr) list->receiveCommand(cmRefreshData);
}

void TStepDialog::handleCommand(int cmd) {
    if (cmd == cmNextItem || cmd == cmPrevItem) {
        stepPressed(cmd);
        cmd = cmOK;
    }
    TModalDialog::handleCommand(cmd);
}
