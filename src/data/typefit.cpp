/*
 * Tests whether an image suits a radio type by a round trip: it is decoded aside, encoded again,
 * and compared at the addresses where either type has a field. Choosing between the two types runs
 * that test on both.
 */
#include "data/typefit.h"

#include "data/data.h"
#include "data/imagemap.h"

namespace {

bool fieldHolds(int address) { return DT_ModelHoldsByte(address, Z273) || DT_ModelHoldsByte(address, RT85); }

// The image a save of the decoded model writes; false when it has no band row to encode with.
bool encodeAside(const ModelSnapshot& decoded, uint8_t encoded[kImageSize]) {
    // Encoding works on the live model, so that one is set aside and put back whether or not the
    // encoding succeeds.
    const ModelSnapshot model = DT_CaptureModel();
    DT_RestoreModel(decoded);
    const bool built = DT_EncodeImage(encoded) == 1;
    DT_RestoreModel(model);
    return built;
}

}  // namespace

bool DT_ImageFitsType(const uint8_t* image, uint8_t radioType) {
    ModelSnapshot decoded;
    uint8_t encoded[kImageSize];
    if (DT_DecodeAside(image, radioType, &decoded) == 0 || !encodeAside(decoded, encoded)) return false;
    for (int address = 0; address < kImageSize; ++address)
        if (fieldHolds(address) && encoded[address] != image[address]) return false;
    return true;
}

uint8_t DT_FittingRadioType(const uint8_t* image, uint8_t selected) {
    const uint8_t other = selected == RT85 ? Z273 : RT85;
    return !DT_ImageFitsType(image, selected) && DT_ImageFitsType(image, other) ? other : selected;
}
