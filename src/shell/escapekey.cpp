#include "shell/escapekey.h"

#include <final/final.h>

using finalcut::FKeyboard;

namespace {

// Long enough that the framework never times out a waiting byte by itself.
constexpr uint64_t kHeldTimeoutUs = 3'600'000'000ULL;

struct KeyTimeout {
    uint64_t wanted = FKeyboard::getKeypressTimeout();
    bool held = false;
};

KeyTimeout& keyTimeout() {
    static KeyTimeout timeout;
    return timeout;
}

void holdFrameworkTimeout(bool hold) {
    KeyTimeout& timeout = keyTimeout();
    timeout.held = hold;
    FKeyboard::setKeypressTimeout(hold ? kHeldTimeoutUs : timeout.wanted);
}

bool bytesWaiting(FKeyboard& keyboard) { return keyboard.getKeyBuffer()[0] != '\0'; }

}  // namespace

uint64_t escapeKeyTimeout() { return keyTimeout().wanted; }

void setEscapeKeyTimeout(uint64_t microseconds) {
    KeyTimeout& timeout = keyTimeout();
    timeout.wanted = microseconds;
    if (!timeout.held) FKeyboard::setKeypressTimeout(microseconds);
}

bool keyBytesWaiting() { return bytesWaiting(FKeyboard::getInstance()); }

void settleWaitingKeys() {
    FKeyboard& keyboard = FKeyboard::getInstance();
    const bool waiting = bytesWaiting(keyboard);
    holdFrameworkTimeout(waiting);
    const uint64_t timeout = keyTimeout().wanted;
    if (!waiting || !finalcut::FObject::isTimeout(keyboard.getKeyPressedTime(), timeout)) return;
    // The framework's own steps at its timeout, taken together; the key queue hands the key to
    // the widget that has the focus when its turn comes.
    FKeyboard::setKeypressTimeout(0);
    keyboard.escapeKeyHandling();
    keyboard.clearKeyBufferOnTimeout();
    holdFrameworkTimeout(false);
}
