// The numeric input lines' rules without a screen: which characters a line takes, and the
// conversions between its text and its number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace numinput {

// What a typed character is checked against: the line's text, the insertion point and the
// end of the selection (0 when nothing is selected), all 0-based.
struct EditState {
    std::string text;
    std::size_t cursor = 0;
    std::size_t selectionEnd = 0;
};

// Character classes: 'f' signed decimal with one point, 'd' signed integer, 'u' unsigned
// integer; any other letter, such as kAnyCharacter, lets every character through.
constexpr char kAnyCharacter = 't';
bool isValidChar(char charClass, char32_t ch, const EditState& state);

// A line's length argument L counts the terminating zero of a text buffer, so the line holds
// at most L - 1 characters.
std::size_t maxChars(int lengthArg);

std::string intToText(int value);
std::string doubleToText(double value, int lengthArg);

// Read as far as the text is a number; empty text gives 0. Integers saturate at the 16-bit
// range of the line's record rather than wrapping to another number.
int16_t textToInt(const std::string& text);
double textToDouble(const std::string& text);

}  // namespace numinput
