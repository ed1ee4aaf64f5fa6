/*
 * Checks how a numeric input line behaves: which characters it takes at a given cursor and
 * selection, how numbers become text of limited length, and how text, even half typed, becomes a
 * number again. Most expectations sit in tables that a loop walks, printing the failing row. The
 * formatter and the parser are also run against each other, so a change to one can break tests of
 * the other. The length argument L is one more than the characters that fit.
 */
#include "shell/numrules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using numinput::EditState;

namespace {

// One keystroke and the line it meets. Rows whose selectionEnd equals the text length accept a
// second point or a late minus that the same text refuses with selectionEnd 0.
struct CharCase {
    char charClass;
    char32_t ch;
    const char* text;
    std::size_t cursor;
    std::size_t selectionEnd;
    bool accepted;
};

const CharCase charCases[] = {
    // Sign rule.
    {'f', U'-', "", 0, 0, true},
    {'f', U'-', "5", 0, 0, true},
    {'f', U'-', "-5", 0, 0, false},
    {'f', U'-', "5", 1, 0, false},
    {'f', U'-', "146.9", 3, 0, false},
    {'f', U'-', "146.9", 5, 5, true},
    {'f', U'-', "-5", 2, 2, true},
    {'d', U'-', "", 0, 0, true},
    {'d', U'-', "-7", 0, 0, false},
    {'d', U'-', "12", 2, 0, false},
    {'d', U'-', "12", 2, 2, true},
    // Point rule.
    {'f', U'.', "146.9", 5, 0, false},
    {'f', U'.', "146.9", 0, 0, false},
    {'f', U'.', "146.9", 5, 5, true},
    {'f', U'.', "146", 3, 0, true},
    {'f', U'.', "146", 0, 0, true},
    {'f', U'.', "", 0, 0, true},
    {'d', U'.', "", 0, 0, false},
    {'u', U'.', "", 0, 0, false},
    // Digits in every numeric class.
    {'f', U'0', "146.9", 5, 0, true},
    {'f', U'9', "", 0, 0, true},
    {'d', U'5', "-", 1, 0, true},
    {'u', U'3', "12", 2, 0, true},
    // Everything else is rejected by the numeric classes.
    {'u', U'-', "", 0, 0, false},
    {'f', U'a', "", 0, 0, false},
    {'f', U'e', "1", 1, 0, false},
    {'f', U' ', "", 0, 0, false},
    {'f', U'+', "", 0, 0, false},
    {'d', U'x', "", 0, 0, false},
    {'u', U' ', "", 0, 0, false},
    {'f', U'\x19', "12", 2, 0, false},
    {'d', U'\x19', "12", 2, 0, false},
    {'u', U'\x19', "12", 2, 0, false},
    // Any other class takes every character.
    {'x', U'a', "", 0, 0, true},
    {'x', U'-', "-5", 0, 0, true},
    {'x', U'.', "1.5", 3, 0, true},
    {'x', U'\x19', "", 0, 0, true},
};

TEST(NumRules, CharacterRules) {
    for (const CharCase& c : charCases) {
        const EditState state{c.text, c.cursor, c.selectionEnd};
        // The character is printed as a number so that a control character such as 0x19 stays
        // readable in a failure message.
        EXPECT_EQ(numinput::isValidChar(c.charClass, c.ch, state), c.accepted)
            << "class " << c.charClass << " char " << static_cast<uint32_t>(c.ch) << " text \"" << c.text
            << "\" cursor " << c.cursor << " selection end " << c.selectionEnd;
    }
}

TEST(NumRules, DoubleText) {
    struct TextCase {
        double value;
        int lengthArg;
        const char* text;
    };
    // The text loses digits until it fits L - 1 characters: 123.456789 with L = 8 has seven places
    // and gives "123.46", while -1.234567e-100 has room for one digit only, "-1e-100".
    const TextCase cases[] = {
        {146.98, 10, "146.98"},
        {146.98127, 10, "146.9813"},
        {0.0, 10, "0"},
        {0.0, 8, "0"},
        {67.0, 8, "67"},
        {88.5, 8, "88.5"},
        {-23.0, 8, "-23"},
        {123.456789, 8, "123.46"},
        {-146.98127, 10, "-146.9813"},
        {1.5e12, 10, "1.5e+12"},
        {0.0001234567, 10, "0.0001235"},
        {1.234567e-100, 10, "1.23e-100"},
        {-1.234567e-100, 8, "-1e-100"},
        // Nothing fits three characters: the number is shown whole, not cut.
        {-1e-100, 4, "-1e-100"},
        {12345.0, 4, "1e+04"},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(numinput::doubleToText(c.value, c.lengthArg), c.text)
            << c.value << " with L = " << c.lengthArg;
}

// Significant digits of a number's text, not counting leading zeros or the exponent.
int significantDigits(const std::string& text) {
    int digits = 0;
    bool leading = true;
    for (char ch : text.substr(0, text.find('e'))) {
        if (ch < '0' || ch > '9') continue;
        // Zeros count only after the first nonzero digit: "0.0001235" has 4 significant digits and
        // "450.0125" has 7. A plain "0" would give 0, so the caller below uses nonzero values.
        if (ch == '0' && leading) continue;
        leading = false;
        ++digits;
    }
    return digits;
}

// Whatever the magnitude, the text fits the line and reads back as the value rounded to the
// digits it shows.
TEST(NumRules, DoubleTextFitsAndReadsBack) {
    const double values[] = {146.98127,    -146.98127,      0.5,      1e-7, -3.3e-12,
                             9.87654321e9, -1.23456789e200, 450.0125, 23.0, -754.0};
    for (int lengthArg : {8, 10}) {
        for (double value : values) {
            const std::string text = numinput::doubleToText(value, lengthArg);
            EXPECT_LE(text.size(), numinput::maxChars(lengthArg)) << value;
            const double back = numinput::textToDouble(text);
            // With d digits shown, rounding moves the value by at most half a unit of the last
            // digit, which is never more than |value| * 10^(1-d) / 2. For 146.98127 shown as
            // "146.9813", d is 7 and the tolerance about 0.000073; the real error is 0.00003.
            const double tolerance = std::fabs(value) * std::pow(10.0, 1 - significantDigits(text)) / 2.0;
            EXPECT_NEAR(back, value, tolerance) << value << " shown as " << text;
        }
    }
}

// Rounded to one digit these would show 2e+308, which reads back as infinity.
TEST(NumRules, NumbersNearTheTopOfTheRangeNeverShowAsInfinity) {
    // Two digits can overflow as well: the largest double, about 1.797e308, would round to
    // 1.8e+308, which is already out of range.
    for (double value : {-1.7415158539972617e+308, 1.79e308, std::numeric_limits<double>::max()})
        for (int lengthArg : {4, 8, 10}) {
            const std::string text = numinput::doubleToText(value, lengthArg);
            EXPECT_TRUE(std::isfinite(numinput::textToDouble(text))) << text << " with L = " << lengthArg;
            // Formatting the value read back must give the same text, so showing and reading a
            // number repeatedly does not make it drift.
            EXPECT_EQ(numinput::doubleToText(numinput::textToDouble(text), lengthArg), text) << text;
        }
}

TEST(NumRules, FullPrecisionWhenTheLineHasRoom) {
    // Each of these needs at most the nine characters that L = 10 allows; "450.0125" takes eight.
    // No digit may therefore be lost.
    const double values[] = {146.98, 450.0125, -23.0, 88.5, 0.0};
    for (double value : values) {
        const std::string text = numinput::doubleToText(value, 10);
        EXPECT_DOUBLE_EQ(numinput::textToDouble(text), value) << text;
    }
}

TEST(NumRules, TextToDouble) {
    struct Case {
        const char* text;
        double value;
    };
    // Unfinished input still has a value: a lone sign or point reads as 0, and reading stops at a
    // character that cannot continue the number, so "146.98-" gives 146.98.
    const Case cases[] = {
        {"", 0.0},  {"146.98", 146.98}, {"-23", -23.0}, {"-", 0.0},
        {".", 0.0}, {".5", 0.5},        {"12.", 12.0},  {"146.98-", 146.98},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(numinput::textToDouble(c.text), c.value) << '"' << c.text << '"';
}

TEST(NumRules, IntText) {
    struct Case {
        const char* text;
        int16_t value;
    };
    // Values beyond 16 bits stop at the nearest limit instead of wrapping: "99999" gives 32767 and
    // "-99999" gives -32768.
    const Case cases[] = {
        {"", 0},          {"123", 123},       {"-45", -45},     {"-", 0},           {"12-3", 12},
        {"32767", 32767}, {"-32768", -32768}, {"99999", 32767}, {"-99999", -32768},
    };
    for (const Case& c : cases) EXPECT_EQ(numinput::textToInt(c.text), c.value) << '"' << c.text << '"';
    for (int value : {0, 7, -7, 32767, -32768})
        EXPECT_EQ(numinput::textToInt(numinput::intToText(value)), value);
}

TEST(NumRules, MaxChars) {
    EXPECT_EQ(numinput::maxChars(10), 9u);
    EXPECT_EQ(numinput::maxChars(8), 7u);
    EXPECT_EQ(numinput::maxChars(1), 0u);
    // Zero must stay zero: an unsigned 0 - 1 would wrap to a huge length.
    EXPECT_EQ(numinput::maxChars(0), 0u);
}
}  // namespace
