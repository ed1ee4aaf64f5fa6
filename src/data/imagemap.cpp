#include "data/imagemap.h"

#include <vector>

#include "data/codec.h"

using namespace codec;

namespace {

constexpr const char* kUnused = "unused";

struct Span {
    int first;
    int size;
    const char* name;
    bool inModel = true;  // decoding reads it into the model and encoding writes it from there
};

// Bytes of both radio types outside the channel slots; checked before the slots.
const Span commonSpans[] = {
    // Only the report reads the delay; encoding leaves both bytes blank.
    {kDelayCode, 1, "transmit-to-receive delay code", false},
    {kFixed00, 1, "fixed byte 00"},
    {kFixed72, 1, "fixed byte 72"},
    {kFixed56, 1, "fixed byte 56"},
    {kBandCode, 1, "band code"},
    {kDelayMarker, 1, "transmit-to-receive delay marker", false},
};

const Span z273Spans[] = {
    {kOptionBytes, 1, "BCLO and TX time-out codes"},
    {kOptionBytes + 1, 1, "INT A and INT B codes"},
    {kOptionBytes + 2, 1, "scan hold RX and TX codes"},
    {kOptionBytes + 3, 1, "priority monitor and scan mode codes"},
    {kRxCentreWord, 3, "receive centre word"},
    {kTxCentreWord, 3, "transmit centre word"},
    {kZ273HighestChannel, 1, "highest channel number"},
    {kHeadingMarker, 1, "heading marker"},
};

const Span rt85Spans[] = {
    {kRt85HighestChannel, 1, "highest channel number"},
    {kOptionBytes + 1, 1, "RT 85 options byte"},
    {kOptionBytes + 2, 1, "TX carrier byte"},
    {kOptionBytes + 3, 1, "scan interval byte"},
};

template <typename Spans>
const Span* spanAt(const Spans& spans, int address) {
    for (const Span& span : spans)
        if (address >= span.first && address < span.first + span.size) return &span;
    return nullptr;
}

// The heading's text fields, as the codec places them.
const std::vector<Span> headingSpans = [] {
    std::vector<Span> spans;
    for (const HeadingPlace& place : kHeadingPlaces)
        spans.push_back({place.offset, place.nibbles / 2, place.name});
    return spans;
}();

const Span* namedSpanAt(int address, bool rt85) {
    if (const Span* span = spanAt(commonSpans, address)) return span;
    if (rt85) return spanAt(rt85Spans, address);
    if (const Span* span = spanAt(headingSpans, address)) return span;
    return spanAt(z273Spans, address);
}

// Byte 0 of the receive slots: the scan lists.
std::string scanSlotName(int address, bool rt85) {
    const int slot = address / kSlotSize;
    if (slot < kScanSlots) return "scan list A slot " + std::to_string(slot + 1);
    if (rt85) return kUnused;
    return "scan list B slot " + std::to_string(slot - kScanSlots + 1);
}

std::string slotName(int address, bool rt85) {
    const int area = address / kAreaSize;
    const int inArea = address % kAreaSize;
    const int slot = inArea / kSlotSize;
    const int byte = inArea % kSlotSize;
    if (area == 0 && byte == 0) return scanSlotName(address, rt85);
    const int channel = channelOfSlot(slot);
    if (channel < 0) return kUnused;
    const std::string prefix = "channel " + std::to_string(channel);
    const char* direction = area < 2 ? " receive" : " transmit";
    const bool copy = area % 2 == 1;
    if (byte != 0) return prefix + direction + (copy ? " word copy" : " word");
    // Byte 0 of the transmit area holds the fixed bytes, found before; the copies hold aux bytes.
    if (copy && !rt85) return prefix + direction + " aux byte";
    return kUnused;
}

}  // namespace

std::string DT_ImageFieldName(int address, uint8_t radioType) {
    if (address < 0 || address >= kImageSize) return "";
    const bool rt85 = radioType == RT85;
    if (const Span* span = namedSpanAt(address, rt85)) return span->name;
    return slotName(address, rt85);
}

bool DT_ModelHoldsByte(int address, uint8_t radioType) {
    if (address < 0 || address >= kImageSize) return false;
    const bool rt85 = radioType == RT85;
    if (const Span* span = namedSpanAt(address, rt85)) return span->inModel;
    return slotName(address, rt85) != kUnused;
}
