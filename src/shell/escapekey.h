// The lone ESC key made safe on a busy machine.
//
// FINAL CUT takes a lone ESC as the Escape key once the key timeout has passed, and in a
// separate check right after it empties any key buffer that has waited that long. When the
// timeout runs out between the two checks, which a loaded machine makes likely enough, the ESC
// is thrown away and the dialog the operator meant to leave stays open. So while bytes wait in
// the buffer the framework's own timeout is held off, and the waiting bytes are settled here,
// once a pass, in one step.
// One of the event loop's guards; their order and why each is there: src/app/tarvomain.cpp.
#pragma once

#include <cstdint>

// How long a lone ESC waits for a following byte before it counts as the Escape key.
uint64_t escapeKeyTimeout();
void setEscapeKeyTimeout(uint64_t microseconds);

// Called at the start of every event-loop pass: a lone ESC that has waited long enough goes
// to the widget with the focus, ESC followed by O, [ or ] becomes its Alt key, and any other
// unfinished sequence is dropped, as the framework itself would do.
void settleWaitingKeys();

// True while bytes of an unfinished key wait in the framework's buffer.
bool keyBytesWaiting();
