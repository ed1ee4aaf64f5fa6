// Pieces of the image layout and the synthesizer arithmetic shared by decoding and encoding.
#pragma once

#include <cstdint>

#include "data/data.h"

namespace codec {

// Areas of the image, each holding 128 four-byte slots in blocks of 16, of which the first 10
// belong to channels and the other 6 are unused.
constexpr int kAreaSize = 0x200;
constexpr int kRxArea = 0 * kAreaSize;
constexpr int kRxCopyArea = 1 * kAreaSize;
constexpr int kTxArea = 2 * kAreaSize;
constexpr int kTxCopyArea = 3 * kAreaSize;
constexpr int kSlotSize = 4;
constexpr int kSlotsPerBlock = 16;
constexpr int kChannelsPerBlock = 10;

// The scan lists use byte 0 of the receive slots, list B after the 64 slots of list A.
constexpr int kScanStride = kSlotSize;
constexpr int kScanABase = kRxArea;
constexpr int kScanBBase = kScanABase + kScanSlots * kScanStride;

constexpr int kOptionBytes = 0x3F0;  // four bytes: 0x3F0..0x3F3
constexpr int kRt85HighestChannel = 0x3F0;
constexpr int kDelayCode = 0x3F4;
constexpr int kRxCentreWord = 0x3FA;
constexpr int kTxCentreWord = 0x3FD;
constexpr int kFixed00 = 0x400;
constexpr int kFixed72 = 0x404;
constexpr int kZ273HighestChannel = 0x408;
constexpr int kFixed56 = 0x40C;
constexpr int kBandCode = 0x410;
constexpr int kHeadingMarker = 0x5FF;
constexpr uint8_t kHeadingPresent = 0x07;
constexpr int kDelayMarker = 0x7F0;

constexpr uint8_t kBlank = 0xFF;

// Where one heading text lies in the image and what a report calls that field.
struct HeadingPlace {
    int offset;
    int nibbles;
    const char* name;
};

// The heading fields in image order of decoding and encoding.
constexpr int kHeadingFields = 7;
constexpr HeadingPlace kHeadingPlaces[kHeadingFields]{
    {0x5F0, 4, "heading model number"},
    {0x5F2, 8, "heading serial number"},
    {0x5F6, 4, "heading customer 1 number"},
    {0x5F8, 8, "heading customer 2 number"},
    {0x5FC, 2, "heading month"},
    {0x5FD, 2, "heading day"},
    {0x5FE, 2, "heading year"},
};

// Placement of one heading text in the image with the model's field it holds.
struct HeadingField {
    int offset;
    int nibbles;
    char* text;
    int capacity;  // characters the model's field holds
};

void headingFields(HeadingField fields[kHeadingFields]);

// Offset of channel i's slot within an area.
inline int slotOffset(int channel) {
    return kSlotSize * (kSlotsPerBlock * (channel / kChannelsPerBlock) + channel % kChannelsPerBlock);
}
// The channel whose slot is the slot-th of an area, or -1 for an unused slot.
inline int channelOfSlot(int slot) {
    if (slot % kSlotsPerBlock >= kChannelsPerBlock) return -1;
    return slot / kSlotsPerBlock * kChannelsPerBlock + slot % kSlotsPerBlock;
}

uint32_t arrangeDivider(uint32_t divider, Arrangement arrangement);
uint32_t dividerFromArranged(uint32_t arranged, Arrangement arrangement);

// N × ref / 1000 ± IF in extended precision.
double frequencyFromDivider(uint32_t divider, double refKHz, double ifMHz, uint8_t highInjection);
// (f ∓ IF) × 1000 / ref in extended precision, rounded to a double: the divider in raster steps.
double dividerQuotient(double freqMHz, double refKHz, double ifMHz, uint8_t highInjection);
// Distance from a whole number, in raster steps, within which a quotient counts as that number.
constexpr double kRasterTolerance = 1e-6;
// Whether a quotient in raster steps lies on the raster, so that it stands for a whole divider.
bool isWholeSteps(double steps);
// The divider quotient truncated toward zero; a quotient within kRasterTolerance below a whole
// number gives that number.
uint32_t dividerFromFrequency(double freqMHz, double refKHz, double ifMHz, uint8_t highInjection);

constexpr uint32_t kDividerMask = 0x1FFFF;  // bits 0-16 of a channel word
constexpr int kAuxShift = 17;
constexpr uint32_t kAuxFieldMask = 0x1F;
constexpr uint32_t kParityBit = 1u << 22;

// Centre words arrange their divider the same way in every row.
constexpr Arrangement kCentreArrangement = Arrangement::split64;
// Bits of a centre word that hold its divider; 0 for a row without centre words.
uint32_t centreDividerMask(CentreWords centreWords);

uint32_t readWord(const uint8_t* image, int offset);
void writeWord(uint8_t* image, int offset, uint32_t word);
bool isBlankWord(const uint8_t* image, int offset);

// What one band row gives every conversion of a run.
struct BandParameters {
    double refKHz;
    double rxIF;
    double txIF;
    uint8_t highInjection;
    Arrangement arrangement;
    CentreWords centreWords;
};
BandParameters bandParameters(const BandEntry& row);

// The band table of a radio type, for range-for.
struct BandTable {
    const BandEntry* first;
    const BandEntry* last;
    const BandEntry* begin() const { return first; }
    const BandEntry* end() const { return last; }
};
BandTable bandTable(uint8_t radioType);
// The row of the radio type's band table for the band and modifier, or null.
const BandEntry* bandRowOf(uint8_t radioType, uint8_t band, uint8_t modifier);
// The Z-273 row for the band and modifier in freqStorage, or null.
const BandEntry* z273BandRow();
// The row that reference, IF and injection come from for the current radio type.
const BandEntry* currentBandRow();

}  // namespace codec
