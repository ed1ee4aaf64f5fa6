/*
 * Runs one request and its replies over a Link. prepareExchange resets the exchange's fields and
 * stores the option, sendPreparedRequest sends it, and the caller then repeats checkMessage or
 * checkWaitingMessages until one returns true or it gives up. Each nonempty frame is matched to
 * the pending request, interpreted, and its effect applied to the link, which may send a data
 * block from FileBuffer in return. The state between calls lives in the Link, so the order of
 * prepare, send and check matters.
 */
#include "link/tarvotest.h"

#include "data/data.h"
#include "link/codes.h"
#include "link/serprtcl.h"
#include "platform/clock.h"

#include <algorithm>
#include <cstring>

namespace {

struct Request {
    uint8_t bytes[kBlockHeader];
    unsigned length;
};

// Indexed by option - 1.
const Request requests[] = {
    {{kReqBlank}, 1},
    {{kReqRead, 0x00, 0x00, 0x08, 0x00}, kBlockHeader},
    {{kReqProgram, 0x00, 0x00, 0x08, 0x00}, kBlockHeader},
    {{kReqVersion}, 1},
    {{kReqSetType, kEpromType}, 2},
};

void apply(Link& link, const ReplyEffect& effect, const uint8_t* payload, uint32_t now) {
    // Each good block restarts the time-out, so a long transfer is limited by the gap between
    // blocks and not by its total length.
    if (effect.blockTraffic) link.Start = now;
    if (effect.storedBlock) {
        link.readCoverage.mark(effect.address, effect.count);
        // Counted from the addresses that arrived, so the same 16 bytes received twice add 16 and
        // not 32.
        link.linkProgress = link.readCoverage.bytes();
    } else {
        // Programming only adds up what the unit asked for, so blocks requested again could pass
        // the image size without the cap.
        link.linkProgress = std::min<unsigned>(link.linkProgress + effect.progress, kImageSize);
    }
    if (effect.sendBlock) ProgEprom(link, effect.address, effect.count, payload);
    if (!effect.ended) return;
    link.replyEnd = effect.end;
    if (!effect.text.empty()) link.stringbuffer = effect.text;
    if (effect.end == ReplyEnd::BlankFail) link.blankFailed = 1;
}

uint8_t requestCode(unsigned char option) {
    return option >= 1 && option <= sizeof requests / sizeof requests[0] ? requests[option - 1].bytes[0] : 0;
}

// Acts on a complete frame; true when it ended the exchange. A reply to another request is
// left over from an earlier exchange and is not this one's data.
bool handleFrame(Link& link, const uint8_t* msg, uint32_t now) {
    // An empty frame has no code to read in msg[0]; it skips this test and interpretReply gives it
    // no effect.
    if (SE_MsgLength(link) > 0 && !replyAnswers(requestCode(link.pendingOption), msg[0])) {
        SE_TraceNote(link, "ignored: not an answer to this request");
        return false;
    }
    const ReplyEffect effect = interpretReply(msg, SE_MsgLength(link), link.readTarget);
    apply(link, effect, msg, now);
    return effect.ended;
}

void noteDroppedFrames(Link& link) {
    // The receiver counts from the opening of the link; the difference from the count at sending
    // belongs to this exchange.
    link.readCoverage.droppedFrames = SE_DroppedFrames(link) - link.droppedBefore;
}

}  // namespace

// An option outside the table returns 0 and sends nothing; 1 means that sending was tried.
unsigned char callOption(Link& link, unsigned char option) {
    if (option < 1 || option > sizeof requests / sizeof requests[0]) return 0;
    const Request& request = requests[option - 1];
    std::memcpy(link.SerialData, request.bytes, request.length);
    SE_SendMsg(link, link.SerialData, request.length);  // a failed send shows as a time-out
    return 1;
}

unsigned char ProgEprom(Link& link, unsigned short address, unsigned short count, const uint8_t* request) {
    const unsigned length = buildDataBlock(FileBuffer, address, count, request, link.SerialData);
    if (length > 0) SE_SendMsg(link, link.SerialData, length);
    return 0;
}

bool checkMessage(Link& link, uint32_t now) {
    const uint8_t* msg = SE_GetMsg(link);
    // Updated even when no message came, because a lost frame shows only in this count.
    noteDroppedFrames(link);
    return msg && handleFrame(link, msg, now);
}

bool checkWaitingMessages(Link& link, uint32_t now) {
    for (;;) {
        const uint8_t* msg = SE_NextMsg(link);
        noteDroppedFrames(link);
        if (!msg) return false;
        // Returns at the frame that ends the exchange; bytes behind it stay in the ring.
        if (handleFrame(link, msg, now)) return true;
    }
}

uint32_t linkClock() { return static_cast<uint32_t>(steadySeconds()); }

// Keeps only the pointer to image, so the buffer must outlive the exchange.
void prepareExchange(Link& link, unsigned char option, uint8_t* image) {
    link.stringbuffer.clear();
    link.replyEnd = ReplyEnd::None;
    link.linkProgress = 0;
    link.readCoverage = ReadCoverage{};
    link.readTarget = image;
    link.pendingOption = option;
}

void sendPreparedRequest(Link& link) {
    // Must be read before the request goes out: frames lost earlier would otherwise make a
    // complete read-back count as not whole.
    link.droppedBefore = SE_DroppedFrames(link);
    callOption(link, link.pendingOption);
}

void beginExchange(Link& link, unsigned char option, uint8_t* image) {
    prepareExchange(link, option, image);
    sendPreparedRequest(link);
}
