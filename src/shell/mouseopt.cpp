/*
 * Lets the user tune the double-click delay and swap the mouse buttons, and turns physical buttons
 * into the ones the program acts on. The delay is kept in timer ticks, in a clamped record from
 * which the framework's microsecond interval is set. Moving the speed bar applies a new delay at
 * once, so the click tester beside it is timed against the value being tried. The button swap
 * waits until the dialog ends without Cancel, while Cancel has to put the earlier delay back.
 */
#include "shell/mouseopt.h"

#include <algorithm>
#include <chrono>

#include "shell/cluster.h"
#include "shell/commands.h"
#include "shell/helpctx.h"
#include "shell/helpctxs.h"
#include "shell/palette.h"

using finalcut::FKey;
using finalcut::FPoint;
using finalcut::FSize;
using finalcut::MouseButton;

// Read by effectiveButton() on each call, so a change takes effect with the next mouse event.
bool mouseButtonsReversed = false;

namespace {

// FINAL CUT's own double-click delay until the dialog changes it.
constexpr uint64_t kFrameworkDblclickUs = 500000;
// The PC timer ticks 18.2 times a second.
constexpr uint64_t kTicksPer10Seconds = 182;
constexpr uint64_t kMicrosecondsPer10Seconds = 10000000;

constexpr int kSpeedPageStep = 20;

// The static is set on first use: 500000 us is 9.1 ticks, which rounds to 9 before the clamp.
int& recordedTicks() {
    static int ticks = microsecondsToTicks(kFrameworkDblclickUs);
    return ticks;
}

// A steady clock does not step back when the system time is set, which the unsigned subtraction in
// press() relies on.
uint64_t steadyMicroseconds() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(now).count());
}

}  // namespace

// Exchanges the left and right bits and keeps the others. Left alone becomes right, while both
// held together stay both.
MouseButton effectiveButton(MouseButton physical) {
    if (!mouseButtonsReversed) return physical;
    const int bits = static_cast<int>(physical);
    const int left = static_cast<int>(MouseButton::Left);
    const int right = static_cast<int>(MouseButton::Right);
    const int swapped = (bits & ~(left | right)) | ((bits & left) ? right : 0) | ((bits & right) ? left : 0);
    return static_cast<MouseButton>(swapped);
}

// Negative ticks count as zero, since the cast would turn them into a huge unsigned number. The
// division rounds down: 9 ticks give 494505 us.
uint64_t ticksToMicroseconds(int ticks) {
    return static_cast<uint64_t>(std::max(ticks, 0)) * kMicrosecondsPer10Seconds / kTicksPer10Seconds;
}

int microsecondsToTicks(uint64_t microseconds) {
    // Adding half the divisor rounds to the nearest tick, so 494505 us comes back as 9 and not 8.
    const uint64_t ticks =
        (microseconds * kTicksPer10Seconds + kMicrosecondsPer10Seconds / 2) / kMicrosecondsPer10Seconds;
    return static_cast<int>(std::clamp<uint64_t>(ticks, kDblclickTicksMin, kDblclickTicksMax));
}

int doubleClickTicks() { return recordedTicks(); }

void setDoubleClickTicks(int ticks) {
    recordedTicks() = std::clamp(ticks, kDblclickTicksMin, kDblclickTicksMax);
    // Converts the clamped record, not the argument, so the framework and doubleClickTicks()
    // agree.
    finalcut::FMouseControl::getInstance().setDblclickInterval(ticksToMicroseconds(recordedTicks()));
}

bool DoubleClickDetector::press(uint64_t now, uint64_t interval) {
    const bool isDouble = pending && now - lastPress <= interval;
    // A completed pair is used up, so a third quick press starts a new one. With an interval of
    // 494505, presses at 0, 300000 and 600000 give single, double, single.
    pending = !isDouble;
    lastPress = now;
    return isDouble;
}

// ---- Click tester ----

TClickTester::TClickTester(finalcut::FWidget* parent, const std::string& shown)
    : FWidget(parent), text(shown) {
    unsetFocusable();
}

// FINAL CUT reports the second press of a left double click as a double click, a right one as
// a plain press; both count as presses here, timed against the delay being tried.
void TClickTester::onMouseDown(finalcut::FMouseEvent* ev) {
    if (effectiveButton(ev->getButton()) != MouseButton::Left) return;
    if (!detector.press(steadyMicroseconds(), ticksToMicroseconds(doubleClickTicks()))) return;
    toggled = !toggled;
    redraw();
}

void TClickTester::onMouseDoubleClick(finalcut::FMouseEvent* ev) { onMouseDown(ev); }

void TClickTester::draw() {
    const finalcut::FColorPair colors = paletteColors(toggled ? PAL_LABEL_SELECTED : PAL_LABEL_NORMAL);
    setColor(colors.getForegroundColor(), colors.getBackgroundColor());
    std::string line = text;
    // Pads or cuts the text to the widget's width, so the colours fill the whole row.
    line.resize(getWidth(), ' ');
    print() << FPoint{1, 1} << finalcut::FString{line};
}

// ---- Speed bar ----

int speedBarThumbColumn(int value, int width) {
    const int track = std::max(width - 2, 1);
    const int clamped = std::clamp(value, kDblclickTicksMin, kDblclickTicksMax);
    const int span = kDblclickTicksMax - kDblclickTicksMin;
    return 2 + ((clamped - kDblclickTicksMin) * (track - 1) + span / 2) / span;
}

