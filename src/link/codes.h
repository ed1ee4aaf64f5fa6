// Message codes of the programmer unit: requests from the program, replies from the unit.
#pragma once

#include <cstdint>

constexpr uint8_t kReqVersion = 0x01;
constexpr uint8_t kReqBlank = 0x02;
constexpr uint8_t kReqProgram = 0x03;
constexpr uint8_t kReqRead = 0x04;
constexpr uint8_t kReqDataBlock = 0x05;
constexpr uint8_t kReqSetType = 0x06;

constexpr uint8_t kRepVersion = 0x81;
constexpr uint8_t kRepBlank = 0x82;
constexpr uint8_t kRepBlockRequest = 0x83;
constexpr uint8_t kRepReadBlock = 0x84;
constexpr uint8_t kRepError = 0x85;
constexpr uint8_t kRepSetType = 0x86;

// Bytes 1 to 4 of program, read, block request, read block and data block: address, count.
constexpr unsigned kBlockHeader = 5;
constexpr uint8_t kEpromType = 0x01;

// The 16-bit field, high byte first, that starts at byte at of a payload: an address or a count.
inline unsigned payloadWord(const uint8_t* payload, unsigned at) {
    return payload[at] * 256u + payload[at + 1];
}
