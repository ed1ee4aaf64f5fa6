#include "shell/history.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <map>

#include "shell/dialogs.h"
#include "shell/mouseopt.h"
#include "shell/palette.h"

using finalcut::FKey;
using finalcut::FPoint;
using finalcut::FSize;

namespace {

// Keys that insert a character; special and Alt keys lie above the character range.
bool typesCharacter(FKey key) {
    const auto code = static_cast<uint32_t>(key);
    return code >= 0x20 && code != 0x7F && code < 0x01000000;
}

bool isCursorKey(FKey key) {
    return key == FKey::Left || key == FKey::Right || key == FKey::Home || key == FKey::End;
}

// Keys that take the selected text away: a typed character replaces it, the deleting keys
// remove it.
bool consumesSelection(FKey key) {
    const auto code = static_cast<uint32_t>(key);
    return (code >= 0x20 && code <= 0x10FFFF) || key == FKey::Backspace || key == FKey::Erase ||
           key == FKey::Del_char;
}

std::map<int, std::deque<std::string>>& store() {
    static std::map<int, std::deque<std::string>> entries;
    return entries;
}

bool isBlank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

constexpr std::size_t kListRows = 6;

// The list box keeps Escape for its incremental search; here Escape closes the list.
class THistoryList final : public TListBox {
public:
    THistoryList(finalcut::FWidget* parent, std::function<void()> cancel)
        : TListBox(parent), onCancel(std::move(cancel)) {}

    void onKeyPress(finalcut::FKeyEvent* ev) override {
        if (!finalcut::isEscapeKey(ev->key())) {
            TListBox::onKeyPress(ev);
            return;
        }
        ev->accept();
        onCancel();
    }

private:
    std::function<void()> onCancel;
};

// The drop-down list of a line's earlier entries; Enter or a double click picks one, Escape
// picks none. The list's own frame is the window's.
class THistoryWindow final : public TFramedDialog {
public:
    THistoryWindow(const finalcut::FRect& bounds, const std::vector<std::string>& entries)
        : TFramedDialog("", finalcut::FWidget::getMainWidget()) {
        setModal();
        unsetShadow();
        // Window positions count from the row below the menu bar.
        setGeometry(FPoint{bounds.getX(), bounds.getY() - 1}, bounds.getSize());
        list.ignorePadding();
        list.setGeometry(FPoint{1, 1}, getSize());
        for (const std::string& entry : entries) list.insert(screenString(entry));
        // The first entry is the line's own text; the one before it is the likely pick.
        list.setCurrentItem(entries.size() > 1 ? 2 : 1);
        list.addCallback("clicked", [this] { pick(); });
        list.setFocus();
    }

    bool run() {
        ModalRun modal;
        return exec() == ResultCode::Accept;
    }

    std::string picked() const { return choice; }

private:
    void pick() {
        choice = list.getItem(list.currentItem()).getText().toString();
        done(ResultCode::Accept);
    }

    THistoryList list{this, [this] { done(ResultCode::Reject); }};
    std::string choice;
};

// Terminal position and size: below the line when there is room, else above it; within the
// screen's width.
finalcut::FRect historyBounds(const finalcut::FWidget& line, std::size_t entryCount) {
    const auto rows = std::min(entryCount, kListRows) + 2;
    const auto width = std::max<std::size_t>(line.getWidth() + 2, 12);
    const auto screenWidth = static_cast<int>(finalcut::FVTerm::getFOutput()->getColumnNumber());
    const auto screenHeight = static_cast<int>(finalcut::FVTerm::getFOutput()->getLineNumber());
    const FPoint pos = line.getTermPos();
    // The list's text then stands under the line's text.
    int x = std::max(1, std::min(pos.getX() - 2, screenWidth - static_cast<int>(width)));
    int y = pos.getY() + 1;
    if (y + static_cast<int>(rows) - 1 > screenHeight) y = std::max(1, pos.getY() - static_cast<int>(rows));
    return finalcut::FRect{FPoint{x, y}, FSize{width, rows}};
}

}  // namespace

void historyAdd(int historyId, const std::string& text) {
    if (isBlank(text)) return;
    auto& entries = store()[historyId];
    entries.erase(std::remove(entries.begin(), entries.end(), text), entries.end());
    entries.push_front(text);
    if (entries.size() > kHistoryDepth) entries.pop_back();
}

std::vector<std::string> historyEntries(int historyId) {
    const auto found = store().find(historyId);
    if (found == store().end()) return {};
    return {found->second.begin(), found->second.end()};
}

void historyClearAll() { store().clear(); }

