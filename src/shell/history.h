// History lists of input lines: what was typed into a line is remembered for the run under
// the line's history id, and can be picked again from a small list below the line.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <final/final.h>

// At most this many entries are kept per history id; the oldest go first.
constexpr std::size_t kHistoryDepth = 20;

// Adds text as the newest entry of the id; an earlier equal entry moves up instead of being
// kept twice, and empty or blank text is not remembered.
void historyAdd(int historyId, const std::string& text);
// The entries of the id, newest first.
std::vector<std::string> historyEntries(int historyId);
void historyClearAll();

// The program's text input line. Taking the focus selects its whole text, which a typed
// character then replaces. With a history id (non-zero) its text is remembered when the line
// loses the focus, and the Down key opens the list of earlier entries.
class TInputLine : public finalcut::FLineEdit {
public:
    explicit TInputLine(finalcut::FWidget* parent, int historyId = 0);
    ~TInputLine() override;

    int historyId() const { return history; }
    // Records the text, then opens the history list below the line with the entry before it
    // chosen; a picked entry replaces the text.
    void openHistory();
    void recordHistory() const;

    void onKeyPress(finalcut::FKeyEvent* ev) override;
    void onMouseDown(finalcut::FMouseEvent* ev) override;
    // A line focused before its dialog runs gets no focus-in event, so both select.
    bool setFocus(bool enable = true) override;
    void onFocusIn(finalcut::FFocusEvent* ev) override;
    void onFocusOut(finalcut::FFocusEvent* ev) override;
    void resetColors() override;

    bool hasSelection() const { return selected; }

private:
    void setSelected(bool on);
    void selectAll();

    int history;
    bool selected = false;
};

// The small button right of an input line that opens the line's history list.
class THistory : public finalcut::FWidget {
public:
    THistory(finalcut::FWidget* parent, TInputLine* link);

    void onMouseDown(finalcut::FMouseEvent* ev) override;
    void resetColors() override;

private:
    void draw() override;

    TInputLine* link;
};
