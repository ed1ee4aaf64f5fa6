// Decoding that never loses the data the screen shows.
#include <cstring>
#include <vector>

#include "data/data.h"

namespace {

struct Region {
    void* at;
    size_t size;
};

// Every part of the model that decoding rewrites.
const Region modelRegions[] = {
    {channelData, sizeof channelData}, {scanArrayA, sizeof scanArrayA},   {scanArrayB, sizeof scanArrayB},
    {storeFunc1, sizeof storeFunc1},   {&storeFunc2, sizeof storeFunc2},  {&storeHeading, sizeof storeHeading},
    {RTdata, sizeof RTdata},           {freqStorage, sizeof freqStorage}, {&centerVal, sizeof centerVal},
    {&currentEprom, sizeof currentEprom},
};

std::vector<uint8_t> captureModel() {
    std::vector<uint8_t> bytes;
    for (const Region& region : modelRegions) {
        const auto* first = static_cast<const uint8_t*>(region.at);
        bytes.insert(bytes.end(), first, first + region.size);
    }
    return bytes;
}

void restoreModel(const std::vector<uint8_t>& bytes) {
    size_t offset = 0;
    for (const Region& region : modelRegions) {
        std::memcpy(region.at, bytes.data() + offset, region.size);
        offset += region.size;
    }
}

}  // namespace

uint8_t DT_ImageDecodes(const uint8_t* image) {
    const std::vector<uint8_t> model = captureModel();
    const std::vector<uint8_t> buffer(FileBuffer, FileBuffer + IMAGE_SIZE);
    std::memcpy(FileBuffer, image, IMAGE_SIZE);
    const uint8_t result = DT_ReadFile();
    restoreModel(model);
    std::memcpy(FileBuffer, buffer.data(), IMAGE_SIZE);
    return result;
}

uint8_t DT_ReadFileKeepingModel() {
    const std::vector<uint8_t> before = captureModel();
    const uint8_t result = DT_ReadFile();
    if (result == 0) restoreModel(before);
    return result;
}
