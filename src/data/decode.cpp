// Decoding of an EPROM image in FileBuffer into the radio data model.
#include <algorithm>
#include <cstring>
#include <string>

#include "data/codec.h"
#include "data/data.h"

using namespace codec;

// Looks in frequencyBand first, so a code listed in both tables takes its band and modifier from
// there and leaves currentEprom as the caller set it. Only a match in RTfreqBand switches
// currentEprom to RT85, and DT_ReadFile picks its decoding path by that afterwards. An unknown
// code stores 0 for both values.
void DT_ReadBandCode(uint8_t bandCode) {
    for (const BandEntry& row : frequencyBand) {
        if (row.bandCode == bandCode) {
            freqStorage[0] = row.band;
            freqStorage[1] = row.modifier;
            return;
        }
    }
    for (const BandEntry& row : RTfreqBand) {
        if (row.bandCode == bandCode) {
            currentEprom = RT85;
            freqStorage[0] = row.band;
            freqStorage[1] = row.modifier;
            return;
        }
    }
    freqStorage[0] = 0;
    freqStorage[1] = 0;
}

double DT_ConvertAuxValue(uint8_t auxByte, uint8_t direction, uint8_t highInjection) {
    for (const CtcssEntry& entry : ctcssFreq)
        if (entry.auxCode == auxByte) return entry.freq;
    // Receive below the channel and transmit above it carry the positive polarity in the even byte.
    const bool evenIsPositive = (direction != kDirReceive) == (highInjection != 0);
    for (const CdcssEntry& entry : cdcssCodes)
        if (entry.auxCode == auxByte) return evenIsPositive ? entry.code : -entry.code;
    // The second form of a code is its table byte plus one and carries the opposite sign. This
    // pass runs after the whole exact search, so a byte that is one entry's own code is not taken
    // for a neighbour's second form. On receive with low injection auxCode gives +code and auxCode
    // + 1 gives -code.
    for (const CdcssEntry& entry : cdcssCodes)
        if (entry.auxCode + 1 == auxByte) return evenIsPositive ? -entry.code : entry.code;
    return 0;
}

// 0x47 gives 4 * 10 + 7 = 47. Nibbles above 9 are not refused: 0xFF gives 165, which still fits
// the byte.
uint8_t DT_ConvertNumberBack(uint8_t bcd) { return static_cast<uint8_t>((bcd >> 4) * 10 + (bcd & 0x0F)); }

char DT_ConvertToChar(uint8_t nibble) {
    return static_cast<char>(nibble < 10 ? '0' + nibble : 'A' + (nibble - 10));
}

