// A reset model on a chosen band row, for the core tests.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "data/data.h"

class CoreTest : public ::testing::Test {
protected:
    void SetUp() override { useBand(Z273, 2, 0); }

    static void useBand(uint8_t radio, uint8_t band, uint8_t modifier) {
        currentEprom = radio;
        // The radio type is chosen before the reset, and the band and modifier are written after
        // it, so the reset cannot undo them.
        DT_InitAllData();
        freqStorage[0] = band;
        freqStorage[1] = modifier;
        std::memset(FileBuffer, 0xFF, sizeof FileBuffer);
    }

    static void setChannel(int channel, double rxFreq, double rxAux, double txFreq, double txAux) {
        // The record takes both frequencies before both aux values, unlike the parameters.
        channelData[channel] = ChannelRecord{rxFreq, txFreq, rxAux, txAux};
    }
};
