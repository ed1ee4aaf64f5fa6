/*
 * Turns a payload into a frame for the line and takes frames apart again byte by byte. Sender and
 * receiver XOR the bytes from kSyn to kEtx, doubled kDle bytes included: payload 10 goes out as 16
 * 10 02 10 10 10 03 with checksum 17.
 */
#include "link/frame.h"

std::vector<uint8_t> SE_BuildFrame(const uint8_t* data, unsigned n) {
    std::vector<uint8_t> frame{kSyn, kDle, kStx};
    frame.reserve(n * 2 + 6);
    for (unsigned i = 0; i < n; ++i) {
        frame.push_back(data[i]);
        if (data[i] == kDle) frame.push_back(kDle);
    }
    frame.push_back(kDle);
    frame.push_back(kEtx);
    uint8_t check = 0;
    for (uint8_t b : frame) check ^= b;
    frame.push_back(check);
    return frame;
}

namespace {

void store(MsgReceiver& rx, uint8_t byte) { rx.msgbuf[rx.msgcount++] = byte; }

// Next state for a byte that does not complete a frame.
uint16_t advance(MsgReceiver& rx, uint8_t byte) {
    switch (rx.msgstate) {
    case 0:
        if (byte != kSyn) return 0;
        rx.msgcheck = 0;
        return 1;
    case 1: return byte == kDle ? 2 : 0;
    case 2:
        if (byte != kStx) return 0;
        rx.msgcount = 0;
        return 3;
    case 3:
        if (byte == kDle) return 4;
        store(rx, byte);
        return 3;
    case 4:
        if (byte == kDle) {
            store(rx, byte);
            return 3;
        }
        return byte == kEtx ? 5 : 0;
    default: return 0;
    }
}

}  // namespace

const uint8_t* SE_ReceiveByte(MsgReceiver& rx, uint8_t byte) {
    // Tested before advance, because a checksum may have any value, even that of kSyn or kDle.
    if (rx.msgstate == 5 && byte == rx.msgcheck) {
        rx.msgstate = 0;
        rx.msglength = rx.msgcount;
        return rx.msgbuf.data();
    }
    const bool inFrame = rx.msgstate >= 3;
    rx.msgstate = advance(rx, byte);
    rx.msgcheck ^= byte;
    // Giving up once msgbuf is full keeps store within bounds. msgcount must return to 0 as well,
    // or this test would hold for each later byte and no frame could start.
    if (rx.msgcount == rx.msgbuf.size()) {
        rx.msgstate = 0;
        rx.msgcount = 0;
    }
    if (inFrame && rx.msgstate == 0) ++rx.dropped;
    return nullptr;
}
