#include "shell/numrules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace numinput {

namespace {

bool isDigit(char32_t ch) { return ch >= U'0' && ch <= U'9'; }

// The cursor stands at the end of a selection, which the typed character replaces.
bool replacesSelection(const EditState& state) {
    return state.cursor != 0 && state.cursor == state.selectionEnd;
}

bool signAllowed(const EditState& state) {
    if (replacesSelection(state)) return true;
    return state.cursor == 0 && (state.text.empty() || state.text.front() != '-');
}

bool pointAllowed(const EditState& state) {
    return replacesSelection(state) || state.text.find('.') == std::string::npos;
}

// Digits that give every double back exactly.
constexpr int kExactDigits = 17;

std::string gcvtText(double value, int digits) {
    char buffer[330];  // room for any double in %g form
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
    return buffer;
}

}  // namespace

bool isValidChar(char charClass, char32_t ch, const EditState& state) {
    switch (charClass) {
    case 'u': return isDigit(ch);
    case 'd': return ch == U'-' ? signAllowed(state) : isDigit(ch);
    case 'f':
        if (ch == U'-') return signAllowed(state);
        if (ch == U'.') return pointAllowed(state);
        return isDigit(ch);
    default: return true;
    }
}

std::string intToText(int value) { return std::to_string(value); }

// The most significant digits (at most L - 3) whose text fits the line; a number that fits
// with no digit count is shown whole rather than cut into another number.
std::size_t maxChars(int lengthArg) { return static_cast<std::size_t>(std::max(lengthArg - 1, 0)); }

std::string doubleToText(double value, int lengthArg) {
    // Rounding to few digits can carry a number near the top of the range past it, into a text
    // that reads back as infinity; such digit counts are skipped.
    const auto readsBack = [value](const std::string& text) {
        return !std::isfinite(value) || std::isfinite(textToDouble(text));
    };
    std::string shortest = gcvtText(value, kExactDigits);
    for (int digits = std::max(lengthArg - 3, 1); digits >= 1; --digits) {
        const std::string text = gcvtText(value, digits);
        if (!readsBack(text)) continue;
        if (text.size() <= maxChars(lengthArg)) return text;
        shortest = text;
    }
    return shortest;
}

int16_t textToInt(const std::string& text) {
    const long value = std::strtol(text.c_str(), nullptr, 10);
    if (value > std::numeric_limits<int16_t>::max()) return std::numeric_limits<int16_t>::max();
    if (value < std::numeric_limits<int16_t>::min()) return std::numeric_limits<int16_t>::min();
    return static_cast<int16_t>(value);
}

double textToDouble(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

}  // namespace numinput