namespace {

double wordFrequency(uint32_t arranged, const BandParameters& band, Arrangement arrangement, double ifMHz) {
    const uint32_t divider = dividerFromArranged(arranged, arrangement);
    return frequencyFromDivider(divider, band.refKHz, ifMHz, band.highInjection);
}

uint8_t auxField(uint32_t word) { return static_cast<uint8_t>((word >> kAuxShift) & kAuxFieldMask); }

// A blank receive word ends the work before the record is touched, so it keeps the zeros of
// DT_InitAllData whatever the transmit word holds. With only the transmit word blank, txFreq and
// txAux become 0, which encodeChannel takes as no transmit side.
void decodeChannel(int channel, const BandParameters& band) {
    const int slot = slotOffset(channel);
    const int rxWord = kRxArea + slot + 1;
    const int txWord = kTxArea + slot + 1;
    if (isBlankWord(FileBuffer, rxWord)) return;
    ChannelRecord& record = channelData[channel];
    const bool hasTx = !isBlankWord(FileBuffer, txWord);
    const uint32_t rx = readWord(FileBuffer, rxWord);
    const uint32_t tx = readWord(FileBuffer, txWord);
    // The RT 85 carries its tone number inside the word itself. For the Z 273 the value comes from
    // the separate aux byte at the start of the copy slot, which also settles the polarity.
    if (currentEprom == RT85) {
        record.rxAux = auxField(rx);
        record.txAux = hasTx ? auxField(tx) : 0;
    } else {
        record.rxAux = DT_ConvertAuxValue(FileBuffer[kRxCopyArea + slot], kDirReceive, band.highInjection);
        record.txAux =
            hasTx ? DT_ConvertAuxValue(FileBuffer[kTxCopyArea + slot], kDirTransmit, band.highInjection) : 0;
    }
    record.rxFreq = wordFrequency(rx & kDividerMask, band, band.arrangement, band.rxIF);
    record.txFreq = hasTx ? wordFrequency(tx & kDividerMask, band, band.arrangement, band.txIF) : 0;
}

void decodeCentre(const BandParameters& band) {
    if (band.centreWords == CentreWords::none) return;
    if (FileBuffer[kRxCentreWord] == kBlank || FileBuffer[kRxCentreWord + 1] == kBlank ||
        FileBuffer[kRxCentreWord + 2] == kBlank)
        return;
    const uint32_t mask = centreDividerMask(band.centreWords);
    const uint32_t rx = readWord(FileBuffer, kRxCentreWord) & mask;
    const uint32_t tx = readWord(FileBuffer, kTxCentreWord) & mask;
    centerVal.rxCenter = wordFrequency(rx, band, kCentreArrangement, band.rxIF);
    centerVal.txCenter = wordFrequency(tx, band, kCentreArrangement, band.txIF);
    // Must follow the assignments above, since it finds centerBand by comparing rxCenter with the
    // pairs for the modifier that DT_ReadBandCode stored.
    DT_GetCenterValues();
}

void decodeScanList(uint8_t* list, int base, int slots) {
    for (int j = 0; j < slots; ++j) {
        const uint8_t byte = FileBuffer[base + kScanStride * j];
        list[j] = byte == kBlank ? SCAN_EMPTY : DT_ConvertNumberBack(byte);
    }
}

uint8_t nibbleAt(int offset, int index) {
    const uint8_t byte = FileBuffer[offset + index / 2];
    return index % 2 == 0 ? byte >> 4 : byte & 0x0F;
}

bool isBlankField(const HeadingField& field) {
    const uint8_t* bytes = FileBuffer + field.offset;
    return std::all_of(bytes, bytes + field.nibbles / 2, [](uint8_t byte) { return byte == kBlank; });
}

std::string fieldDigits(const HeadingField& field) {
    std::string digits;
    for (int j = 0; j < field.nibbles; ++j) {
        const uint8_t nibble = nibbleAt(field.offset, j);
        if (digits.empty() && nibble == 0) continue;
        digits += DT_ConvertToChar(nibble);
    }
    return digits.empty() ? "0" : digits;
}

// Leading zeros are dropped; a number longer than its field keeps its last digits. Encoding
// leaves an empty text blank, so a blank field reads back empty rather than as F digits, and
// a field of zeros reads back as 0, which saves as the same zeros (an empty model number would
// drop the heading marker).
void decodeHeadingField(const HeadingField& field) {
    std::string digits = isBlankField(field) ? std::string() : fieldDigits(field);
    if (static_cast<int>(digits.size()) > field.capacity) digits.erase(0, digits.size() - field.capacity);
    // The extra byte copies the terminator, so text needs room for capacity + 1 characters.
    std::memcpy(field.text, digits.c_str(), digits.size() + 1);
}

void decodeHeading() {
    // Without the marker the heading keeps its defaults, including today's date.
    if (FileBuffer[kHeadingMarker] != kHeadingPresent) return;
    HeadingField fields[kHeadingFields];
    headingFields(fields);
    for (const HeadingField& field : fields) decodeHeadingField(field);
}

void decodeOptions() {
    const uint8_t* bytes = FileBuffer + kOptionBytes;
    const uint8_t bcloCode = bytes[0] >> 4;
    storeFunc1[bclo] = bcloCode == 3 ? 0 : bcloCode == 0 ? 1 : 2;
    storeFunc1[txTimeOut] = bytes[0] & 0x0F;
    // The EPROM holds these two indices one higher. A nibble of 0 wraps to 255, which
    // DT_GetFunctionName shows as undefined and encodeOptions turns back into 0.
    storeFunc1[intA] = static_cast<uint8_t>((bytes[1] >> 4) - 1);
    storeFunc1[intB] = static_cast<uint8_t>((bytes[1] & 0x0F) - 1);
    storeFunc1[scanHoldRx] = bytes[2] >> 4;
    storeFunc1[scanHoldTx] = bytes[2] & 0x0F;
    const uint8_t priorityCode = bytes[3] >> 4;
    // Code 4 stands for index 0 and codes 0 to 3 for indices 1 to 4; encodeOptions reverses this.
    storeFunc2.priorityMonitor = priorityCode == 4 ? 0 : priorityCode + 1;
    storeFunc2.scanMode = bytes[3] & 0x0F;
}

void decodeRt85Options() {
    for (int k = 0; k < 3; ++k) {
        const uint8_t byte = FileBuffer[kOptionBytes + 1 + k];
        RTdata[k] = byte == kBlank ? 0 : byte;
    }
}

}  // namespace

uint8_t DT_ReadFile() {
    // The defaults come first because the decoders below skip blank data and leave what is already
    // there.
    DT_InitAllData();
    const int count = DT_ConvertNumberBack(FileBuffer[kZ273HighestChannel]);
    DT_ReadBandCode(FileBuffer[kBandCode]);
    const BandEntry* row = currentBandRow();
    if (!row) return 0;
    const BandParameters band = bandParameters(*row);
    const bool rt85 = currentEprom == RT85;
    // The highest channel limits only the Z 273; for the RT 85 every channel slot is tried. A
    // count byte of 0xFF gives 165 and is cut to the last index, 79.
    const int lastChannel = rt85 ? kNumChannels - 1 : std::min(count, kNumChannels - 1);
    for (int i = 0; i <= lastChannel; ++i) decodeChannel(i, band);
    if (rt85) {
        decodeScanList(scanArrayA, kScanABase, kRt85ScanSlots);
        decodeRt85Options();
        return 1;
    }
    decodeCentre(band);
    decodeScanList(scanArrayA, kScanABase, kScanSlots);
    decodeScanList(scanArrayB, kScanBBase, kScanSlots);
    decodeHeading();
    decodeOptions();
    return 1;
}
