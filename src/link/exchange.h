// One exchange with the unit as a front end's loop drives it, pass by pass: the Communications
// dialog on the screen and the command line run the same steps, so the time-out, the trace
// notes and the result are the same in both.
#pragma once

#include <cstdint>

#include "link/epromflow.h"
#include "link/linkstate.h"

// A new dialog: the time-out counts from now and the time-out flag is cleared.
void openExchangeClock(Link& link);
// Sets the time-out of a request and sends it; the read blocks go into image (2048 bytes).
// Where the unit may still be sending for an earlier exchange (a new link, or one that no reply
// of its own ended), the passes first wait for the line to settle, then send it.
void startExchange(Link& link, uint8_t option, uint8_t* image);
// Sleeps until received bytes may be waiting or alsoFd (-1 for none) is readable, at most
// waitNs nanoseconds.
void waitForLink(const Link& link, int alsoFd, long waitNs);
// One pass of the loop: the time-out first, then the bytes waiting on the link.
PassOutcome exchangePass(Link& link);
// The exchange ran out of time: no half-made result is kept.
void endExchangeByTimeOut(Link& link);
// The exchange as it ended (by a reply, the time-out or a cancel, which the trace notes).
ExchangeResult finishExchange(Link& link);
