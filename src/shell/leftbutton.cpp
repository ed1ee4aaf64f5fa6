/*
 * Separates the button bits from the rest, so that effectiveButton gets the buttons alone.
 */
#include "shell/leftbutton.h"

#include "shell/mouseopt.h"

finalcut::MouseButton logicalButtons(const finalcut::FMouseEvent& ev) {
    constexpr int buttonBits = int(finalcut::MouseButton::Left) | int(finalcut::MouseButton::Right) |
                               int(finalcut::MouseButton::Middle);
    const int raw = int(ev.getButton());
    const auto pressed = finalcut::MouseButton(raw & buttonBits);
    if (effectiveButton(pressed) != finalcut::MouseButton::Left) return finalcut::MouseButton::None;
    // The other bits go back in, so a reversed right press keeps them.
    return finalcut::MouseButton((raw & ~buttonBits) | int(finalcut::MouseButton::Left));
}