TInputLine::TInputLine(finalcut::FWidget* parent, int historyId) : FLineEdit(parent), history(historyId) {}

TInputLine::~TInputLine() { recordHistory(); }

void TInputLine::recordHistory() const {
    if (history != 0) historyAdd(history, getText().toString());
}

void TInputLine::openHistory() {
    if (history == 0) return;
    recordHistory();
    const auto entries = historyEntries(history);
    if (entries.empty()) return;
    THistoryWindow window(historyBounds(*this, entries.size()), entries);
    const bool picked = window.run();
    // The end of the modal run hands the focus to the dialog, which may give it elsewhere.
    setFocus();
    if (picked) {
        setText(window.picked());
        setSelected(hasFocus());
    }
    redraw();
}

void TInputLine::onKeyPress(finalcut::FKeyEvent* ev) {
    if (ev->key() == FKey::Down && history != 0) {
        openHistory();
        ev->accept();
        return;
    }
    if (selected && consumesSelection(ev->key())) {
        setText("");
        setSelected(false);
    } else if (isCursorKey(ev->key())) {
        setSelected(false);
    }
    // A full FLineEdit swallows every key that types nothing (Escape, F1, Alt+letter), so the
    // dialog never sees them; with room for one more character such keys pass on as usual.
    const bool full = getText().getLength() >= getMaxLength();
    if (full && !typesCharacter(ev->key())) {
        setMaxLength(getMaxLength() + 1);
        FLineEdit::onKeyPress(ev);
        setMaxLength(getMaxLength() - 1);
        return;
    }
    FLineEdit::onKeyPress(ev);
}

void TInputLine::onMouseDown(finalcut::FMouseEvent* ev) {
    if (effectiveButton(ev->getButton()) == finalcut::MouseButton::Left) setSelected(false);
    passLeftButton(ev, [this](finalcut::FMouseEvent* e) { FLineEdit::onMouseDown(e); });
}

void TInputLine::selectAll() {
    selected = true;
    setCursorPosition(getText().getLength() + 1);
}

bool TInputLine::setFocus(bool enable) {
    if (enable)
        selectAll();
    else
        selected = false;
    return FLineEdit::setFocus(enable);
}

void TInputLine::onFocusIn(finalcut::FFocusEvent* ev) {
    selectAll();
    FLineEdit::onFocusIn(ev);
}

void TInputLine::onFocusOut(finalcut::FFocusEvent* ev) {
    selected = false;
    recordHistory();
    FLineEdit::onFocusOut(ev);
}

// The selection covers the whole text; it shows as the focused colours reversed.
void TInputLine::resetColors() {
    FLineEdit::resetColors();
    if (selected && hasFocus()) {
        const finalcut::FColorPair focused = paletteColors(PAL_INPUT_SELECTED);
        setForegroundColor(focused.getBackgroundColor());
        setBackgroundColor(focused.getForegroundColor());
    }
}

void TInputLine::setSelected(bool on) {
    if (selected == on) return;
    selected = on;
    resetColors();
    if (isShown()) redraw();
}

THistory::THistory(finalcut::FWidget* parent, TInputLine* linked) : FWidget(parent), link(linked) {
    setGeometry(FPoint{link->getX() + static_cast<int>(link->getWidth()), link->getY()}, FSize{3, 1});
    unsetFocusable();
    THistory::resetColors();
}

void THistory::onMouseDown(finalcut::FMouseEvent* ev) {
    passLeftButton(ev, [this](finalcut::FMouseEvent*) {
        link->setFocus();
        link->openHistory();
    });
}

void THistory::resetColors() {
    const finalcut::FColorPair sides = paletteColors(PAL_HISTORY_SIDES);
    setForegroundColor(sides.getForegroundColor());
    setBackgroundColor(sides.getBackgroundColor());
    FWidget::resetColors();
}

void THistory::draw() {
    const finalcut::FColorPair sides = paletteColors(PAL_HISTORY_SIDES);
    const finalcut::FColorPair arrow = paletteColors(PAL_HISTORY_BUTTON);
    print() << FPoint{1, 1};
    setColor(sides.getForegroundColor(), sides.getBackgroundColor());
    print(static_cast<wchar_t>(finalcut::UniChar::RightHalfBlock));
    setColor(arrow.getForegroundColor(), arrow.getBackgroundColor());
    print(static_cast<wchar_t>(finalcut::UniChar::DownwardsArrow));
    setColor(sides.getForegroundColor(), sides.getBackgroundColor());
    print(static_cast<wchar_t>(finalcut::UniChar::LeftHalfBlock));
}
