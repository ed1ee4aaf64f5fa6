#include "shell/history.h"

#include <algorithm>
#include <deque>
#include <map>

#include "shell/palette.h"

using finalcut::FKey;
using finalcut::FPoint;
using finalcut::FSize;

namespace {

std::map<int, std::deque<std::string>>& store() {
    static std::map<int, std::deque<std::string>> entries;
    return entries;
}

bool isBlank(const std::string& text) {
    return text.find_first_not_of(' ') == std::string::npos;
}

constexpr std::size_t LIST_ROWS = 6;

// The drop-down list of a line's earlier entries; Enter or a double click picks one.
class THistoryWindow final : public finalcut::FDialog {
public:
    THistoryWindow(finalcut::FWidget* parent, const finalcut::FRect& bounds,
                   const std::vector<std::string>& entries)
        : FDialog(parent) {
        setModal();
        unsetTitlebarButtonVisibility();
        setResizeable(false);
        setMinimizable(false);
        ignorePadding();
        setGeometry(bounds.getPos(), bounds.getSize());
        list.setGeometry(FPoint{1, 1}, FSize{bounds.getWidth() - 2, bounds.getHeight() - 2});
        for (const std::string& entry : entries)
            list.insert(finalcut::FString{entry});
        list.addCallback("clicked", [this] { pick(); });
        list.setFocus();
    }

    std::string picked() const { return choice; }

private:
    void pick() {
        choice = list.getItem(list.currentItem()).getText().toString();
        done(ResultCode::Accept);
    }

    finalcut::FListBox list{this};
    std::string choice;
};

// Below the line when there is room, else above it; within the screen's width.
finalcut::FRect historyBounds(const finalcut::FWidget& line, std::size_t entryCount) {
    const auto rows = std::min(entryCount, LIST_ROWS) + 2;
    const auto width = std::max<std::size_t>(line.getWidth() + 2, 12);
    const auto screenWidth = static_cast<int>(finalcut::FVTerm::getFOutput()->getColumnNumber());
    const auto screenHeight = static_cast<int>(finalcut::FVTerm::getFOutput()->getLineNumber());
    const FPoint pos = line.getTermPos();
    int x = std::max(1, std::min(pos.getX() - 1, screenWidth - static_cast<int>(width) + 1));
    int y = pos.getY() + 1;
    if (y + static_cast<int>(rows) - 1 > screenHeight)
        y = std::max(1, pos.getY() - static_cast<int>(rows));
    return finalcut::FRect{FPoint{x, y}, FSize{width, rows}};
}

}  // namespace

void historyAdd(int historyId, const std::string& text) {
    if (isBlank(text))
        return;
    auto& entries = store()[historyId];
    entries.erase(std::remove(entries.begin(), entries.end(), text), entries.end());
    entries.push_front(text);
    if (entries.size() > HISTORY_DEPTH)
        entries.pop_back();
}

std::vector<std::string> historyEntries(int historyId) {
    const auto found = store().find(historyId);
    if (found == store().end())
        return {};
    return {found->second.begin(), found->second.end()};
}

void historyClearAll() { store().clear(); }

TInputLine::TInputLine(finalcut::FWidget* parent, int historyId)
    : FLineEdit(parent), history(historyId) {}

TInputLine::~TInputLine() { recordHistory(); }

void TInputLine::recordHistory() const {
    if (history != 0)
        historyAdd(history, getText().toString());
}

void TInputLine::openHistory() {
    const auto entries = historyEntries(history);
    if (history == 0 || entries.empty())
        return;
    THistoryWindow window(getParentWidget(), historyBounds(*this, entries.size()), entries);
    if (window.exec() != finalcut::FDialog::ResultCode::Accept)
        return;
    setText(window.picked());
    historyPicked();
    redraw();
}

void TInputLine::onKeyPress(finalcut::FKeyEvent* ev) {
    if (ev->key() == FKey::Down && history != 0) {
        openHistory();
        ev->accept();
        return;
    }
    FLineEdit::onKeyPress(ev);
}

void TInputLine::onFocusOut(finalcut::FFocusEvent* ev) {
    recordHistory();
    FLineEdit::onFocusOut(ev);
}

THistory::THistory(finalcut::FWidget* parent, TInputLine* linked) : FWidget(parent), link(linked) {
    setGeometry(FPoint{link->getX() + static_cast<int>(link->getWidth()), link->getY()},
                FSize{3, 1});
    unsetFocusable();
    THistory::resetColors();
}

void THistory::onMouseDown(finalcut::FMouseEvent* ev) {
    if (ev->getButton() != finalcut::MouseButton::Left)
        return;
    link->setFocus();
    link->openHistory();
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