int speedBarValueAtColumn(int column, int width) {
    // At least 2 here, because track - 1 is the divisor below.
    const int track = std::max(width - 2, 2);
    // A drag beyond either end stays at that end's value.
    const int position = std::clamp(column - 2, 0, track - 1);
    const int span = kDblclickTicksMax - kDblclickTicksMin;
    return kDblclickTicksMin + (position * span + (track - 1) / 2) / (track - 1);
}

TSpeedBar::TSpeedBar(finalcut::FWidget* parent) : FWidget(parent) { setFocusable(); }

// Changes only what the bar shows; moveTo() also puts the delay into effect.
void TSpeedBar::setValue(int value) {
    current = std::clamp(value, kDblclickTicksMin, kDblclickTicksMax);
    if (isShown()) redraw();
}

void TSpeedBar::moveTo(int value) {
    setValue(value);
    setDoubleClickTicks(current);
}

void TSpeedBar::onKeyPress(finalcut::FKeyEvent* ev) {
    switch (ev->key()) {
    case FKey::Left: moveTo(current - 1); break;
    case FKey::Right: moveTo(current + 1); break;
    case FKey::Page_up:
    case FKey::Home: moveTo(kDblclickTicksMin); break;
    case FKey::Page_down:
    case FKey::End: moveTo(kDblclickTicksMax); break;
    // Returns without accepting, so keys the bar has no use for are left to the base class.
    default: FWidget::onKeyPress(ev); return;
    }
    ev->accept();
}

// The arrows step by one; the track pages by the whole range towards the press, and the
// thumb is dragged.
void TSpeedBar::pressedAt(int column) {
    const int width = static_cast<int>(getWidth());
    const int thumb = speedBarThumbColumn(current, width);
    // Taken before any move: a press on the thumb starts a drag and changes nothing, and a press
    // elsewhere ends an earlier drag.
    dragging = column == thumb;
    // The arrows are tested first, since their columns also lie to the left or right of the thumb.
    if (column <= 1)
        moveTo(current - 1);
    else if (column >= width)
        moveTo(current + 1);
    else if (column < thumb)
        moveTo(current - kSpeedPageStep);
    else if (column > thumb)
        moveTo(current + kSpeedPageStep);
}

void TSpeedBar::onMouseDown(finalcut::FMouseEvent* ev) {
    passLeftButton(ev, [this](finalcut::FMouseEvent* e) {
        setFocus();
        pressedAt(e->getX());
    });
}

void TSpeedBar::onMouseMove(finalcut::FMouseEvent* ev) {
    passLeftButton(ev, [this](finalcut::FMouseEvent* e) {
        if (dragging) moveTo(speedBarValueAtColumn(e->getX(), static_cast<int>(getWidth())));
    });
}

void TSpeedBar::onFocusOut(finalcut::FFocusEvent* ev) {
    // A drag does not outlive the focus; later moves are ignored until the thumb is pressed again.
    dragging = false;
    FWidget::onFocusOut(ev);
}

void TSpeedBar::draw() {
    const int width = static_cast<int>(getWidth());
    const finalcut::FColorPair icons = paletteColors(PAL_SCROLL_ICONS);
    const finalcut::FColorPair page = paletteColors(PAL_SCROLL_PAGE);
    print() << FPoint{1, 1};
    setColor(icons.getForegroundColor(), icons.getBackgroundColor());
    print(static_cast<wchar_t>(finalcut::UniChar::BlackLeftPointingPointer));
    setColor(page.getForegroundColor(), page.getBackgroundColor());
    const int thumb = speedBarThumbColumn(current, width);
    for (int column = 2; column < width; ++column) {
        if (column == thumb) {
            setColor(icons.getForegroundColor(), icons.getBackgroundColor());
            print(static_cast<wchar_t>(finalcut::UniChar::BlackRectangle));
            // Back to the track's colours for the cells after the thumb.
            setColor(page.getForegroundColor(), page.getBackgroundColor());
        } else {
            print(static_cast<wchar_t>(finalcut::UniChar::MediumShade));
        }
    }
    setColor(icons.getForegroundColor(), icons.getBackgroundColor());
    print(static_cast<wchar_t>(finalcut::UniChar::BlackRightPointingPointer));
}

// ---- Dialog ----

TMouseDialog::TMouseDialog() : TModalDialog("Mouse options", 34, 12), startDelay(doubleClickTicks()) {
    setHelpCtx(hcMouseOptions);
    auto* tester = new TClickTester(this, "Fast       Medium      Slow");
    place(*tester, Bounds{3, 3, 30, 4});
    delayBar = new TSpeedBar(this);
    place(*delayBar, Bounds{3, 4, 30, 5});
    delayBar->setValue(startDelay);
    // The label is linked to the bar, so the bar has to exist by now.
    addLabel(this, "~M~ouse double click", Bounds{2, 2, 21, 3}, delayBar);
    reverseBox = new TCheckBoxes(this, {"~R~everse mouse buttons"}, Bounds{3, 6, 30, 7});
    reverseBox->setValue(mouseButtonsReversed ? 1 : 0);
    addButton("O~K~", cmOK, Bounds{9, 9, 19, 11}, true);
    addButton("Cancel", cmCancel, Bounds{21, 9, 31, 11});
    delayBar->setFocus();
}

// Bit 0 stands for the first box, matching the 1 or 0 set in the constructor.
bool TMouseDialog::reverseChecked() const { return (reverseBox->value() & 1) != 0; }

void runMouseOptions() {
    TMouseDialog dialog;
    if (dialog.execute() == cmCancel) {
        // The bar has already applied its moves, so cancelling must set the old delay again;
        // otherwise the delay needs no further step.
        setDoubleClickTicks(dialog.savedDelay());
        return;
    }
    mouseButtonsReversed = dialog.reverseChecked();
}
