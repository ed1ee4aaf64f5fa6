// Pieces the settings dialogs share: labelled radio groups and the OK and Cancel pair.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "shell/cluster.h"
#include "shell/dialogs.h"

class IntInputLine;

// Bounds of a one-row text at a column and row, as wide as its plain text plus one.
Bounds textBounds(int column, int row, const std::string& tildeText);

// A radio-button group with the label that focuses it on its hot key.
TRadioButtons* addLabelledRadios(finalcut::FWidget* parent, const std::string& label, int labelColumn,
                                 int labelRow, const std::vector<std::string>& choices, const Bounds& group);

// A text input line of at most maxChars characters, showing text. Focused, it holds its whole
// text selected, so that typing replaces it as in the numeric lines: it is one of them, with a
// class letter that lets every character through, and is read by its text only.
IntInputLine* addTextLine(finalcut::FWidget* parent, const Bounds& at, std::size_t maxChars,
                          const std::string& text = {});

// "~O~K" (the default) and "Cancel", two rows high with their shadows, side by side; returns OK.
finalcut::FButton* addOkCancel(TModalDialog& dialog, int okColumn, int cancelColumn, int row);

// Transfer records: the application keeps them as byte blocks of the dialogs' layouts.
template <typename Record, std::size_t N>
void toRecord(std::array<uint8_t, N>& block, const Record& value) {
    static_assert(sizeof(Record) == N, "record layout");
    std::memcpy(block.data(), &value, N);
}

template <typename Record, std::size_t N>
Record fromRecord(const std::array<uint8_t, N>& block) {
    static_assert(sizeof(Record) == N, "record layout");
    Record value;
    std::memcpy(&value, block.data(), N);
    return value;
}
