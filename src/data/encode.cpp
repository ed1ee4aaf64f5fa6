// Encoding of the radio data model into an EPROM image.
#include <bitset>
#include <cstring>

#include "data/codec.h"
#include "data/data.h"

using namespace codec;

uint8_t DT_ExchangeNumber(uint8_t value) {
    // Two decimal digits fit a byte only up to 159; anything larger has no slot coding.
    if (value >= 160) return kBlank;
    // Inverse of DT_ConvertNumberBack: 47 gives 4 * 16 + 7 = 0x47, and 159 gives 15 * 16 + 9 =
    // 0xF9.
    return static_cast<uint8_t>((value / 10) * 16 + value % 10);
}

uint8_t DT_GetCTCSSAux(double freq) {
    const CtcssEntry* entry = DT_FindCtcss(freq);
    return entry ? entry->wordCode : 0;
}

// The value is joined with OR, so the aux field of word must be clear on entry. For the Z 273 a
// CDCSS code sets just a 1 there, as its number and polarity go into the aux byte. The RT 85
// stores the tone number with any fraction cut off: 31.5 is stored as 31.
uint32_t DT_AppendAuxVal(uint32_t word, double aux) {
    const uint8_t kind = DT_CheckAuxVals(aux);
    if (currentEprom == RT85) {
        if (kind != AUX_RT85) return word;
        return word | (static_cast<uint32_t>(aux) << kAuxShift);
    }
    switch (kind) {
    case AUX_CDCSS: return word | (1u << kAuxShift);
    case AUX_CTCSS: return word | (uint32_t{DT_GetCTCSSAux(aux)} << kAuxShift);
    default: return word & kDividerMask;
    }
}

uint8_t DT_GetParity(uint32_t word) { return std::bitset<22>(word & 0x3FFFFF).count() % 2; }

uint8_t DT_CalculateAuxData(double aux, uint8_t direction, uint8_t highInjection) {
    switch (DT_CheckAuxVals(aux)) {
    case AUX_CTCSS: {
        const CtcssEntry* entry = DT_FindCtcss(aux);
        return entry ? entry->auxCode : 0;
    }
    case AUX_CDCSS: {
        const CdcssEntry* entry = DT_FindCdcss(aux);
        if (!entry) return 0;
        // Negative polarity, high injection and transmit each swap the two forms of the code, and
        // two swaps cancel. A positive code on transmit with high injection counts 2 and gives
        // auxCode; a negative one counts 3 and gives auxCode + 1. DT_ConvertAuxValue must keep the
        // same rule.
        const int inversions = (aux <= 0) + (highInjection != 0) + (direction != kDirReceive);
        return static_cast<uint8_t>(entry->auxCode + inversions % 2);
    }
    default: return 0;
    }
}

