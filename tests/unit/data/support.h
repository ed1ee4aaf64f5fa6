// Shared set-up for the data tests: a reset model and small image helpers.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "data/data.h"

class DataTest : public ::testing::Test {
protected:
    void SetUp() override {
        currentEprom = Z273;
        DT_InitAllData();
        std::memset(FileBuffer, 0xFF, sizeof FileBuffer);
        currentFileName.clear();
    }

    static void selectBand(uint8_t radio, uint8_t band, uint8_t modifier) {
        currentEprom = radio;
        freqStorage[0] = band;
        freqStorage[1] = modifier;
    }

    // A band code that selects the pair, with every channel decoded.
    static void imageForBand(uint8_t bandCode) {
        FileBuffer[0x410] = bandCode;
        FileBuffer[0x408] = 0x79;
    }

    static void putBytes(int offset, std::initializer_list<uint8_t> bytes) {
        for (uint8_t byte : bytes) FileBuffer[offset++] = byte;
    }

    static uint32_t wordAt(const uint8_t* image, int offset) {
        return (uint32_t{image[offset]} << 16) | (uint32_t{image[offset + 1]} << 8) | image[offset + 2];
    }

    static void setChannel(int channel, double rxFreq, double rxAux, double txFreq, double txAux) {
        channelData[channel] = ChannelRecord{rxFreq, txFreq, rxAux, txAux};
    }
};

// The heading texts by field, so that table rows can name one.
namespace headingText {
using Field = char* (*)();
inline char* modelNo() { return storeHeading.modelNo; }
inline char* serialNo() { return storeHeading.serialNo; }
inline char* cust1No() { return storeHeading.cust1No; }
inline char* cust2No() { return storeHeading.cust2No; }
inline char* month() { return storeHeading.month; }
inline char* day() { return storeHeading.day; }
inline char* year() { return storeHeading.year; }
}  // namespace headingText

// Offset of channel i's slot within an area of the image.
inline int slotOf(int channel) { return 64 * (channel / 10) + 4 * (channel % 10); }
