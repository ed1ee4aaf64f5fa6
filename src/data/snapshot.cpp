// Decoding that never loses the data the screen shows.
#include <algorithm>
#include <iterator>

#include "data/data.h"

namespace {

// The model as it stood before a decode.
struct ModelSnapshot {
    ChannelRecord channels[NUM_CHANNELS];
    uint8_t scanA[SCAN_SLOTS];
    uint8_t scanB[SCAN_SLOTS];
    uint8_t func1[6];
    Func2Record func2;
    HeadingRecord heading;
    uint8_t rt[3];
    uint8_t freq[2];
    CenterRecord centre;
    uint8_t eprom;

    void capture() {
        std::copy(std::begin(channelData), std::end(channelData), channels);
        std::copy(std::begin(scanArrayA), std::end(scanArrayA), scanA);
        std::copy(std::begin(scanArrayB), std::end(scanArrayB), scanB);
        std::copy(std::begin(storeFunc1), std::end(storeFunc1), func1);
        func2 = storeFunc2;
        heading = storeHeading;
        std::copy(std::begin(RTdata), std::end(RTdata), rt);
        std::copy(std::begin(freqStorage), std::end(freqStorage), freq);
        centre = centerVal;
        eprom = currentEprom;
    }

    void restore() const {
        std::copy(std::begin(channels), std::end(channels), channelData);
        std::copy(std::begin(scanA), std::end(scanA), scanArrayA);
        std::copy(std::begin(scanB), std::end(scanB), scanArrayB);
        std::copy(std::begin(func1), std::end(func1), storeFunc1);
        storeFunc2 = func2;
        storeHeading = heading;
        std::copy(std::begin(rt), std::end(rt), RTdata);
        std::copy(std::begin(freq), std::end(freq), freqStorage);
        centerVal = centre;
        currentEprom = eprom;
    }
};

}  // namespace

uint8_t DT_ReadFileKeepingModel() {
    ModelSnapshot before;
    before.capture();
    const uint8_t result = DT_ReadFile();
    if (result == 0) before.restore();
    return result;
}
