// Copies of the whole model: decoding that never loses the data the screen shows, and the
// steps of the undo history.
#include <cstring>

#include "data/data.h"

namespace {

// Compares raw bytes, so it suits only types without padding. For floating-point values it is
// stricter than ==, since 0.0 and -0.0 count as different.
template <typename T>
bool sameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Stops at the terminator, so leftover bytes behind a shorter text do not count as a difference.
// The limit N keeps the comparison inside the array even if a text fills it completely.
template <std::size_t N>
bool sameText(const char (&a)[N], const char (&b)[N]) {
    return std::strncmp(a, b, N) == 0;
}

bool sameHeading(const HeadingRecord& a, const HeadingRecord& b) {
    return sameText(a.serialNo, b.serialNo) && sameText(a.cust1No, b.cust1No) &&
           sameText(a.cust2No, b.cust2No) && sameText(a.day, b.day) && sameText(a.month, b.month) &&
           sameText(a.year, b.year) && sameText(a.modelNo, b.modelNo);
}

// Field by field: the padding inside the records holds no value.
bool sameFunc2(const Func2Record& a, const Func2Record& b) {
    return a.priorityMonitor == b.priorityMonitor && a.scanMode == b.scanMode;
}

bool sameCenter(const CenterRecord& a, const CenterRecord& b) {
    return sameBits(a.rxCenter, b.rxCenter) && sameBits(a.txCenter, b.txCenter) &&
           a.centerBand == b.centerBand;
}

}  // namespace

// The model is spread over globals, and this list defines what belongs to it. A new global must be
// added here, in DT_RestoreModel and in DT_SameModel together, or undo would silently lose it.
// FileBuffer is not part of the copy.
ModelSnapshot DT_CaptureModel() {
    ModelSnapshot s{};
    std::memcpy(s.channels, channelData, sizeof s.channels);
    std::memcpy(s.scanA, scanArrayA, sizeof s.scanA);
    std::memcpy(s.scanB, scanArrayB, sizeof s.scanB);
    std::memcpy(s.func1, storeFunc1, sizeof s.func1);
    s.func2 = storeFunc2;
    s.heading = storeHeading;
    std::memcpy(s.rtData, RTdata, sizeof s.rtData);
    std::memcpy(s.freq, freqStorage, sizeof s.freq);
    s.center = centerVal;
    s.radioType = currentEprom;
    return s;
}

// Puts back the model alone. A caller that also changed FileBuffer has to restore it separately,
// as DT_DecodeAside does.
void DT_RestoreModel(const ModelSnapshot& s) {
    std::memcpy(channelData, s.channels, sizeof s.channels);
    std::memcpy(scanArrayA, s.scanA, sizeof s.scanA);
    std::memcpy(scanArrayB, s.scanB, sizeof s.scanB);
    std::memcpy(storeFunc1, s.func1, sizeof s.func1);
    storeFunc2 = s.func2;
    storeHeading = s.heading;
    std::memcpy(RTdata, s.rtData, sizeof s.rtData);
    std::memcpy(freqStorage, s.freq, sizeof s.freq);
    centerVal = s.center;
    currentEprom = s.radioType;
}

bool DT_SameModel(const ModelSnapshot& a, const ModelSnapshot& b) {
    return sameBits(a.channels, b.channels) && sameBits(a.scanA, b.scanA) && sameBits(a.scanB, b.scanB) &&
           sameBits(a.func1, b.func1) && sameFunc2(a.func2, b.func2) && sameHeading(a.heading, b.heading) &&
           sameBits(a.rtData, b.rtData) && sameBits(a.freq, b.freq) && sameCenter(a.center, b.center) &&
           a.radioType == b.radioType;
}

// DT_ReadFile works on the globals, so they are lent to it for the call and put back afterwards.
// The model is captured before currentEprom is overwritten, so that the restore also brings back
// the radio type.
uint8_t DT_DecodeAside(const uint8_t* image, uint8_t radioType, ModelSnapshot* decoded) {
    const ModelSnapshot model = DT_CaptureModel();
    uint8_t buffer[kImageSize];
    std::memcpy(buffer, FileBuffer, kImageSize);
    std::memcpy(FileBuffer, image, kImageSize);
    currentEprom = radioType;
    const uint8_t result = DT_ReadFile();
    // This must come before the restore, while the globals still hold the decoded data. It is
    // filled even when the result is 0, so the caller has to check the result before using it.
    if (decoded) *decoded = DT_CaptureModel();
    DT_RestoreModel(model);
    std::memcpy(FileBuffer, buffer, kImageSize);
    return result;
}

uint8_t DT_ImageDecodes(const uint8_t* image) { return DT_DecodeAside(image, currentEprom, nullptr); }

uint8_t DT_ReadFileKeepingModel() {
    const ModelSnapshot before = DT_CaptureModel();
    const uint8_t result = DT_ReadFile();
    // A result of 0 means the decoding failed and may have left the model half written. The bytes
    // in FileBuffer stay as they are.
    if (result == 0) DT_RestoreModel(before);
    return result;
}
