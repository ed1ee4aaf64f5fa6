#include "hexedit/hexcursor.h"

#include <cctype>
#include <cstdio>
#include <cstring>

bool operator==(HexCell a, HexCell b) { return a.page == b.page && a.row == b.row && a.col == b.col; }

// Page 2, row 3, column 5 gives 512 + 48 + 5 = 565, or 0x0235.
uint16_t hexOffset(HexCell cell) {
    return static_cast<uint16_t>(cell.page * kHexPageSize + cell.row * kHexCols + cell.col);
}

// Inverse of hexOffset: 565 gives page 2, then 53 / 16 = row 3 and 565 % 16 = column 5. The column
// can skip the page remainder because a page is a whole number of rows.
HexCell hexCellAt(uint16_t offset) {
    return HexCell{static_cast<uint8_t>(offset / kHexPageSize),
                   static_cast<uint8_t>(offset % kHexPageSize / kHexCols),
                   static_cast<uint8_t>(offset % kHexCols)};
}

namespace {

// The walk is a step through the image's offsets: a row is 16 bytes, a page 256, so the
// steps carry over rows and pages by themselves.
int stepOf(HexCell cell, HexMove move) {
    const int inPage = cell.row * kHexCols + cell.col;
    switch (move) {
    case HexMove::Right: return 1;
    case HexMove::Left: return -1;
    case HexMove::Down: return kHexCols;
    case HexMove::Up: return -kHexCols;
    case HexMove::PageDown: return kHexPageSize;
    case HexMove::PageUp: return -kHexPageSize;
    case HexMove::Home: return -inPage;
    // From in-page offset 53 the step is 202, which lands on 255, the last byte of the same page.
    case HexMove::End: return kHexPageSize - 1 - inPage;
    }
    return 0;
}

}  // namespace

HexCell hexMoveCell(HexCell cell, HexMove move) {
    const int target = hexOffset(cell) + stepOf(cell, move);
    // The target stays an int so that a negative value is seen before narrowing. A move that would
    // leave the image is dropped whole, not clamped: PageDown on the last page keeps the cursor
    // where it is.
    if (target < 0 || target >= kImageSize) return cell;
    return hexCellAt(static_cast<uint16_t>(target));
}

// Expects x and y relative to the byte grid and already inside it, since nothing is range-checked.
// Every x within one cell's width gives the same column.
HexCell hexCellUnder(uint8_t page, int x, int y) {
    return HexCell{page, static_cast<uint8_t>(y), static_cast<uint8_t>(x / kHexCellWidth)};
}

void hexStartEdit(HexEditState& state, const uint8_t* image) {
    std::memcpy(state.BufferFF, image, kImageSize);
    hexPlaceCursor(state, HexCell{0, 0, 0});
}

HexCell hexCursor(const HexEditState& state) {
    return HexCell{state.ManualPage, state.CursorRow, state.CursorCol};
}

namespace {

uint8_t& cursorByte(HexEditState& state) { return state.BufferFF[hexOffset(hexCursor(state))]; }

}  // namespace

uint8_t hexCursorByte(const HexEditState& state) { return state.BufferFF[hexOffset(hexCursor(state))]; }

void hexPlaceCursor(HexEditState& state, HexCell cell) {
    state.ManualPage = cell.page;
    state.CursorRow = cell.row;
    state.CursorCol = cell.col;
    // The next digit counts as the first of a byte, even if the cursor left the previous byte
    // after a single digit.
    state.DigitCount = 0;
}

void hexMoveCursor(HexEditState& state, HexMove move) {
    hexPlaceCursor(state, hexMoveCell(hexCursor(state), move));
}

bool hexTypeDigit(HexEditState& state, char digit) {
    if (!hexIsDigit(digit)) return false;
    uint8_t& byte = cursorByte(state);
    // Digits push in from the right: typing A then 5 over 0x3C gives 0xCA and then 0xA5.
    byte = static_cast<uint8_t>(byte << 4 | hexDigitValue(digit));
    // The move resets DigitCount through hexPlaceCursor. That also happens on the image's last
    // byte, where the cursor stays put and a third digit starts a new pair.
    if (++state.DigitCount == 2) hexMoveCursor(state, HexMove::Right);
    return true;
}

bool hexStoreEntry(HexEditState& state, const HexEntry& entry, bool moveOn) {
    // An entry without a value leaves both the byte and the cursor untouched.
    if (!entry.value) return false;
    cursorByte(state) = *entry.value;
    if (moveOn) hexMoveCursor(state, HexMove::Right);
    return true;
}

// The cast matters because isxdigit is undefined for negative char values.
bool hexIsDigit(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// Call only with a character that hexIsDigit accepts. Letters sort after digits in ASCII, so 'f'
// becomes 'F' and gives 15.
uint8_t hexDigitValue(char digit) {
    const int upper = std::toupper(static_cast<unsigned char>(digit));
    return static_cast<uint8_t>(upper >= 'A' ? upper - 'A' + 10 : upper - '0');
}

HexEntry hexParseEntry(const std::string& text) {
    HexEntry entry{0, std::nullopt};
    uint8_t value = 0;
    for (char c : text) {
        if (hexIsDigit(c))
            value = static_cast<uint8_t>(value << 4 | hexDigitValue(c));
        else
            ++entry.badCharacters;
    }
    // Empty text has no bad characters but still yields no value, so callers must check value and
    // not just the count.
    if (entry.badCharacters == 0 && !text.empty()) entry.value = value;
    return entry;
}

namespace {}  // namespace

std::string hexByteText(uint8_t value) { return hexText(value, 2); }

std::string hexAddressText(uint16_t offset) { return hexText(offset, 4); }

// The label is the address of the row's first byte: page 2, row 3 gives "0230".
std::string hexRowLabel(uint8_t page, uint8_t row) {
    return hexAddressText(hexOffset(HexCell{page, row, 0}));
}
