// Framing of programmer-unit messages: kSyn kDle kStx, stuffed payload, kDle kEtx, XOR checksum.
// Pure byte logic, shared by the program and the unit simulator.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr uint8_t kSyn = 0x16;
constexpr uint8_t kDle = 0x10;
constexpr uint8_t kStx = 0x02;
constexpr uint8_t kEtx = 0x03;

constexpr unsigned kMsgbufSize = 20;
constexpr unsigned kMaxPayload = kMsgbufSize - 1;  // a payload reaching kMsgbufSize bytes is dropped

// The frame of an n-byte payload exactly as it goes on the line.
std::vector<uint8_t> SE_BuildFrame(const uint8_t* data, unsigned n);

// Receive state machine, fed one byte at a time. The program's receiver and the unit's have
// kMsgbufSize bytes of room; a trace of what a side sent follows a receiver with room for the
// longest message that side builds.
struct MsgReceiver {
    MsgReceiver() = default;
    explicit MsgReceiver(std::size_t room) : msgbuf(room) {}

    uint16_t msgstate = 0;  // 0 hunting, 1 kSyn, 2 kDle, 3 payload, 4 kDle in payload, 5 checksum due
    uint8_t msgcheck = 0;   // XOR of the frame's bytes so far
    uint16_t msgcount = 0;  // payload bytes stored so far
    std::vector<uint8_t> msgbuf = std::vector<uint8_t>(kMsgbufSize);  // a frame filling it is dropped
    uint16_t msglength = 0;  // payload length of the last complete frame
    unsigned dropped = 0;    // frames begun (kSyn kDle kStx) and lost: broken, overlong or a bad checksum
};

// Returns rx.msgbuf's bytes when this byte completed a frame with a correct checksum, otherwise null.
const uint8_t* SE_ReceiveByte(MsgReceiver& rx, uint8_t byte);
