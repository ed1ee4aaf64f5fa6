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

}  // namespace

std::vector<uint8_t> DT_CaptureModel() {
    std::vector<uint8_t> bytes;
    for (const Region& region : modelRegions) {
        const auto* first = static_cast<const uint8_t*>(region.at);
        bytes.insert(bytes.end(), first, first + region.size);
    }
    return bytes;
}

void DT_RestoreModel(const std::vector<uint8_t>& bytes) {
    size_t offset = 0;
    for (const Region& region : modelRegions) {
        std::memcpy(region.at, bytes.data() + offset, region.size);
        offset += region.size;
    }
}

uint8_t DT_ImageDecodes(const uint8_t* image) {
    const std::vector<uint8_t> model = DT_CaptureModel();
    const std::vector<uint8_t> buffer(FileBuffer, FileBuffer + IMAGE_SIZE);
    std::memcpy(FileBuffer, image, IMAGE_SIZE);
    const uint8_t result = DT_ReadFile();
    DT_RestoreModel(model);
    std::memcpy(FileBuffer, buffer.data(), IMAGE_SIZE);
    return result;
}

uint8_t DT_ReadFileKeepingModel() {
    const std::vector<uint8_t> before = DT_CaptureModel();
    const uint8_t result = DT_ReadFile();
    if (result == 0) DT_RestoreModel(before);
    return result;
}
