// A radio's own heading put onto a copy of an image, by the heading entry's rules: the
// command line's set and program, and every row of a batch.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The heading fields to set; a field not given keeps the image's value.
struct HeadingStamp {
    std::optional<std::string> serial;
    std::optional<std::string> model;
    std::optional<std::string> customer1;
    std::optional<std::string> customer2;
    std::optional<std::string> date;  // D-M-Y, as "5-3-07"

    bool empty() const { return !serial && !model && !customer1 && !customer2 && !date; }
};

// What the heading entry would refuse in the fields given, one line per field: "Incorrect
// Serial Number: G is not a hexadecimal digit", "Incorrect Serial Number: 9 characters, at
// most 8". Empty when every field passes.
std::vector<std::string> headingStampProblems(const HeadingStamp& stamp);

struct StampedImage {
    std::vector<uint8_t> image;  // 2048 bytes; empty when refused
    std::vector<std::string> problems;
    // Written, but worth a word: a heading without a model number is never read back.
    std::vector<std::string> warnings;
};

// The image (2048 bytes) decoded as the radio type, the fields set and upper-cased as the
// heading entry stores them, and encoded again as Save encodes. The model and FileBuffer are
// left as they were. Refused for an RT 85, which keeps no heading.
StampedImage stampHeading(const uint8_t* image, uint8_t radioType, const HeadingStamp& stamp);
