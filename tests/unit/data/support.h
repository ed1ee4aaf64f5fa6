// Shared set-up for the data tests: a reset model and small image helpers.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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

// The points of a band row's encoding raster for one IF that lie inside the band, in 10 Hz steps.
struct RasterSpan {
    long long ref10, shift;  // a point is divider × ref10 − shift
    long long first, last;   // dividers of the lowest and highest point

    // The point's frequency as the user types it.
    double frequency(long long divider) const {
        const long long point10 = divider * ref10 - shift;
        char text[32];
        std::snprintf(text, sizeof text, "%lld.%05lld", point10 / 100000, point10 % 100000);
        return std::strtod(text, nullptr);
    }
};

inline RasterSpan rasterSpan(const BandEntry& row, double ifMHz) {
    const auto tenHz = [](double value) { return std::llround(value * 1e5); };
    const long long ref10 = tenHz(row.refKHz / 1000);
    const long long shift = row.highInjection ? tenHz(ifMHz) : -tenHz(ifMHz);
    return {ref10, shift, (row.lowMHz * 100000LL + shift + ref10 - 1) / ref10,
            (row.highMHz * 100000LL + shift) / ref10};
}
