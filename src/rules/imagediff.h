// The differences between two images as tarvo-cli diff and the screen's Compare list them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/diff.h"

// One side of a comparison: its name in the notes, its 2048 bytes and its decoded values.
struct ComparedImage {
    std::string name;
    const uint8_t* bytes;
    DecodedModel model;
};

struct ImageComparison {
    // "B.dat: <why it cannot be opened>; comparing bytes only", one per side that did not decode.
    std::vector<std::string> notes;
    // The value differences when both sides decode, then "raw: N bytes differ, first 0x...."
    // when any byte differs; empty for two equal images.
    std::vector<std::string> lines;
    std::vector<RawDifference> raw;
};

// a's values are the old ones: lines read "a -> b".
ImageComparison compareImages(const ComparedImage& a, const ComparedImage& b, uint8_t radioType);
