// Differences between two images, in the radio's own terms and byte by byte.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/data.h"

// A decoded image held apart from the program's model.
struct DecodedModel {
    ModelSnapshot model;
    uint8_t decoded = 1;  // DT_ReadFile's result: 0 when no band row matched
};

// A copy of the program's model.
DecodedModel DT_ModelOf();
// Decodes an image of 2048 bytes for a radio type; the model and FileBuffer are left as they were.
DecodedModel DT_DecodeImage(const uint8_t* image, uint8_t radioType);

// One line per differing value: "channel 12: RX 146.5200 -> 146.5400", "band: 2 -> 3".
std::vector<std::string> DT_ModelDifferences(const DecodedModel& a, const DecodedModel& b);

struct RawDifference {
    int address;
    uint8_t a;
    uint8_t b;
};
std::vector<RawDifference> DT_RawDifferences(const uint8_t* a, const uint8_t* b);
// "raw: 3 bytes differ, first 0x0040"; empty when there is no difference.
std::string DT_RawSummary(const std::vector<RawDifference>& differences);

// Names the field an image address belongs to, or gives an empty text.
using FieldNamer = std::string (*)(int address, uint8_t radioType);
// "0x0040: 12 -> 34", followed by the field's name when a namer is given and knows one.
std::string DT_RawLine(const RawDifference& difference, FieldNamer namer, uint8_t radioType);
