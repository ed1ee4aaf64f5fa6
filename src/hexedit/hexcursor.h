// Cursor walk, typed digit entry and texts of the manual hex editor, free of any view.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "data/data.h"

constexpr int kHexPages = 8;
constexpr int kHexPageSize = 256;
constexpr int kHexRows = 16;
constexpr int kHexCols = 16;
constexpr int kHexCellWidth = 4;  // columns a cell takes on screen, text one column in

// One byte of the image as the editor shows it: page 0..7, row and column 0..15.
struct HexCell {
    uint8_t page;
    uint8_t row;
    uint8_t col;
};

bool operator==(HexCell a, HexCell b);

enum class HexMove : uint8_t { Right, Left, Up, Down, Home, End, PageUp, PageDown };

uint16_t hexOffset(HexCell cell);
HexCell hexCellAt(uint16_t offset);
// Where the cursor goes; a move that would leave the image leaves it where it is.
HexCell hexMoveCell(HexCell cell, HexMove move);
// The cell under a point given relative to the grid's top-left corner.
HexCell hexCellUnder(uint8_t page, int x, int y);

// The editor's working copy of the image with its cursor.
struct HexEditState {
    uint8_t BufferFF[kImageSize];
    uint8_t ManualPage;
    uint8_t CursorRow;
    uint8_t CursorCol;
    uint8_t DigitCount;  // digits typed into the cursor cell since the cursor last moved
};

void hexStartEdit(HexEditState& state, const uint8_t* image);
HexCell hexCursor(const HexEditState& state);
uint8_t hexCursorByte(const HexEditState& state);
// Any move of the cursor starts the digit entry afresh.
void hexMoveCursor(HexEditState& state, HexMove move);
void hexPlaceCursor(HexEditState& state, HexCell cell);
// Shifts the digit into the cursor byte; after the second digit the cursor moves on.
// Returns false, changing nothing, for a character that is not a hexadecimal digit.
bool hexTypeDigit(HexEditState& state, char digit);

bool hexIsDigit(char c);
uint8_t hexDigitValue(char digit);

// What an entry of the edit dialog amounts to: one warning per bad character, and a value
// only when every character is a digit and there is at least one.
struct HexEntry {
    int badCharacters;
    std::optional<uint8_t> value;
};

HexEntry hexParseEntry(const std::string& text);
// Stores the entry's value, if it has one, in the cursor byte, and then moves the cursor on
// when moveOn is set. True when a value was stored.
bool hexStoreEntry(HexEditState& state, const HexEntry& entry, bool moveOn);

std::string hexByteText(uint8_t value);       // "%02X"
std::string hexAddressText(uint16_t offset);  // "%04X"
std::string hexRowLabel(uint8_t page, uint8_t row);
