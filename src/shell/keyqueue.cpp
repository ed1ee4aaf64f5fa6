#include "shell/keyqueue.h"

#include <deque>

#include <final/final.h>

#include "shell/escapekey.h"

using finalcut::FApplication;
using finalcut::FKey;
using finalcut::FKeyboard;
using finalcut::FKeyEvent;
using finalcut::FWidget;

namespace {

struct WaitingKey {
    FKey key;
    bool lonePress;  // the framework's lone Escape: a key press and nothing else
};

std::deque<WaitingKey>& waiting() {
    static std::deque<WaitingKey> keys;
    return keys;
}

KeyGate& keyGate() {
    static KeyGate gate = nullptr;
    return gate;
}

FWidget* keyboardTarget() {
    if (FWidget* focus = FWidget::getFocusWidget()) return focus;
    return FWidget::getMainWidget();
}

// A window that is being closed still holds the focus until its modal run has ended.
bool closingWindow(FWidget* target) {
    if (target == nullptr) return false;
    FWidget* window = finalcut::FWindow::getWindowWidget(target);
    return window != nullptr && !window->isShown();
}

// A dialog that opens empties the framework's buffer: the bytes of a key still on their way
// would be lost, so nothing that may open one runs before they are complete.
bool settled(bool commandDue) {
    return !commandDue && !keyBytesWaiting() && !closingWindow(keyboardTarget());
}

bool sendKey(FWidget* target, finalcut::Event type, FKey key) {
    FKeyEvent ev{type, key};
    FApplication::sendEvent(target, &ev);
    return ev.isAccepted();
}

bool sendAccelerator(FWidget& owner, FKey key) {
    for (const auto& item : owner.getAcceleratorList()) {
        if (item.key != key) continue;
        finalcut::FAccelEvent ev{finalcut::Event::Accelerator, FWidget::getFocusWidget()};
        FApplication::sendEvent(item.object, &ev);
        return ev.isAccepted();
    }
    return false;
}

// The framework's accelerators: the active window's, then the application's own. Alt with a
// digit never switches windows here: in this program it is a hot key of the window in use.
void sendAccelerators(FKey key) {
    if (FWidget::getOpenMenu() != nullptr) return;
    if (FWidget* window = finalcut::FWindow::getActiveWindow();
        window != nullptr && sendAccelerator(*window, key))
        return;
    if (FApplication* app = FApplication::getApplicationObject()) sendAccelerator(*app, key);
}

// What the framework does with a key press, for the view that has the focus now.
void deliver(const WaitingKey& waitingKey) {
    FWidget* target = keyboardTarget();
    if (target == nullptr) return;
    FApplication::setKeyboardWidget(target);
    if (waitingKey.lonePress) {
        sendKey(target, finalcut::Event::KeyPress, waitingKey.key);
        return;
    }
    if (waitingKey.key == FKey::Ctrl_l) {
        if (FApplication* app = FApplication::getApplicationObject()) app->redraw();
        return;
    }
    const bool down = sendKey(target, finalcut::Event::KeyDown, waitingKey.key);
    const bool press = sendKey(target, finalcut::Event::KeyPress, waitingKey.key);
    if (!down && !press) sendAccelerators(waitingKey.key);
    // The key may have closed the view; the framework forgets a keyboard widget that goes.
    if (FWidget* still = FApplication::getKeyboardWidget())
        sendKey(still, finalcut::Event::KeyUp, waitingKey.key);
}

}  // namespace

void setKeyGate(KeyGate gate) { keyGate() = gate; }

void installKeyQueue() {
    FKeyboard& keyboard = FKeyboard::getInstance();
    keyboard.setPressCommand(finalcut::FKeyboardCommand{[&keyboard] {
        waiting().push_back({keyboard.getKey(), false});
    }});
    keyboard.setReleaseCommand(finalcut::FKeyboardCommand{[] {}});
    keyboard.setEscPressedCommand(finalcut::FKeyboardCommand{[] {
        waiting().push_back({FKey::Escape, true});
    }});
}

bool deliverWaitingKey(bool commandDue) {
    if (waiting().empty() || !settled(commandDue)) return false;
    const WaitingKey next = waiting().front();
    waiting().pop_front();
    if (keyGate() == nullptr || keyGate()(next.key)) deliver(next);
    return true;
}

bool inputPending(bool commandDue) {
    return closingWindow(keyboardTarget()) || (!waiting().empty() && settled(commandDue));
}
