// Mouse buttons as the program sees them: only left presses act, and the right button acts as
// the left when the buttons are reversed.
#pragma once

#include <final/final.h>

// The event's buttons after the reversal, or None when the press is to be ignored.
finalcut::MouseButton logicalButtons(const finalcut::FMouseEvent& ev);

// Runs handler with a left-button event, or drops the event.
template <typename Handler>
void passLeftButton(finalcut::FMouseEvent* ev, Handler handler) {
    const finalcut::MouseButton buttons = logicalButtons(*ev);
    if (buttons == finalcut::MouseButton::None) return;
    if (buttons == ev->getButton()) {
        handler(ev);
        return;
    }
    finalcut::FMouseEvent swapped(ev->getType(), ev->getPos(), ev->getTermPos(), buttons);
    handler(&swapped);
}

// A FINAL CUT widget that sees only left presses (after the reversal), and none at all while
// acceptsMouse() says no.
template <typename Base>
class LeftButtonOnly : public Base {
public:
    using Base::Base;

    void onMouseDown(finalcut::FMouseEvent* ev) override {
        passLeft(ev, [this](finalcut::FMouseEvent* e) { Base::onMouseDown(e); });
    }
    void onMouseUp(finalcut::FMouseEvent* ev) override {
        passLeft(ev, [this](finalcut::FMouseEvent* e) { Base::onMouseUp(e); });
    }
    void onMouseMove(finalcut::FMouseEvent* ev) override {
        passLeft(ev, [this](finalcut::FMouseEvent* e) { Base::onMouseMove(e); });
    }
    void onMouseDoubleClick(finalcut::FMouseEvent* ev) override {
        passLeft(ev, [this](finalcut::FMouseEvent* e) { Base::onMouseDoubleClick(e); });
    }

protected:
    // False while the widget ignores the mouse.
    virtual bool acceptsMouse() const { return true; }

    // For handlers of their own: runs handler with the left-button event, if one is to act.
    template <typename Handler>
    void passLeft(finalcut::FMouseEvent* ev, Handler handler) {
        if (acceptsMouse()) passLeftButton(ev, handler);
    }
};
