#include "data/imagemap.h"

#include "data/codec.h"

using namespace codec;

namespace {

constexpr int AREA_SIZE = 0x200;
constexpr int SLOT_SIZE = 4;
constexpr int SLOTS_PER_BLOCK = 16;
constexpr int CHANNELS_PER_BLOCK = 10;

struct Span {
    int first;
    int size;
    const char* name;
};

// Bytes of both radio types outside the channel slots; checked before the slots.
const Span commonSpans[] = {
    {DELAY_CODE, 1, "transmit-to-receive delay code"},
    {FIXED_00, 1, "fixed byte 00"},
    {FIXED_72, 1, "fixed byte 72"},
    {FIXED_56, 1, "fixed byte 56"},
    {BAND_CODE, 1, "band code"},
    {DELAY_MARKER, 1, "transmit-to-receive delay marker"},
};

const Span z273Spans[] = {
    {OPTION_BYTES, 1, "BCLO and TX time-out codes"},
    {OPTION_BYTES + 1, 1, "INT A and INT B codes"},
    {OPTION_BYTES + 2, 1, "scan hold RX and TX codes"},
    {OPTION_BYTES + 3, 1, "priority monitor and scan mode codes"},
    {RX_CENTRE_WORD, 3, "receive centre word"},
    {TX_CENTRE_WORD, 3, "transmit centre word"},
    {Z273_HIGHEST_CHANNEL, 1, "highest channel number"},
    {0x5F0, 2, "heading model number"},
    {0x5F2, 4, "heading serial number"},
    {0x5F6, 2, "heading customer 1 number"},
    {0x5F8, 4, "heading customer 2 number"},
    {0x5FC, 1, "heading month"},
    {0x5FD, 1, "heading day"},
    {0x5FE, 1, "heading year"},
    {HEADING_MARKER, 1, "heading marker"},
};

const Span rt85Spans[] = {
    {RT85_HIGHEST_CHANNEL, 1, "highest channel number"},
    {OPTION_BYTES + 1, 1, "RT 85 options byte"},
    {OPTION_BYTES + 2, 1, "TX carrier byte"},
    {OPTION_BYTES + 3, 1, "scan interval byte"},
};

template <std::size_t N>
const char* spanAt(const Span (&spans)[N], int address) {
    for (const Span& span : spans)
        if (address >= span.first && address < span.first + span.size) return span.name;
    return nullptr;
}

// Byte 0 of the receive slots: the scan lists.
std::string scanSlotName(int address, bool rt85) {
    const int slot = address / SLOT_SIZE;
    if (slot < SCAN_SLOTS) return "scan list A slot " + std::to_string(slot + 1);
    if (rt85) return "unused";
    return "scan list B slot " + std::to_string(slot - SCAN_SLOTS + 1);
}

std::string slotName(int address, bool rt85) {
    const int area = address / AREA_SIZE;
    const int inArea = address % AREA_SIZE;
    const int slot = inArea / SLOT_SIZE;
    const int byte = inArea % SLOT_SIZE;
    if (area == 0 && byte == 0) return scanSlotName(address, rt85);
    if (slot % SLOTS_PER_BLOCK >= CHANNELS_PER_BLOCK) return "unused";
    const int channel = slot / SLOTS_PER_BLOCK * CHANNELS_PER_BLOCK + slot % SLOTS_PER_BLOCK;
    const std::string prefix = "channel " + std::to_string(channel);
    const char* direction = area < 2 ? " receive" : " transmit";
    const bool copy = area % 2 == 1;
    if (byte != 0) return prefix + direction + (copy ? " word copy" : " word");
    // Byte 0 of the transmit area holds the fixed bytes, found before; the copies hold aux bytes.
    if (copy && !rt85) return prefix + direction + " aux byte";
    return "unused";
}

}  // namespace

std::string DT_ImageFieldName(int address, uint8_t radioType) {
    if (address < 0 || address >= IMAGE_SIZE) return "";
    const bool rt85 = radioType == RT85;
    if (const char* name = spanAt(commonSpans, address)) return name;
    if (const char* name = rt85 ? spanAt(rt85Spans, address) : spanAt(z273Spans, address)) return name;
    return slotName(address, rt85);
}
