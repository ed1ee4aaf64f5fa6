// Any 2048 bytes, read as either radio: decoding, the reports and encoding must hold up, and an
// image that decodes must encode and decode again.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/data.h"

namespace {

FILE* discard() {
    static FILE* sink = std::fopen("/dev/null", "w");
    return sink;
}

void require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    currentEprom = data[0] & 1 ? RT85 : Z273;
    std::memset(FileBuffer, 0xFF, kImageSize);
    std::memcpy(FileBuffer, data + 1, std::min(size - 1, size_t{kImageSize}));
    uint8_t image[kImageSize];
    std::memcpy(image, FileBuffer, kImageSize);

    const uint8_t decoded = DT_ReadFile();
    require(std::memcmp(image, FileBuffer, kImageSize) == 0);
    DT_PrintData(discard());
    DT_PrintHexData(discard());

    const uint8_t encoded = DT_ConvertFile();
    require(encoded == decoded);
    if (!encoded) {
        require(std::memcmp(image, FileBuffer, kImageSize) == 0);
        return 0;
    }
    const uint8_t radio = currentEprom;
    require(DT_ReadFile() == 1);
    require(currentEprom == radio);
    DT_PrintData(discard());
    return 0;
}
