// Byte-sequence helpers shared by the link tests.
#pragma once

#include "link/frame.h"

#include <cstdint>
#include <vector>

using Bytes = std::vector<uint8_t>;

inline Bytes frameOf(const Bytes& payload) {
    return SE_BuildFrame(payload.data(), static_cast<unsigned>(payload.size()));
}

// The header followed by n counting bytes from first on.
inline Bytes withData(Bytes header, unsigned n, uint8_t first) {
    for (unsigned i = 0; i < n; ++i) header.push_back(static_cast<uint8_t>(first + i));
    return header;
}

// Feeds the bytes to the receiver; the payloads of every frame completed on the way.
inline std::vector<Bytes> payloadsIn(MsgReceiver& rx, const Bytes& line) {
    std::vector<Bytes> frames;
    for (uint8_t b : line) {
        if (const uint8_t* msg = SE_ReceiveByte(rx, b)) frames.emplace_back(msg, msg + rx.msglength);
    }
    return frames;
}

inline std::vector<Bytes> payloadsIn(const Bytes& line) {
    MsgReceiver rx;
    return payloadsIn(rx, line);
}

// The protocol's five example frames: a payload and the bytes it is on the line.
struct FrameExample {
    Bytes payload;
    Bytes line;
};

inline const std::vector<FrameExample>& frameExamples() {
    static const std::vector<FrameExample> examples = {
        {{0x01}, {0x16, 0x10, 0x02, 0x01, 0x10, 0x03, 0x16}},
        {{0x02}, {0x16, 0x10, 0x02, 0x02, 0x10, 0x03, 0x15}},
        {{0x04, 0x00, 0x00, 0x08, 0x00}, {0x16, 0x10, 0x02, 0x04, 0x00, 0x00, 0x08, 0x00, 0x10, 0x03, 0x1B}},
        {{0x06, 0x01}, {0x16, 0x10, 0x02, 0x06, 0x01, 0x10, 0x03, 0x10}},
        {{0x05, 0x00, 0x10, 0x00, 0x02, 0x10, 0xAA},
         {0x16, 0x10, 0x02, 0x05, 0x00, 0x10, 0x10, 0x00, 0x02, 0x10, 0x10, 0xAA, 0x10, 0x03, 0xBA}},
    };
    return examples;
}