namespace {

uint32_t synthesizerWord(double freqMHz, double ifMHz, double aux, const BandParameters& band) {
    const uint32_t divider = dividerFromFrequency(freqMHz, band.refKHz, ifMHz, band.highInjection);
    // A divider too large for its arrangement must not spill into the aux field.
    const uint32_t arranged = arrangeDivider(divider, band.arrangement) & kDividerMask;
    // The aux value goes in before parity is counted, so that the count sees the finished word.
    const uint32_t word = DT_AppendAuxVal(arranged, aux);
    return DT_GetParity(word) ? word | kParityBit : word;
}

void writeWordTwice(uint8_t* image, int area, int copyArea, int slot, uint32_t word) {
    writeWord(image, area + slot + 1, word);
    writeWord(image, copyArea + slot + 1, word);
}

void encodeChannel(uint8_t* image, int channel, const BandParameters& band) {
    const ChannelRecord& record = channelData[channel];
    const int slot = slotOffset(channel);
    // Without a transmit frequency both transmit words stay kBlank from the fill in
    // DT_EncodeImage, which reads back as no transmit.
    const bool hasTx = record.txFreq != 0;
    if (currentEprom != RT85) {
        image[kRxCopyArea + slot] = DT_CalculateAuxData(record.rxAux, kDirReceive, band.highInjection);
        image[kTxCopyArea + slot] =
            hasTx ? DT_CalculateAuxData(record.txAux, kDirTransmit, band.highInjection) : kBlank;
    }
    writeWordTwice(image, kRxArea, kRxCopyArea, slot,
                   synthesizerWord(record.rxFreq, band.rxIF, record.rxAux, band));
    if (hasTx)
        writeWordTwice(image, kTxArea, kTxCopyArea, slot,
                       synthesizerWord(record.txFreq, band.txIF, record.txAux, band));
}

// Returns the highest channel with a receive frequency; 0 when there is none.
uint8_t encodeChannels(uint8_t* image, const BandParameters& band) {
    uint8_t highest = 0;
    for (int i = 0; i < kNumChannels; ++i) {
        // A channel without a receive frequency is not written, just as decodeChannel skips a slot
        // without a receive word. The result is also 0 when channel 0 is the only one written.
        if (channelData[i].rxFreq == 0) continue;
        highest = static_cast<uint8_t>(i);
        encodeChannel(image, i, band);
    }
    return highest;
}

uint32_t centreWord(double freqMHz, double ifMHz, const BandParameters& band) {
    const uint32_t divider = dividerFromFrequency(freqMHz, band.refKHz, ifMHz, band.highInjection);
    return arrangeDivider(divider, kCentreArrangement) & centreDividerMask(band.centreWords);
}

void encodeCentre(uint8_t* image, const BandParameters& band) {
    if (band.centreWords == CentreWords::none || centerVal.rxCenter == 0) return;
    writeWord(image, kRxCentreWord, centreWord(centerVal.rxCenter, band.rxIF, band));
    writeWord(image, kTxCentreWord, centreWord(centerVal.txCenter, band.txIF, band));
}

void encodeScanList(uint8_t* image, const uint8_t* list, int base) {
    for (int j = 0; j < kScanSlots; ++j) {
        const uint8_t packed = DT_ExchangeNumber(list[j]);
        // 79 packs to 0x79 and is written. A number that packs to 0x81 or more leaves the slot
        // kBlank, which decodeScanList reads as SCAN_EMPTY.
        if (packed < 0x81) image[base + kScanStride * j] = packed;
    }
}

uint8_t bcloCode(uint8_t index) {
    switch (index) {
    case 0: return 3;
    case 2: return 2;
    default: return 0;
    }
}

uint8_t packNibbles(int high, int low) { return static_cast<uint8_t>((high << 4) | low); }

void encodeOptions(uint8_t* image) {
    uint8_t* bytes = image + kOptionBytes;
    bytes[0] = packNibbles(bcloCode(storeFunc1[bclo]), storeFunc1[txTimeOut]);
    // Adds back the one that decodeOptions took off; 255 + 1 = 256 loses its only set bit in the
    // cast to a byte and leaves a nibble of 0.
    bytes[1] = packNibbles(storeFunc1[intA] + 1, storeFunc1[intB] + 1);
    bytes[2] = packNibbles(storeFunc1[scanHoldRx], storeFunc1[scanHoldTx]);
    const uint8_t priority = storeFunc2.priorityMonitor;
    bytes[3] = packNibbles(priority == 0 ? 4 : priority - 1, storeFunc2.scanMode & 0xFF);
}

uint8_t nibbleValue(char c) {
    // 0x37 lies 10 below 'A', so 'A' gives 10; 'a' gives 0x2A, which the mask below also turns
    // into 10.
    const int value = c >= '0' && c <= '9' ? c - '0' : c - 0x37;
    // A character that is no hex digit must not spill into the neighbouring nibble.
    return static_cast<uint8_t>(value & 0x0F);
}

void encodeHeadingField(uint8_t* image, const HeadingField& field) {
    const int length = static_cast<int>(strnlen(field.text, field.capacity));
    if (length == 0) return;
    // The zeros must replace the blank fill first, because the digits are joined with OR.
    std::memset(image + field.offset, 0, field.nibbles / 2);
    for (int c = 0; c < length; ++c) {
        // Aligns the text to the right: "12" in a field of 4 nibbles goes to nibbles 2 and 3,
        // giving the bytes 00 12.
        const int nibble = field.nibbles - length + c;
        const uint8_t value = nibbleValue(field.text[c]);
        image[field.offset + nibble / 2] |= nibble % 2 == 0 ? value << 4 : value;
    }
}

void encodeHeading(uint8_t* image) {
    HeadingField fields[kHeadingFields];
    headingFields(fields);
    for (const HeadingField& field : fields) encodeHeadingField(image, field);
    // decodeHeading reads no field without this marker, so the model number decides whether the
    // heading comes back.
    if (storeHeading.modelNo[0] != '\0') image[kHeadingMarker] = kHeadingPresent;
}

}  // namespace

uint8_t DT_EncodeImage(uint8_t image[kImageSize]) {
    const BandEntry* row = currentBandRow();
    if (!row) return 0;
    const BandParameters band = bandParameters(*row);
    // The image is built on a blank fill rather than over the old bytes, so nothing of a former
    // image remains and what the encoders skip reads back as blank.
    uint8_t built[kImageSize];
    std::memset(built, kBlank, sizeof built);
    const bool rt85 = currentEprom == RT85;
    encodeScanList(built, scanArrayA, kScanABase);
    if (!rt85) encodeScanList(built, scanArrayB, kScanBBase);
    const uint8_t highest = encodeChannels(built, band);
    built[kBandCode] = DT_GetBandCodeMem();
    if (rt85) {
        built[kRt85HighestChannel] = highest;
        std::memcpy(built + kOptionBytes + 1, RTdata, sizeof RTdata);
    } else {
        encodeCentre(built, band);
        built[kZ273HighestChannel] = DT_ExchangeNumber(highest);
        encodeOptions(built);
        encodeHeading(built);
    }
    built[kFixed00] = 0x00;
    built[kFixed72] = 0x72;
    built[kFixed56] = 0x56;
    std::memcpy(image, built, sizeof built);
    return 1;
}

uint8_t DT_ConvertFile() { return DT_EncodeImage(FileBuffer); }
