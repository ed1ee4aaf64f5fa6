// Numeric input lines: input lines that take only the characters of a number and exchange
// the number itself, not its text, with their dialog.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include <final/final.h>

#include "shell/history.h"
#include "shell/numrules.h"

namespace numinput {

// True when the key may go on to the input line: the five editing keys and keys without a
// character always do, a character only when isValidChar accepts it.
bool passesKeyFilter(char charClass, finalcut::FKey key, const EditState& state);

}  // namespace numinput

template <typename T>
class NumInputLine : public TInputLine {
public:
    NumInputLine(finalcut::FWidget* parent, int lengthArg, char charClass, int historyId = 0);

    virtual std::size_t dataSize() const = 0;
    // Shows the number at rec; the text is never cut, so what is shown reads back as shown.
    void setData(const void* rec);
    // Stores the number of the current text at rec (dataSize() bytes).
    void getData(void* rec) const;

    void onKeyPress(finalcut::FKeyEvent* ev) override;

protected:
    virtual std::string numToStr(const T& value) const = 0;
    virtual T strToNum(const std::string& text) const = 0;

    int lengthArg() const { return length; }

private:
    numinput::EditState editState() const;
    void showText(const std::string& text);

    int length;
    char charClass;
};

class IntInputLine final : public NumInputLine<int16_t> {
public:
    using NumInputLine::NumInputLine;
    std::size_t dataSize() const override { return sizeof(int16_t); }

protected:
    std::string numToStr(const int16_t& value) const override;
    int16_t strToNum(const std::string& text) const override;
};

class DoubleInputLine final : public NumInputLine<double> {
public:
    using NumInputLine::NumInputLine;
    std::size_t dataSize() const override { return sizeof(double); }

protected:
    std::string numToStr(const double& value) const override;
    double strToNum(const std::string& text) const override;
};

// A dialog's input lines as typed, in their order: kept when an entry is refused and shown again
// when the dialog reopens, with the focus on the line at fault.
template <typename Line, std::size_t N>
std::array<std::string, N> typedTexts(const std::array<Line*, N>& lines) {
    std::array<std::string, N> texts;
    for (std::size_t i = 0; i < N; ++i) texts[i] = lines[i]->getText().toString();
    return texts;
}

template <typename Line, std::size_t N>
void retypeTexts(const std::array<Line*, N>& lines, const std::array<std::string, N>& texts,
                 std::size_t focus) {
    for (std::size_t i = 0; i < N; ++i) lines[i]->setText(finalcut::FString{texts[i]});
    lines[focus]->setFocus();
}
