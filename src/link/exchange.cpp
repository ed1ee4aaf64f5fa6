/*
 * Runs one request and its reply as short passes that a caller's loop repeats, with all state kept
 * in the Link. startExchange either sends at once or leaves requestWaiting set, and exchangePass
 * then holds the request back until the line settles. finishExchange comes last: it gathers what
 * the passes left in the Link, and where no clean reply came it makes the next exchange wait
 * first.
 */
#include "link/exchange.h"

#include <poll.h>

#include "link/pcserial.h"
#include "link/serprtcl.h"
#include "link/tarvotest.h"
#include "link/trace.h"
#include "platform/clock.h"

namespace {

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

void openExchangeClock(Link& link) {
    link.Start = linkClock();
    link.timedOut = 0;
}

void startExchange(Link& link, uint8_t option, uint8_t* image) {
    link.timeoutSecs = kExchangeTimeoutSecs;
    prepareExchange(link, option, image);
    link.requestWaiting = SE_LeftoversExpected(link);
    if (!link.requestWaiting) sendPreparedRequest(link);
}

void waitForLink(const Link& link, int alsoFd, long waitNs) {
    pollfd fds[2];
    nfds_t count = 0;
    if (alsoFd >= 0) fds[count++] = {alsoFd, POLLIN, 0};
    if (serialEventFd(link) >= 0) fds[count++] = {serialEventFd(link), POLLIN, 0};
    // waitNs fills the nanosecond field alone, so it must stay below 1,000,000,000; ppoll refuses
    // more and would return without sleeping.
    const timespec wait{0, waitNs};
    ppoll(fds, count, &wait, nullptr);
}

PassOutcome exchangePass(Link& link) {
    if (link.requestWaiting) {
        if (!SE_Settle(link, steadyMilliseconds())) return PassOutcome::Running;
        link.requestWaiting = false;
        link.Start = linkClock();  // the time-out counts from the request, not from the wait before it
        sendPreparedRequest(link);
    }
    return commsPass(linkClock(), link.Start, link.timeoutSecs,
                     [&link] { return checkWaitingMessages(link, linkClock()); });
}

void endExchangeByTimeOut(Link& link) {
    link.stringbuffer.clear();
    link.timedOut = 1;
}

ExchangeResult finishExchange(Link& link) {
    link.requestWaiting = false;
    // endExchangeByTimeOut leaves replyEnd alone, so after a time-out it can still be None, which
    // counts as not clean.
    if (!endedClean(link.replyEnd)) SE_ExpectLeftovers(link);
    if (link.timedOut)
        SE_TraceNote(link, timeoutNote(link.timeoutSecs));
    else if (link.replyEnd == ReplyEnd::None)
        SE_TraceNote(link, "cancelled");
    ExchangeResult result;
    result.text = link.stringbuffer;
    result.timedOut = link.timedOut != 0;
    result.end = link.replyEnd;
    result.coverage = link.readCoverage;
    return result;
}
