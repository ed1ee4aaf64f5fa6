// Any text through the Intel HEX and S-record readers: a refusal names the file and leaves the
// image alone; an image that was read goes through either format and back unchanged.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "data/data.h"
#include "data/imageformat.h"

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

void readAs(ImageFormat format, const std::string& text) {
    uint8_t image[kImageSize], before[kImageSize];
    for (int i = 0; i < kImageSize; ++i) image[i] = before[i] = static_cast<uint8_t>(i * 29 + text.size());
    const std::string problem = DT_ReadImageFile(format, text, "f", image);
    if (!problem.empty()) {
        require(problem.compare(0, 2, "f:") == 0 && std::memcmp(image, before, kImageSize) == 0);
        return;
    }
    for (ImageFormat again : {ImageFormat::IntelHex, ImageFormat::SRecord}) {
        uint8_t back[kImageSize];
        require(DT_ReadImageFile(again, DT_WriteImageFile(again, image), "f", back).empty());
        require(std::memcmp(back, image, kImageSize) == 0);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    readAs(ImageFormat::IntelHex, text);
    readAs(ImageFormat::SRecord, text);
    return 0;
}
