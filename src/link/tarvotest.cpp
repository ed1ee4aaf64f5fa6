#include "link/tarvotest.h"

#include "data/data.h"
#include "link/codes.h"
#include "link/serprtcl.h"
#include "platform/clock.h"

#include <algorithm>
#include <cstring>

uint8_t SerialData[kDataBlockRoom];
std::string stringbuffer;
uint32_t Start = 0;
uint8_t blankFailed = 0;
ReplyEnd replyEnd = ReplyEnd::None;
unsigned linkProgress = 0;
ReadCoverage readCoverage;

namespace {

uint8_t* readTarget = FileBuffer;
unsigned droppedBefore = 0;       // frames the receiver had lost when the exchange began
unsigned char pendingOption = 0;  // the request of the exchange, sent or about to be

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

void apply(const ReplyEffect& effect, const uint8_t* payload, uint32_t now) {
    if (effect.blockTraffic) Start = now;
    if (effect.storedBlock) {
        readCoverage.mark(effect.address, effect.count);
        linkProgress = readCoverage.bytes();
    } else {
        linkProgress = std::min<unsigned>(linkProgress + effect.progress, kImageSize);
    }
    if (effect.sendBlock) ProgEprom(effect.address, effect.count, payload);
    if (!effect.ended) return;
    replyEnd = effect.end;
    if (!effect.text.empty()) stringbuffer = effect.text;
    if (effect.end == ReplyEnd::BlankFail) blankFailed = 1;
}

uint8_t requestCode(unsigned char option) {
    return option >= 1 && option <= sizeof requests / sizeof requests[0] ? requests[option - 1].bytes[0] : 0;
}

// Acts on a complete frame; true when it ended the exchange. A reply to another request is
// left over from an earlier exchange and is not this one's data.
bool handleFrame(const uint8_t* msg, uint32_t now) {
    if (SE_MsgLength() > 0 && !replyAnswers(requestCode(pendingOption), msg[0])) {
        SE_TraceNote("ignored: not an answer to this request");
        return false;
    }
    const ReplyEffect effect = interpretReply(msg, SE_MsgLength(), readTarget);
    apply(effect, msg, now);
    return effect.ended;
}

void noteDroppedFrames() { readCoverage.droppedFrames = SE_DroppedFrames() - droppedBefore; }

}  // namespace

unsigned char callOption(unsigned char option) {
    if (option < 1 || option > sizeof requests / sizeof requests[0]) return 0;
    const Request& request = requests[option - 1];
    std::memcpy(SerialData, request.bytes, request.length);
    SE_SendMsg(SerialData, request.length);  // a failed send shows as a time-out
    return 1;
}

unsigned char ProgEprom(unsigned short address, unsigned short count, const uint8_t* request) {
    const unsigned length = buildDataBlock(FileBuffer, address, count, request, SerialData);
    if (length > 0) SE_SendMsg(SerialData, length);
    return 0;
}

bool checkMessage(uint32_t now) {
    const uint8_t* msg = SE_GetMsg();
    noteDroppedFrames();
    return msg && handleFrame(msg, now);
}

bool checkWaitingMessages(uint32_t now) {
    for (;;) {
        const uint8_t* msg = SE_NextMsg();
        noteDroppedFrames();
        if (!msg) return false;
        if (handleFrame(msg, now)) return true;
    }
}

uint32_t linkClock() { return static_cast<uint32_t>(steadySeconds()); }

void prepareExchange(unsigned char option, uint8_t* image) {
    stringbuffer.clear();
    replyEnd = ReplyEnd::None;
    linkProgress = 0;
    readCoverage = ReadCoverage{};
    readTarget = image;
    pendingOption = option;
}

void sendPreparedRequest() {
    droppedBefore = SE_DroppedFrames();
    callOption(pendingOption);
}

void beginExchange(unsigned char option, uint8_t* image) {
    prepareExchange(option, image);
    sendPreparedRequest();
}
