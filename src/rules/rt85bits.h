// The RT 85 option bytes and the dialog records they are edited through.
#pragma once

#include <cstdint>

// Byte 1: time-out index in bits 0..3, carrier release index in bits 4..7.
struct TxCarrierRecord {
    uint16_t timeOut;
    uint16_t carrierRelease;
};

// Byte 2: hold condition in bits 0..1, hold timer in bits 4..5, interval in bit 6.
struct ScanIntervalRecord {
    uint16_t holdTimer;
    uint16_t holdCondition;
    uint16_t interval;
};

// Byte 0: one bit per option check box; bit 7 travels with the word so it survives.
uint16_t optionsWordOf(uint8_t byte0);
TxCarrierRecord txCarrierOf(uint8_t byte1);
ScanIntervalRecord scanIntervalOf(uint8_t byte2);

// Each store replaces only the fields whose value differs and reports whether any did.
bool storeOptionsWord(uint8_t& byte0, uint16_t word);
bool storeTxCarrier(uint8_t& byte1, const TxCarrierRecord& rec);
// Storing a new interval also clears bit 7.
bool storeScanInterval(uint8_t& byte2, const ScanIntervalRecord& rec);

// Applies a record to RTdata and raises DataChanged and updated when a field changed.
void enterOptionsWord(uint16_t word);
void enterTxCarrier(const TxCarrierRecord& rec);
void enterScanInterval(const ScanIntervalRecord& rec);
