// Files of any length through the image load: the first 2048 bytes land in FileBuffer, whatever
// the file lacks reads as an erased chip (0xFF), and the result decodes without fault.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "data/data.h"
#include "platform/fileops.h"

namespace {

const std::string& scratchFile() {
    static const std::string path = "/tmp/tarvo-fuzz-load-" + std::to_string(getpid()) + ".dat";
    return path;
}

void require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FILE* file = std::fopen(scratchFile().c_str(), "wb");
    require(file && std::fwrite(data, 1, size, file) == size && std::fclose(file) == 0);

    for (int i = 0; i < kImageSize; ++i) FileBuffer[i] = static_cast<uint8_t>(i * 31 + size);
    require(FL_LoadImageFile(scratchFile()));
    std::remove(scratchFile().c_str());
    const size_t loaded = std::min(size, size_t{kImageSize});
    require(std::memcmp(FileBuffer, data, loaded) == 0);
    require(std::all_of(FileBuffer + loaded, FileBuffer + kImageSize, [](uint8_t b) { return b == 0xFF; }));

    currentEprom = Z273;
    DT_ReadFile();
    return 0;
}
