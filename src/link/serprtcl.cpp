#include "link/serprtcl.h"

#include "data/data.h"
#include "link/oplog.h"
#include "link/pcserial.h"
#include "link/trace.h"
#include "platform/clock.h"

#include <cstdlib>

namespace {

MsgReceiver receiverState;
LinkTrace trace;
bool traceProblemTold = false;

struct Settling {
    bool expected = false;  // leftovers may be arriving
    bool running = false;   // SE_Settle has begun waiting
    long long began = 0;
    long long lastByte = 0;
    unsigned long dropped = 0;
};
Settling settling;

double traceClock() { return steadyMilliseconds() / 1000.0; }

void openTrace(const std::string& portName, const std::string& device) {
    const char* path = std::getenv("TARVO_TRACE");
    if (path == nullptr || *path == '\0') return;
    // A file that cannot be opened leaves the operation untraced, never stopped.
    trace.open(path, traceHeader(clockNow(), portName, device), traceClock(), radioShortName(currentEprom));
}

// Every byte the program takes goes through here, in its own flow, never the receiver thread's.
const uint8_t* take(uint8_t byte) {
    if (trace.active()) trace.received(&byte, 1, traceClock());
    return SE_ReceiveByte(receiverState, byte);
}

}  // namespace

LinkOpening SE_Init(unsigned char port) {
    return SE_InitDevice("COM" + std::to_string(port), serialDevicePath(port));
}

LinkOpening SE_InitDevice(const std::string& portName, const std::string& device) {
    receiverState = MsgReceiver{};
    // A missing port shows as a time-out; a port in use is not touched further.
    const LinkOpening opening{setSerialDevice(device, 9600, kParityNone, 8, 1) == kPortInUse, portName,
                              device};
    if (opening.inUse) return opening;
    openTrace(portName, device);
    initSerial();
    settling = Settling{};
    settling.expected = true;  // another program may have left the unit talking
    return opening;
}

void SE_Close() {
    closeSerial();
    trace.close();
}

std::string SE_TraceProblem() {
    if (traceProblemTold || trace.linesLost() == 0) return "";
    traceProblemTold = true;
    return linesLostText(kTraceProblem, trace.linesLost());
}

bool lineSettled(long long began, long long lastByte, long long nowMs) {
    return nowMs - lastByte >= kQuietMs || nowMs - began >= kSettleLimitMs;
}

void SE_ExpectLeftovers() { settling.expected = true; }

bool SE_LeftoversExpected() { return settling.expected; }

bool SE_Settle(long long nowMs) {
    if (!settling.expected) return true;
    if (!settling.running) {
        settling.running = true;
        settling.began = settling.lastByte = nowMs;
        settling.dropped = 0;
    }
    for (int byte = getccb(); byte >= 0; byte = getccb()) {
        take(static_cast<uint8_t>(byte));  // traced as it came; a frame it completes is dropped
        ++settling.dropped;
        settling.lastByte = nowMs;
    }
    if (!lineSettled(settling.began, settling.lastByte, nowMs)) return false;
    if (settling.dropped > 0) SE_TraceNote(std::to_string(settling.dropped) + " bytes left over, dropped");
    settling = Settling{};
    return true;
}

int SE_SendMsg(const uint8_t* data, unsigned n) {
    const std::vector<uint8_t> frame = SE_BuildFrame(data, n);
    // The rest of a frame is useless once a byte failed, and each failure waits up to a second.
    std::size_t sent = 0;
    while (sent < frame.size() && serialOut(frame[sent]) == 0) ++sent;
    if (trace.active()) trace.sent(frame.data(), sent, traceClock());
    return sent == frame.size() ? 0 : -1;
}

const uint8_t* SE_GetMsg() {
    const int byte = getccb();
    if (byte < 0) return nullptr;
    return take(static_cast<uint8_t>(byte));
}

const uint8_t* SE_NextMsg() {
    for (int byte = getccb(); byte >= 0; byte = getccb()) {
        if (const uint8_t* msg = take(static_cast<uint8_t>(byte))) return msg;
    }
    return nullptr;
}

void SE_TraceNote(const std::string& note) { trace.note(note, traceClock()); }

unsigned SE_MsgLength() { return receiverState.msglength; }

unsigned SE_DroppedFrames() { return receiverState.dropped; }
