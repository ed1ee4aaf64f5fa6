/*
 * Filters keys for numeric input lines and moves numbers between the line's text and a raw record.
 * A key is judged against the text and cursor as they stand before it takes effect, and a key that
 * passes goes on to TInputLine. Conversions are left to the derived classes, which call the
 * numinput rules.
 */
#include "shell/numinp.h"

#include <algorithm>
#include <cstring>

using finalcut::FKey;

namespace numinput {

namespace {

bool isEditingKey(FKey key) {
    switch (key) {
    case FKey::Escape:
    case FKey::Backspace:
    case FKey::Erase:
    case FKey::Back_tab:
    case FKey::Tab:
    case FKey::Return:
    case FKey::Enter: return true;
    default: return false;
    }
}

// The character a key types, 0 for keys without one (cursor, function and Alt keys).
char32_t keyCharacter(FKey key) {
    const auto code = static_cast<uint32_t>(key);
    // Codes above the last Unicode code point, 0x10FFFF, stand for no character.
    return code <= 0x10FFFF ? static_cast<char32_t>(code) : 0;
}

}  // namespace

bool passesKeyFilter(char charClass, FKey key, const EditState& state) {
    // Editing keys are let through first, so that none of them is judged as a character.
    if (isEditingKey(key)) return true;
    const char32_t ch = keyCharacter(key);
    return ch == 0 || isValidChar(charClass, ch, state);
}

}  // namespace numinput

template <typename T>
NumInputLine<T>::NumInputLine(finalcut::FWidget* parent, int lengthArg, char cls, int historyId)
    : TInputLine(parent, historyId), length(lengthArg), charClass(cls) {
    setMaxLength(numinput::maxChars(lengthArg));
}

template <typename T>
void NumInputLine<T>::setData(const void* rec) {
    T value;
    // Copies bytes, so rec needs no particular alignment; dataSize() must equal the size of T.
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
    // The limit is raised before the text is set: with length 5 the line holds 4 characters, but
    // "-12345" raises it to 6.
    setMaxLength(std::max(numinput::maxChars(length), text.size()));
    setText(text);
}

template <typename T>
numinput::EditState NumInputLine<T>::editState() const {
    numinput::EditState state;
    state.text = getText().toString();
    state.cursor = std::min(getCursorPosition(), state.text.size());
    // With a selection, both positions are put at the end of the text, the state in which the
    // rules allow a sign or point because the typed character replaces something.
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
        // Accepting the event uses up the refused key, so it goes no further.
        ev->accept();
        return;
    }
    TInputLine::onKeyPress(ev);
}

// The member templates are defined in this source file, so another number type needs its own line
// here to link.
template class NumInputLine<int16_t>;
template class NumInputLine<double>;

std::string IntInputLine::numToStr(const int16_t& value) const { return numinput::intToText(value); }

int16_t IntInputLine::strToNum(const std::string& text) const { return numinput::textToInt(text); }

std::string DoubleInputLine::numToStr(const double& value) const {
    return numinput::doubleToText(value, lengthArg());
}

double DoubleInputLine::strToNum(const std::string& text) const { return numinput::textToDouble(text); }
