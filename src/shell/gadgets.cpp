/*
 * Shows the one-line status fields on the top and bottom rows of the screen: clock, date, radio
 * type, change marker and file name. Each view supplies its text through compute; TGadget::update
 * calls it, compares the result with what was last shown and redraws only on a difference, while
 * draw just prints the stored text. The text functions need no screen. File names are measured in
 * screen columns instead of bytes, so that a long one is shortened without splitting a character.
 */
#include "shell/gadgets.h"

#include <cwchar>
#include <vector>

#include "data/data.h"
#include "platform/clock.h"

using finalcut::FPoint;
using finalcut::FSize;

namespace {

constexpr std::size_t kFileViewWidth = 20;
// Five dots and 15 columns fill the 20 of the view.
constexpr std::size_t kShortenedTail = 15;  // after the five dots

// One character of a name as the screen shows it: its bytes and the columns it takes. A byte
// that starts no valid UTF-8 sequence shows as '?'.
struct Glyph {
    std::string text;
    // Can be 0 only for the first glyph, when the name begins with a combining mark.
    std::size_t width;
};

std::size_t sequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    // 0 marks a byte that cannot start a sequence, such as a continuation byte; decodeAt refuses
    // that length.
    return 0;
}

bool decodeAt(const std::string& text, std::size_t at, std::size_t length, wchar_t& code) {
    if (length == 0 || at + length > text.size()) return false;
    const auto lead = static_cast<unsigned char>(text[at]);
    // The shift leaves the lead byte's payload bits: 0x1F for length 2, 0x0F for 3, 0x07 for 4. C3
    // A9 gives 3, then (3 << 6) | 0x29 = 0xE9.
    code = static_cast<wchar_t>(length == 1 ? lead : lead & (0x7F >> length));
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80) return false;
        code = static_cast<wchar_t>((code << 6) | (next & 0x3F));
    }
    return true;
}

std::size_t columnsOf(wchar_t code) {
    const int width = ::wcwidth(code);
    // wcwidth gives -1 for an unprintable character, which would turn into a huge unsigned width;
    // it counts as one column.
    return width < 0 ? 1 : static_cast<std::size_t>(width);
}

std::vector<Glyph> glyphsOf(const std::string& text) {
    std::vector<Glyph> glyphs;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = sequenceLength(static_cast<unsigned char>(text[at]));
        wchar_t code = 0;
        if (!decodeAt(text, at, length, code)) {
            glyphs.push_back({"?", 1});
            // Moves on by one byte only, so that a valid character right after the bad byte is
            // still found.
            ++at;
            continue;
        }
        const std::size_t width = columnsOf(code);
        // A combining mark belongs to the character before it.
        if (width == 0 && !glyphs.empty())
            glyphs.back().text += text.substr(at, length);
        else
            glyphs.push_back({text.substr(at, length), width});
        at += length;
    }
    return glyphs;
}

std::size_t widthOf(const std::vector<Glyph>& glyphs, std::size_t from = 0) {
    std::size_t width = 0;
    for (std::size_t i = from; i < glyphs.size(); ++i) width += glyphs[i].width;
    return width;
}

std::string joined(const std::vector<Glyph>& glyphs, std::size_t from) {
    std::string text;
    for (std::size_t i = from; i < glyphs.size(); ++i) text += glyphs[i].text;
    return text;
}

// The first glyph of the longest end of the name that fits in columns.
std::size_t tailFitting(const std::vector<Glyph>& glyphs, std::size_t columns) {
    // Walks back from the end and stops at the first glyph that does not fit. With 15 columns and
    // glyphs two wide it keeps seven, 14 columns.
    std::size_t from = glyphs.size();
    std::size_t width = 0;
    while (from > 0 && width + glyphs[from - 1].width <= columns) width += glyphs[--from].width;
    return from;
}

std::size_t lastSlash(const std::vector<Glyph>& glyphs) {
    for (std::size_t i = glyphs.size(); i > 0; --i)
        if (glyphs[i - 1].text == "/") return i - 1;
    // Without a slash the whole name counts as the last part.
    return 0;
}

}  // namespace

// Relies on the fixed ctime layout: in "Thu Jan  1 00:00:00 1970" the hour starts at 11 and the
// year at 20.
std::string clockText(std::time_t t) { return ctimeText(t).substr(11, 5); }

std::string dateText(std::time_t t) {
    const std::string text = ctimeText(t);
    return text.substr(0, 10) + " " + text.substr(20, 4);
}

std::string radioTypeText(uint8_t radioType) {
    return radioType == RT85 ? "AWA Mobile-RT85" : "Midland Mobile-Z273";
}

std::string changeMarkerText(uint8_t dataChanged) { return dataChanged != 0 ? "*" : " "; }

std::string fileNameText(const std::string& fileName) {
    const std::vector<Glyph> glyphs = glyphsOf(fileName);
    // A name of exactly 20 columns is shortened too. Even a short name is rebuilt from its glyphs,
    // so that bad bytes show as '?'.
    if (widthOf(glyphs) < kFileViewWidth) return joined(glyphs, 0);
    std::size_t from = lastSlash(glyphs);
    // "/home/op/images/radio.dat" keeps "/radio.dat", 10 columns, after the dots. If the last part
    // is wider than 15, only its end stays.
    if (widthOf(glyphs, from) > kShortenedTail) from = tailFitting(glyphs, kShortenedTail);
    return "....." + joined(glyphs, from);
}

// ---- Views ----

TGadget::TGadget(finalcut::FWidget* parent, int column, int row, int width) : FWindow{parent} {
    ignorePadding();
    // column and row count from 0, the framework's positions from 1.
    setGeometry(FPoint{column + 1, row + 1}, FSize{static_cast<std::size_t>(width), 1}, false);
    unsetShadow();
    unsetFocusable();
    setAlwaysOnTop();
}

void TGadget::update() {
    current = compute();
    // Skipping equal text avoids needless redraws when update runs often.
    if (current == shown) return;
    shown = current;
    redraw();
}

void TGadget::draw() {
    const auto& theme = getColorTheme();
    setColor(theme->menu_active_fg, theme->menu_active_bg);
    // Wipes the old text first, since the new one may be shorter.
    clearArea();
    print() << FPoint{1, 1} << finalcut::FString{current};
}

TClockView::TClockView(finalcut::FWidget* parent, int screenWidth) : TGadget{parent, screenWidth - 5, 0, 5} {}

std::string TClockView::compute() const { return clockText(clockNow()); }

// On 80 columns the date takes 59 to 74 and the clock 75 to 79, so a change to one width or offset
// affects its neighbour.
TDateView::TDateView(finalcut::FWidget* parent, int screenWidth) : TGadget{parent, screenWidth - 21, 0, 16} {}

std::string TDateView::compute() const { return dateText(clockNow()); }

TETypeView::TETypeView(finalcut::FWidget* parent, int screenWidth)
    : TGadget{parent, screenWidth - 44, 0, 22} {}

std::string TETypeView::compute() const { return radioTypeText(currentEprom); }

TChangeView::TChangeView(finalcut::FWidget* parent, int screenWidth, int screenHeight)
    : TGadget{parent, screenWidth - 22, screenHeight - 1, 1} {}

std::string TChangeView::compute() const { return changeMarkerText(DataChanged); }

TFileView::TFileView(finalcut::FWidget* parent, int screenWidth, int screenHeight)
    : TGadget{parent, screenWidth - 20, screenHeight - 1, 20} {}

std::string TFileView::compute() const { return fileNameText(currentFileName); }
