// Message codes of the programmer unit: requests from the program, replies from the unit.
#pragma once

#include <cstdint>

constexpr uint8_t REQ_VERSION = 0x01;
constexpr uint8_t REQ_BLANK = 0x02;
constexpr uint8_t REQ_PROGRAM = 0x03;
constexpr uint8_t REQ_READ = 0x04;
constexpr uint8_t REQ_DATA_BLOCK = 0x05;
constexpr uint8_t REQ_SET_TYPE = 0x06;

constexpr uint8_t REP_VERSION = 0x81;
constexpr uint8_t REP_BLANK = 0x82;
constexpr uint8_t REP_BLOCK_REQUEST = 0x83;
constexpr uint8_t REP_READ_BLOCK = 0x84;
constexpr uint8_t REP_ERROR = 0x85;
constexpr uint8_t REP_SET_TYPE = 0x86;

// Bytes 1 to 4 of program, read, block request, read block and data block: address, count.
constexpr unsigned BLOCK_HEADER = 5;
constexpr uint8_t EPROM_TYPE = 0x01;
