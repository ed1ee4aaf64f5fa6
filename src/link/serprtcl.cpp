#include "link/serprtcl.h"

#include "data/data.h"
#include "link/oplog.h"
#include "link/pcserial.h"
#include "link/trace.h"
#include "platform/clock.h"

#include <cstdlib>

namespace {

bool traceProblemTold = false;  // the trace problem is told once in a run, not once a link
Link* openLink = nullptr;       // for a stop signal, which no flow that owns a link sees

double traceClock() { return steadyMilliseconds() / 1000.0; }

void openTrace(Link& link, const std::string& portName, const std::string& device) {
    const char* path = std::getenv("TARVO_TRACE");
    if (path == nullptr || *path == '\0') return;
    // A file that cannot be opened leaves the operation untraced, never stopped.
    link.trace.open(path, traceHeader(clockNow(), portName, device), traceClock(),
                    radioShortName(currentEprom));
}

// Every byte the program takes goes through here, in its own flow, never the receiver thread's.
const uint8_t* take(Link& link, uint8_t byte) {
    if (link.trace.active()) link.trace.received(&byte, 1, traceClock());
    return SE_ReceiveByte(link.receiverState, byte);
}

}  // namespace

LinkOpening SE_Init(Link& link, unsigned char port) {
    return SE_InitDevice(link, "COM" + std::to_string(port), serialDevicePath(port));
}

LinkOpening SE_InitDevice(Link& link, const std::string& portName, const std::string& device) {
    link.receiverState = MsgReceiver{};
    // A missing port shows as a time-out; a port in use is not touched further.
    const LinkOpening opening{setSerialDevice(link, device, 9600, kParityNone, 8, 1) == kPortInUse, portName,
                              device};
    if (opening.inUse) return opening;
    openTrace(link, portName, device);
    initSerial(link);
    link.settling = Link::Settling{};
    link.settling.expected = true;  // another program may have left the unit talking
    openLink = &link;
    return opening;
}

void SE_Close(Link& link) {
    closeSerial(link);
    link.trace.close();
    if (openLink == &link) openLink = nullptr;
}

void closeOpenLinkOnStop() {
    if (openLink) SE_Close(*openLink);
}

Link::~Link() { SE_Close(*this); }

std::string SE_TraceProblem(const Link& link) {
    if (traceProblemTold || link.trace.linesLost() == 0) return "";
    traceProblemTold = true;
    return linesLostText(kTraceProblem, link.trace.linesLost());
}

bool lineSettled(long long began, long long lastByte, long long nowMs) {
    return nowMs - lastByte >= kQuietMs || nowMs - began >= kSettleLimitMs;
}

void SE_ExpectLeftovers(Link& link) { link.settling.expected = true; }

bool SE_LeftoversExpected(const Link& link) { return link.settling.expected; }

bool SE_Settle(Link& link, long long nowMs) {
    Link::Settling& settling = link.settling;
    if (!settling.expected) return true;
    if (!settling.running) {
        settling.running = true;
        settling.began = settling.lastByte = nowMs;
        settling.dropped = 0;
    }
    for (int byte = getccb(link); byte >= 0; byte = getccb(link)) {
        take(link, static_cast<uint8_t>(byte));  // traced as it came; a frame it completes is dropped
        ++settling.dropped;
        settling.lastByte = nowMs;
    }
    if (!lineSettled(settling.began, settling.lastByte, nowMs)) return false;
    if (settling.dropped > 0)
        SE_TraceNote(link, std::to_string(settling.dropped) + " bytes left over, dropped");
    settling = Link::Settling{};
    return true;
}

int SE_SendMsg(Link& link, const uint8_t* data, unsigned n) {
    const std::vector<uint8_t> frame = SE_BuildFrame(data, n);
    // The rest of a frame is useless once a byte failed, and each failure waits up to a second.
    std::size_t sent = 0;
    while (sent < frame.size() && serialOut(link, frame[sent]) == 0) ++sent;
    if (link.trace.active()) link.trace.sent(frame.data(), sent, traceClock());
    return sent == frame.size() ? 0 : -1;
}

const uint8_t* SE_GetMsg(Link& link) {
    const int byte = getccb(link);
    if (byte < 0) return nullptr;
    return take(link, static_cast<uint8_t>(byte));
}

const uint8_t* SE_NextMsg(Link& link) {
    for (int byte = getccb(link); byte >= 0; byte = getccb(link)) {
        if (const uint8_t* msg = take(link, static_cast<uint8_t>(byte))) return msg;
    }
    return nullptr;
}

void SE_TraceNote(Link& link, const std::string& note) { link.trace.note(note, traceClock()); }

unsigned SE_MsgLength(const Link& link) { return link.receiverState.msglength; }

unsigned SE_DroppedFrames(const Link& link) { return link.receiverState.dropped; }
