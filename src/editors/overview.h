// What the two overview windows show: value texts from the model and the heading-word hot spots.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A value text at a column and row inside the window, cut to the width it is shown in.
struct ValueText {
    int column;
    int row;
    int width;
    std::string text;
};

std::vector<ValueText> optionsValueTexts();
std::vector<ValueText> channelsValueTexts();

// Shortest form with at most 9 significant digits; a non-zero value shows at least
// 7 characters with a decimal point (146.98 gives 146.980, 160 gives 160.000).
std::string centreFrequencyText(double mhz);

enum class Overview { Options, Channels };

// The command of the heading word under a cell, counted from the window's top-left
// corner with the frame included; 0 when the cell holds no heading word.
int overviewHotSpot(Overview window, int row, int column);
