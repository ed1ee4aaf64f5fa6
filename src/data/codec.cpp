// Synthesizer arithmetic and word access shared by decoding and encoding.
#include "data/codec.h"

#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>

namespace codec {

// The text pointers lead into storeHeading itself, so writing through a field changes the global
// record. texts, capacities and kHeadingPlaces must keep one order, as index i joins them; one
// byte of each capacity is held back for the terminator.
void headingFields(HeadingField fields[kHeadingFields]) {
    HeadingRecord& h = storeHeading;
    char* const texts[kHeadingFields]{h.modelNo, h.serialNo, h.cust1No, h.cust2No, h.month, h.day, h.year};
    const int capacities[kHeadingFields]{sizeof h.modelNo, sizeof h.serialNo, sizeof h.cust1No,
                                         sizeof h.cust2No, sizeof h.month,    sizeof h.day,
                                         sizeof h.year};
    for (int i = 0; i < kHeadingFields; ++i)
        fields[i] = {kHeadingPlaces[i].offset, kHeadingPlaces[i].nibbles, texts[i], capacities[i] - 1};
}

// Low part width of each arrangement; the high part always starts at bit 7.
static uint32_t lowPartSize(Arrangement arrangement) { return arrangement == Arrangement::split32 ? 32 : 64; }

// The low part keeps its place and the rest moves up to bit 7. Divider 100 as split32 is 3 * 128 +
// 4 = 388, as split64 1 * 128 + 36 = 164.
uint32_t arrangeDivider(uint32_t divider, Arrangement arrangement) {
    if (arrangement == Arrangement::plain) return divider;
    const uint32_t low = lowPartSize(arrangement);
    return (divider / low) * 128 + divider % low;
}

// Undoes arrangeDivider: 388 as split32 gives 3 * 32 + 4 = 100. Bits between the low part and bit
// 7 are ignored.
uint32_t dividerFromArranged(uint32_t arranged, Arrangement arrangement) {
    if (arrangement == Arrangement::plain) return arranged;
    const uint32_t low = lowPartSize(arrangement);
    return (arranged / 128) * low + arranged % low;
}

// With divider 6000, a 25 kHz reference and an IF of 21.4 MHz the synthesizer runs at 150 MHz: the
// result is 128.6 MHz with high injection and 171.4 MHz without.
double frequencyFromDivider(uint32_t divider, double refKHz, double ifMHz, uint8_t highInjection) {
    const long double synth = static_cast<long double>(divider) * refKHz / 1000.0L;
    return static_cast<double>(highInjection ? synth - ifMHz : synth + ifMHz);
}

// Truncation toward zero that stays defined for values no 32-bit divider can hold.
static uint32_t truncateDivider(double quotient) {
    constexpr double lowest = std::numeric_limits<int32_t>::min();
    constexpr double highest = std::numeric_limits<int32_t>::max();
    // Written as a negated test so that NaN, for which both comparisons are false, also gives 0.
    if (!(quotient >= lowest && quotient <= highest)) return 0;
    return static_cast<uint32_t>(static_cast<int32_t>(quotient));
}

// The reverse of frequencyFromDivider, left unrounded so that dividerFromFrequency can see how
// near a whole step it lies: (128.6 + 21.4) * 1000 / 25 = 6000.
double dividerQuotient(double freqMHz, double refKHz, double ifMHz, uint8_t highInjection) {
    const long double offset =
        highInjection ? static_cast<long double>(freqMHz) + ifMHz : static_cast<long double>(freqMHz) - ifMHz;
    const long double scaled = offset * 1000.0L;
    return static_cast<double>(scaled / refKHz);
}

bool isWholeSteps(double steps) { return std::fabs(steps - std::round(steps)) < kRasterTolerance; }

// Decimal MHz values have no exact binary form, so a point of the raster can come out a hair
// below its whole number; it still names that divider.
static double snappedToRaster(double quotient) {
    // Only a value just below a whole number is lifted to it; one just above needs no help, as
    // truncation drops the excess.
    const double whole = std::ceil(quotient);
    return whole - quotient < kRasterTolerance ? whole : quotient;
}

uint32_t dividerFromFrequency(double freqMHz, double refKHz, double ifMHz, uint8_t highInjection) {
    return truncateDivider(snappedToRaster(dividerQuotient(freqMHz, refKHz, ifMHz, highInjection)));
}

// Three bytes, highest first: 01 02 03 reads as 0x010203. The caller must keep offset + 2 inside
// the image.
uint32_t readWord(const uint8_t* image, int offset) {
    return (uint32_t{image[offset]} << 16) | (uint32_t{image[offset + 1]} << 8) | image[offset + 2];
}

// The inverse of readWord for words of up to 24 bits; higher bits are dropped.
void writeWord(uint8_t* image, int offset, uint32_t word) {
    image[offset] = static_cast<uint8_t>(word >> 16);
    image[offset + 1] = static_cast<uint8_t>(word >> 8);
    image[offset + 2] = static_cast<uint8_t>(word);
}

bool isBlankWord(const uint8_t* image, int offset) {
    return image[offset] == kBlank && image[offset + 1] == kBlank && image[offset + 2] == kBlank;
}

uint32_t centreDividerMask(CentreWords centreWords) {
    switch (centreWords) {
    case CentreWords::bits0to16: return kDividerMask;
    case CentreWords::bits0to17: return 0x3FFFF;
    case CentreWords::none: break;
    }
    // A zero mask lets no divider bits through.
    return 0;
}

BandParameters bandParameters(const BandEntry& row) {
    return {row.refKHz, row.rxIF, row.txIF, row.highInjection, row.arrangement, row.centreWords};
}

BandTable bandTable(uint8_t radioType) {
    if (radioType == RT85) return {std::begin(RTfreqBand), std::end(RTfreqBand)};
    return {std::begin(frequencyBand), std::end(frequencyBand)};
}

// The first row that matches both values wins; the result is null when none does, so callers must
// test it before use.
const BandEntry* bandRowOf(uint8_t radioType, uint8_t band, uint8_t modifier) {
    for (const BandEntry& row : bandTable(radioType))
        if (row.band == band && row.modifier == modifier) return &row;
    return nullptr;
}

// Looks up the Z273 row whatever currentEprom is, unlike currentBandRow.
const BandEntry* z273BandRow() { return bandRowOf(Z273, freqStorage[0], freqStorage[1]); }

const BandEntry* currentBandRow() { return bandRowOf(currentEprom, freqStorage[0], freqStorage[1]); }

}  // namespace codec
