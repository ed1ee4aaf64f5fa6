#include "shell/numinp.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

using finalcut::FKey;

namespace numinput {

namespace {

bool isDigit(char32_t ch) { return ch >= U'0' && ch <= U'9'; }

// The cursor stands at the end of a selection, which the typed character replaces.
bool replacesSelection(const EditState& state) {
    return state.cursor != 0 && state.cursor == state.selectionEnd;
}

bool signAllowed(const EditState& state) {
    if (replacesSelection(state))
        return true;
    return state.cursor == 0 && (state.text.empty() || state.text.front() != '-');
}

bool pointAllowed(const EditState& state) {
    return replacesSelection(state) || state.text.find('.') == std::string::npos;
}

bool isEditingKey(FKey key) {
    switch (key) {
    case FKey::Escape:
    case FKey::Backspace:
    case FKey::Erase:
    case FKey::Back_tab:
    case FKey::Tab:
    case FKey::Return:
    case FKey::Enter:
        return true;
    default:
        return false;
    }
}

// The character a key types, 0 for keys without one (cursor, function and Alt keys).
char32_t keyCharacter(FKey key) {
    const auto code = static_cast<uint32_t>(key);
    return code <= 0x10FFFF ? static_cast<char32_t>(code) : 0;
}

std::string gcvtText(double value, int digits) {
    char buffer[330];  // room for any double in %g form
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
    return buffer;
}

}  // namespace

bool isValidChar(char charClass, char32_t ch, const EditState& state) {
    switch (charClass) {
    case 'u':
        return isDigit(ch);
    case 'd':
        return ch == U'-' ? signAllowed(state) : isDigit(ch);
    case 'f':
        if (ch == U'-')
            return signAllowed(state);
        if (ch == U'.')
            return pointAllowed(state);
        return isDigit(ch);
    default:
        return true;
    }
}

bool passesKeyFilter(char charClass, FKey key, const EditState& state) {
    if (isEditingKey(key))
        return true;
    const char32_t ch = keyCharacter(key);
    return ch == 0 || isValidChar(charClass, ch, state);
}

std::string intToText(int value) { return std::to_string(value); }

// The most significant digits (at most L - 3) whose text fits the line; a number that fits
// with no digit count is shown whole rather than cut into another number.
std::size_t maxChars(int lengthArg) {
    return static_cast<std::size_t>(std::max(lengthArg - 1, 0));
}

std::string doubleToText(double value, int lengthArg) {
    std::string text;
    for (int digits = std::max(lengthArg - 3, 1); digits >= 1; --digits) {
        text = gcvtText(value, digits);
        if (text.size() <= maxChars(lengthArg))
            break;
    }
    return text;
}

int16_t textToInt(const std::string& text) {
    const long value = std::strtol(text.c_str(), nullptr, 10);
    if (value > std::numeric_limits<int16_t>::max())
        return std::numeric_limits<int16_t>::max();
    if (value < std::numeric_limits<int16_t>::min())
        return std::numeric_limits<int16_t>::min();
    return static_cast<int16_t>(value);
}

double textToDouble(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

}  // namespace numinput

template <typename T>
NumInputLine<T>::NumInputLine(finalcut::FWidget* parent, int lengthArg, char cls, int historyId)
    : TInputLine(parent, historyId), length(lengthArg), charClass(cls) {
    setMaxLength(numinput::maxChars(lengthArg));
}

template <typename T>
void NumInputLine<T>::setData(const void* rec) {
    T value;
    std::memcpy(&value, rec, dataSize());
    showText(numToStr(value));
}

template <typename T>
void NumInputLine<T>::getData(void* rec) const {
    const T value = strToNum(getText().toString());
    std::memcpy(rec, &value, dataSize());
}

template <typename T>
void NumInputLine<T>::showText(const std::string& text) {
    setMaxLength(std::max(numinput::maxChars(length), text.size()));
    setText(text);
}

template <typename T>
numinput::EditState NumInputLine<T>::editState() const {
    numinput::EditState state;
    state.text = getText().toString();
    state.cursor = std::min(getCursorPosition(), state.text.size());
    if (hasSelection()) {
        state.cursor = state.text.size();
        state.selectionEnd = state.text.size();
    }
    return state;
}

template <typename T>
void NumInputLine<T>::onKeyPress(finalcut::FKeyEvent* ev) {
    const FKey key = ev->key();
    if (!numinput::passesKeyFilter(charClass, key, editState())) {
        ev->accept();
        return;
    }
    TInputLine::onKeyPress(ev);
}

template class NumInputLine<int16_t>;
template class NumInputLine<double>;

std::string IntInputLine::numToStr(const int16_t& value) const { return numinput::intToText(value); }

int16_t IntInputLine::strToNum(const std::string& text) const { return numinput::textToInt(text); }

std::string DoubleInputLine::numToStr(const double& value) const {
    return numinput::doubleToText(value, lengthArg());
}

double DoubleInputLine::strToNum(const std::string& text) const {
    return numinput::textToDouble(text);
}
