// Mouse options for the run: button reversal and the double-click speed, and the dialog that
// sets them.
#pragma once

#include <cstdint>
#include <string>

#include <final/final.h>

#include "shell/dialogs.h"

class TCheckBoxes;

// When set, the right button acts as the left one and the left as the right.
extern bool mouseButtonsReversed;

// The buttons of a press as the program sees them, after the reversal.
finalcut::MouseButton effectiveButton(finalcut::MouseButton physical);

// The double-click delay in clock ticks of the PC timer (18.2 a second), as the speed bar
// shows it (1 fast .. 20 slow).
constexpr int kDblclickTicksMin = 1;
constexpr int kDblclickTicksMax = 20;
uint64_t ticksToMicroseconds(int ticks);
int microsecondsToTicks(uint64_t microseconds);
int doubleClickTicks();
// Records the delay and hands it to FINAL CUT at once.
void setDoubleClickTicks(int ticks);

// Two presses of the acting button within the double-click delay make a double click; the
// press after one starts afresh.
class DoubleClickDetector {
public:
    bool press(uint64_t nowMicroseconds, uint64_t intervalMicroseconds);

private:
    bool pending = false;
    uint64_t lastPress = 0;
};

// The text "Fast       Medium      Slow" above the speed bar: a double click on it flips it
// between the normal and the selected label colour, so the chosen speed can be tried.
class TClickTester final : public finalcut::FWidget {
public:
    TClickTester(finalcut::FWidget* parent, const std::string& text);

    void onMouseDown(finalcut::FMouseEvent* ev) override;
    void onMouseDoubleClick(finalcut::FMouseEvent* ev) override;

private:
    void draw() override;

    std::string text;
    bool toggled = false;
    DoubleClickDetector detector;
};

// Geometry of the speed bar: a left arrow, the track and a right arrow in `width` columns
// (1-based), the thumb on the track standing for the value.
int speedBarThumbColumn(int value, int width);
int speedBarValueAtColumn(int column, int width);

// The double-click speed bar: the arrow keys, Home, End and the mouse move it, and every
// change reaches the program's double-click delay at once.
class TSpeedBar final : public finalcut::FWidget {
public:
    explicit TSpeedBar(finalcut::FWidget* parent);

    int value() const { return current; }
    void setValue(int value);

    void onKeyPress(finalcut::FKeyEvent* ev) override;
    void onMouseDown(finalcut::FMouseEvent* ev) override;
    void onMouseMove(finalcut::FMouseEvent* ev) override;
    void onFocusOut(finalcut::FFocusEvent* ev) override;

private:
    void draw() override;
    void moveTo(int value);
    void pressedAt(int column);

    int current = kDblclickTicksMin;
    bool dragging = false;
};

// "Mouse options": the click tester, the speed bar and the button reversal.
class TMouseDialog final : public TModalDialog {
public:
    TMouseDialog();

    int savedDelay() const { return startDelay; }
    bool reverseChecked() const;

private:
    TSpeedBar* delayBar;
    TCheckBoxes* reverseBox;
    int startDelay;
};

// The Mouse command: the dialog, its choices kept for the run.
void runMouseOptions();
