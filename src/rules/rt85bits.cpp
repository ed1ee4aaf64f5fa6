#include "rules/rt85bits.h"

#include "data/data.h"

namespace {

struct BitField {
    unsigned shift;
    unsigned mask;  // in place
};

constexpr BitField kTimeOut{0, 0x0F};
constexpr BitField kCarrierRelease{4, 0xF0};
constexpr BitField kHoldCondition{0, 0x03};
constexpr BitField kHoldTimer{4, 0x30};
constexpr BitField kInterval{6, 0x40};
constexpr uint8_t kScanBit7 = 0x80;

uint16_t fieldOf(uint8_t byte, BitField f) { return static_cast<uint16_t>((byte & f.mask) >> f.shift); }

// Replaces the field when the index differs from it; true when it did.
bool replaceField(uint8_t& byte, BitField f, uint16_t index) {
    if (index == fieldOf(byte, f)) return false;
    byte = static_cast<uint8_t>((byte & ~f.mask) | ((index << f.shift) & f.mask));
    return true;
}

void markChanged(bool changed) {
    if (!changed) return;
    DataChanged = 1;
    updated = 1;
}

}  // namespace

uint16_t optionsWordOf(uint8_t byte0) { return byte0; }

TxCarrierRecord txCarrierOf(uint8_t byte1) {
    return {fieldOf(byte1, kTimeOut), fieldOf(byte1, kCarrierRelease)};
}

ScanIntervalRecord scanIntervalOf(uint8_t byte2) {
    return {fieldOf(byte2, kHoldTimer), fieldOf(byte2, kHoldCondition), fieldOf(byte2, kInterval)};
}

bool storeOptionsWord(uint8_t& byte0, uint16_t word) {
    if (word == byte0) return false;
    byte0 = static_cast<uint8_t>(word & 0xFF);
    return true;
}

bool storeTxCarrier(uint8_t& byte1, const TxCarrierRecord& rec) {
    const bool timeOutChanged = replaceField(byte1, kTimeOut, rec.timeOut);
    const bool releaseChanged = replaceField(byte1, kCarrierRelease, rec.carrierRelease);
    return timeOutChanged || releaseChanged;
}

bool storeScanInterval(uint8_t& byte2, const ScanIntervalRecord& rec) {
    const bool timerChanged = replaceField(byte2, kHoldTimer, rec.holdTimer);
    const bool conditionChanged = replaceField(byte2, kHoldCondition, rec.holdCondition);
    const bool intervalChanged = replaceField(byte2, kInterval, rec.interval);
    if (intervalChanged) byte2 = static_cast<uint8_t>(byte2 & ~kScanBit7);
    return timerChanged || conditionChanged || intervalChanged;
}

void enterOptionsWord(uint16_t word) { markChanged(storeOptionsWord(RTdata[0], word)); }

void enterTxCarrier(const TxCarrierRecord& rec) { markChanged(storeTxCarrier(RTdata[1], rec)); }

void enterScanInterval(const ScanIntervalRecord& rec) { markChanged(storeScanInterval(RTdata[2], rec)); }
