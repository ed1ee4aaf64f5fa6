#include "shell/numinp.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "shell/mouseopt.h"
#include "shell/palette.h"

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

namespace {

bool isCursorKey(FKey key) {
    return key == FKey::Left || key == FKey::Right || key == FKey::Home || key == FKey::End;
}

// Keys that take the selected text away: a typed character replaces it, the deleting keys
// remove it.
bool consumesSelection(FKey key) {
    const auto code = static_cast<uint32_t>(key);
    return (code >= 0x20 && code <= 0x10FFFF) || key == FKey::Backspace || key == FKey::Erase ||
           key == FKey::Del_char;
}

}  // namespace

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
    if (selected) {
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
    if (selected && consumesSelection(key)) {
        setText("");
        setSelected(false);
    } else if (isCursorKey(key)) {
        setSelected(false);
    }
    TInputLine::onKeyPress(ev);
}

template <typename T>
void NumInputLine<T>::onMouseDown(finalcut::FMouseEvent* ev) {
    if (effectiveButton(ev->getButton()) == finalcut::MouseButton::Left)
        setSelected(false);
    TInputLine::onMouseDown(ev);
}

template <typename T>
void NumInputLine<T>::selectAll() {
    selected = true;
    setCursorPosition(getText().getLength() + 1);
}

template <typename T>
bool NumInputLine<T>::setFocus(bool enable) {
    if (enable)
        selectAll();
    else
        selected = false;
    return TInputLine::setFocus(enable);
}

template <typename T>
void NumInputLine<T>::onFocusIn(finalcut::FFocusEvent* ev) {
    selectAll();
    TInputLine::onFocusIn(ev);
}

template <typename T>
void NumInputLine<T>::onFocusOut(finalcut::FFocusEvent* ev) {
    selected = false;
    TInputLine::onFocusOut(ev);
}

template <typename T>
void NumInputLine<T>::historyPicked() {
    setSelected(hasFocus());
}

// The selection covers the whole text; it shows as the focused colours reversed.
template <typename T>
void NumInputLine<T>::resetColors() {
    TInputLine::resetColors();
    if (selected && hasFocus()) {
        const finalcut::FColorPair focused = paletteColors(PAL_INPUT_SELECTED);
        setForegroundColor(focused.getBackgroundColor());
        setBackgroundColor(focused.getForegroundColor());
    }
}

template <typename T>
void NumInputLine<T>::setSelected(bool on) {
    if (selected == on)
        return;
    selected = on;
    resetColors();
    if (isShown())
        redraw();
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
