// Keys in the order they were typed, each to the view that has the focus when its turn comes.
//
// FINAL CUT hands every key read in one go to the widget that had the keyboard when the read
// began: keys typed ahead of a dialog closing, of a menu command or of a message box reached
// the view that was going away and were lost. Here the framework's keys are queued instead and
// handed out one at a time from the event loop's pass, only once the screen has settled: no
// window on its way out, no command waiting to run.
// One of the event loop's guards; their order and why each is there: src/app/tarvomain.cpp.
#pragma once

#include <final/final.h>

// Takes the framework's key presses (and the lone Escape key) into the queue.
void installKeyQueue();

// While a gate is set, a key it refuses is dropped when its turn comes; null lets every key by.
using KeyGate = bool (*)(finalcut::FKey key);
void setKeyGate(KeyGate gate);

// commandDue: a posted command runs on the next pass; keys typed after it wait for it.

// Delivers the oldest waiting key when the screen has settled; true when one was delivered.
bool deliverWaitingKey(bool commandDue);

// True when the next pass has input work at once: a key whose turn has come, or a window on its
// way out (its modal run ends as soon as the pass returns).
bool inputPending(bool commandDue);
