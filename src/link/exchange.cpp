/*
 * Runs one exchange with the unit as separate steps: the caller opens the clock, starts the
 * request, alternates waiting and passes until one ends it, then collects the result. The steps
 * share state outside these functions, such as Start, timedOut and stringbuffer, so only one
 * exchange can be under way.
 */
#include "link/exchange.h"

#include <poll.h>

#include "link/pcserial.h"
#include "link/serprtcl.h"
#include "link/tarvotest.h"
#include "link/trace.h"

void openExchangeClock() {
    Start = linkClock();
    timedOut = 0;
}

void startExchange(uint8_t option, uint8_t* image) {
    timeoutSecs = kExchangeTimeoutSecs;
    beginExchange(option, image);
}

void waitForLink(int alsoFd, long waitNs) {
    pollfd fds[2];
    nfds_t count = 0;
    if (alsoFd >= 0) fds[count++] = {alsoFd, POLLIN, 0};
    if (serialEventFd() >= 0) fds[count++] = {serialEventFd(), POLLIN, 0};
    const timespec wait{0, waitNs};
    // With no descriptor to watch, count is 0 and this just sleeps; waitNs must stay below one
    // second (1000000000).
    ppoll(fds, count, &wait, nullptr);
}

PassOutcome exchangePass() {
    return commsPass(linkClock(), Start, timeoutSecs, [] { return checkWaitingMessages(linkClock()); });
}

void endExchangeByTimeOut() {
    stringbuffer.clear();
    timedOut = 1;
}

ExchangeResult finishExchange() {
    if (timedOut)
        SE_TraceNote(timeoutNote(timeoutSecs));
    else if (replyEnd == ReplyEnd::None)
        SE_TraceNote("cancelled");
    ExchangeResult result;
    result.text = stringbuffer;
    result.timedOut = timedOut != 0;
    result.end = replyEnd;
    result.coverage = readCoverage;
    return result;
}
