#include "link/exchange.h"

#include <poll.h>

#include "link/pcserial.h"
#include "link/serprtcl.h"
#include "link/tarvotest.h"
#include "link/trace.h"
#include "platform/clock.h"

namespace {

bool requestWaiting = false;  // the line is settling before the request goes out

// An exchange that no reply of its own ended may have left the unit still sending.
bool endedClean(ReplyEnd end) {
    switch (end) {
    case ReplyEnd::None:
    case ReplyEnd::UnitError:
    case ReplyEnd::BadBlock:
    case ReplyEnd::Invalid: return false;
    default: return true;
    }
}

}  // namespace

void openExchangeClock() {
    Start = linkClock();
    timedOut = 0;
}

void startExchange(uint8_t option, uint8_t* image) {
    timeoutSecs = kExchangeTimeoutSecs;
    prepareExchange(option, image);
    requestWaiting = SE_LeftoversExpected();
    if (!requestWaiting) sendPreparedRequest();
}

void waitForLink(int alsoFd, long waitNs) {
    pollfd fds[2];
    nfds_t count = 0;
    if (alsoFd >= 0) fds[count++] = {alsoFd, POLLIN, 0};
    if (serialEventFd() >= 0) fds[count++] = {serialEventFd(), POLLIN, 0};
    const timespec wait{0, waitNs};
    ppoll(fds, count, &wait, nullptr);
}

PassOutcome exchangePass() {
    if (requestWaiting) {
        if (!SE_Settle(steadyMilliseconds())) return PassOutcome::Running;
        requestWaiting = false;
        Start = linkClock();  // the time-out counts from the request, not from the wait before it
        sendPreparedRequest();
    }
    return commsPass(linkClock(), Start, timeoutSecs, [] { return checkWaitingMessages(linkClock()); });
}

void endExchangeByTimeOut() {
    stringbuffer.clear();
    timedOut = 1;
}

ExchangeResult finishExchange() {
    requestWaiting = false;
    if (!endedClean(replyEnd)) SE_ExpectLeftovers();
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
