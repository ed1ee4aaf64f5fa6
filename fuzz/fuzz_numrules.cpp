// Any keystrokes into a numeric input line and any number shown in one: the character rules
// only ever build a number's text, that text reads back within its bounds, and a number's text
// reads back as a number with the same text.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "shell/numrules.h"

namespace {

using numinput::EditState;

void require(bool condition) {
    if (!condition) std::abort();
}

// The line as the user sees it: its text, the cursor, and whether all of it is selected.
struct Line {
    char charClass;
    std::size_t maxChars;
    std::string text;
    std::size_t cursor = 0;
    bool selected = false;

    EditState state() const {
        if (selected) return EditState{text, text.size(), text.size()};
        return EditState{text, cursor, 0};
    }

    // Bytes below 8 move the cursor or select the line; the others are typed.
    void key(uint8_t byte) {
        switch (byte) {
        case 0: selected = true; return;
        case 1:
            selected = false;
            cursor = cursor > 0 ? cursor - 1 : 0;
            return;
        case 2:
            selected = false;
            cursor = std::min(cursor + 1, text.size());
            return;
        case 3:
            selected = false;
            cursor = 0;
            return;
        case 4:
            selected = false;
            cursor = text.size();
            return;
        case 5:
            if (!selected && cursor > 0) text.erase(--cursor, 1);
            return;
        case 6:
        case 7: return;
        default: type(static_cast<char>(byte));
        }
    }

    void type(char ch) {
        if (!numinput::isValidChar(charClass, static_cast<unsigned char>(ch), state())) return;
        if (selected) {
            text.clear();
            cursor = 0;
            selected = false;
        }
        if (text.size() >= maxChars) return;
        text.insert(cursor++, 1, ch);
    }
};

bool isDigit(char ch) { return ch >= '0' && ch <= '9'; }

// Only the class's characters, and one point at most. A sign is only checked against the front of
// the text, so a digit typed before it leaves text such as 0-, which reads as far as it is a number.
bool hasClassCharacters(const std::string& text, char charClass) {
    std::size_t points = 0;
    for (char ch : text) {
        if (ch == '-' && charClass == 'u') return false;
        if (ch == '.' && (charClass != 'f' || ++points > 1)) return false;
        if (ch != '-' && ch != '.' && !isDigit(ch)) return false;
    }
    return true;
}

// The value of the leading sign and digits, saturated at the 16-bit range.
int16_t saturatedValue(const std::string& text) {
    const bool negative = !text.empty() && text[0] == '-';
    long value = 0;
    for (std::size_t i = negative ? 1 : 0; i < text.size() && isDigit(text[i]); ++i)
        value = std::min(value * 10 + (text[i] - '0'), 100000L);
    value = negative ? -value : value;
    return static_cast<int16_t>(
        std::clamp<long>(value, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
}

void checkTyping(const uint8_t* data, size_t size) {
    const char classes[] = {'f', 'd', 'u'};
    Line line{classes[data[0] % 3], numinput::maxChars(2 + data[1] % 16), ""};
    for (size_t i = 2; i < size; ++i) {
        line.key(data[i]);
        require(line.text.size() <= line.maxChars);
        require(hasClassCharacters(line.text, line.charClass));
    }
    if (line.charClass == 'f') {
        const double value = numinput::textToDouble(line.text);
        require(std::isfinite(value));
        require(line.text.empty() || line.text[0] != '-' ? value >= 0 : value <= 0);
        require(std::fabs(value) <= std::pow(10.0, static_cast<double>(line.text.size())));
    } else {
        require(numinput::textToInt(line.text) == saturatedValue(line.text));
    }
}

void checkShownNumbers(const uint8_t* data, size_t size) {
    double value;
    std::memcpy(&value, data + 1, sizeof value);
    const int lengthArg = 4 + data[0] % 15;
    const std::string text = numinput::doubleToText(value, lengthArg);
    // From eight places on, every number fits its line in some digit count, bar those so near the
    // top of the range that one digit would carry them past it.
    if (lengthArg >= 8 && std::fabs(value) < 1e308) require(text.size() <= numinput::maxChars(lengthArg));
    const double back = numinput::textToDouble(text);
    require(!std::isfinite(value) || std::isfinite(back));
    // A text that fits its line is shown again as it is. A subnormal number holds fewer digits
    // than its text shows, so its text reads back as a neighbouring value.
    if (text.size() <= numinput::maxChars(lengthArg) && std::fpclassify(back) != FP_SUBNORMAL)
        require(numinput::doubleToText(back, lengthArg) == text);
    if (size >= 11) {
        int16_t number;
        std::memcpy(&number, data + 9, sizeof number);
        require(numinput::textToInt(numinput::intToText(number)) == number);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    if (data[0] & 0x80 && size >= 10)
        checkShownNumbers(data + 1, size - 1);
    else
        checkTyping(data, size);
    return 0;
}
