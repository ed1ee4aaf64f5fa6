#include "shell/screentext.h"

#include <algorithm>
#include <cwchar>

namespace {

const char* const kEllipsis = "\u2026";  // one column
const std::string kMoreStart = "... and ";
const std::string kMoreEnd = " more";

// N of a line "... and N more"; 0 for any other line.
std::size_t countOfMore(const std::string& line) {
    if (line.size() <= kMoreStart.size() + kMoreEnd.size() ||
        line.compare(0, kMoreStart.size(), kMoreStart) != 0 ||
        line.compare(line.size() - kMoreEnd.size(), kMoreEnd.size(), kMoreEnd) != 0)
        return 0;
    const std::string digits =
        line.substr(kMoreStart.size(), line.size() - kMoreStart.size() - kMoreEnd.size());
    if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9) return 0;
    return std::stoul(digits);
}

std::size_t sequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// Overlong forms, surrogates and values past U+10FFFF are no UTF-8 either: the toolkit's
// conversion refuses them as it refuses a stray byte.
bool isScalarOfLength(char32_t code, std::size_t length) {
    static const char32_t kLowest[] = {0, 0, 0x80, 0x800, 0x10000};
    return code >= kLowest[length] && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
}

bool decodeAt(const std::string& text, std::size_t at, std::size_t length, char32_t& code) {
    if (length == 0 || at + length > text.size()) return false;
    const auto lead = static_cast<unsigned char>(text[at]);
    code = length == 1 ? lead : lead & (0x7Fu >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80) return false;
        code = (code << 6) | (next & 0x3Fu);
    }
    return isScalarOfLength(code, length);
}

// Calls take(code, bytes) for each character of text, with '?' for a byte that starts none.
template <typename Take>
void forEachCharacter(const std::string& text, Take take) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = sequenceLength(static_cast<unsigned char>(text[at]));
        char32_t code = 0;
        if (!decodeAt(text, at, length, code)) {
            take(U'?', std::string{"?"});
            ++at;
            continue;
        }
        take(code, text.substr(at, length));
        at += length;
    }
}

std::size_t columnsOfCode(char32_t code) {
    const int width = ::wcwidth(static_cast<wchar_t>(code));
    return width < 0 ? 1 : static_cast<std::size_t>(width);
}

using Glyphs = std::vector<Glyph>;

std::size_t widthOf(const Glyphs& glyphs, std::size_t from, std::size_t to) {
    std::size_t width = 0;
    for (std::size_t i = from; i < to; ++i) width += glyphs[i].width;
    return width;
}

std::string slice(const Glyphs& glyphs, std::size_t from, std::size_t to) {
    std::string text;
    for (std::size_t i = from; i < to; ++i) text += glyphs[i].text;
    return text;
}

// The end of the longest run from `from` that fits in columns.
std::size_t fittingEnd(const Glyphs& glyphs, std::size_t from, std::size_t columns) {
    std::size_t end = from;
    for (std::size_t width = 0; end < glyphs.size() && width + glyphs[end].width <= columns; ++end)
        width += glyphs[end].width;
    return end;
}

bool isBlank(const Glyph& glyph) { return glyph.text == " "; }
bool isSlash(const Glyph& glyph) { return glyph.text == "/"; }

std::string cutAtEnd(const Glyphs& glyphs, std::size_t columns) {
    const std::size_t room = columns > 0 ? columns - 1 : 0;
    return slice(glyphs, 0, fittingEnd(glyphs, 0, room)) + kEllipsis;
}

bool isPath(const Glyphs& word) {
    for (std::size_t i = 0; i + 1 < word.size(); ++i)
        if (isSlash(word[i])) return true;
    return false;
}

std::string cutInMiddle(const Glyphs& word, std::size_t columns) {
    const std::size_t room = columns > 0 ? columns - 1 : 0;
    // The first folder with the '/' that closes it, unless it would take over half the room.
    std::size_t headEnd = 0;
    for (std::size_t i = 1; i < word.size() && headEnd == 0; ++i)
        if (isSlash(word[i])) headEnd = i + 1;
    if (widthOf(word, 0, headEnd) > room / 2) headEnd = fittingEnd(word, 0, room / 2);
    const std::size_t tailRoom = room - widthOf(word, 0, headEnd);
    std::size_t tailStart = tailFitting(word, tailRoom, headEnd);
    // Whole folders and the file name where they fit.
    for (std::size_t i = tailStart; i < word.size(); ++i)
        if (isSlash(word[i])) {
            tailStart = i;
            break;
        }
    return slice(word, 0, headEnd) + kEllipsis + slice(word, tailStart, word.size());
}

std::string cutGlyphs(const Glyphs& word, std::size_t columns) {
    if (widthOf(word, 0, word.size()) <= columns) return slice(word, 0, word.size());
    return isPath(word) ? cutInMiddle(word, columns) : cutAtEnd(word, columns);
}

std::size_t skipBlanks(const Glyphs& glyphs, std::size_t at) {
    while (at < glyphs.size() && isBlank(glyphs[at])) ++at;
    return at;
}

// The rows of one line of the message.
std::vector<std::string> wrapped(const std::string& line, std::size_t columns) {
    const Glyphs glyphs = glyphsOf(line);
    std::vector<std::string> rows;
    std::size_t start = 0;
    while (widthOf(glyphs, start, glyphs.size()) > columns) {
        // Break at a blank right after the part that fits, or at the last one inside it.
        std::size_t brk = fittingEnd(glyphs, start, columns);
        while (brk > start && !isBlank(glyphs[brk])) --brk;
        std::size_t rowEnd = brk;
        while (rowEnd > start && isBlank(glyphs[rowEnd - 1])) --rowEnd;
        if (rowEnd == start) {
            // The word at the start is wider than a whole row.
            brk = start;
            while (brk < glyphs.size() && !isBlank(glyphs[brk])) ++brk;
            rows.push_back(cutGlyphs(
                Glyphs(glyphs.begin() + static_cast<long>(start), glyphs.begin() + static_cast<long>(brk)),
                columns));
        } else {
            rows.push_back(slice(glyphs, start, rowEnd));
        }
        start = skipBlanks(glyphs, brk);
    }
    if (start < glyphs.size() || rows.empty()) rows.push_back(slice(glyphs, start, glyphs.size()));
    return rows;
}

std::vector<std::vector<std::string>> wrappedLines(const std::string& text, std::size_t columns) {
    std::vector<std::vector<std::string>> lines;
    for (std::size_t from = 0;;) {
        const std::size_t end = text.find('\n', from);
        lines.push_back(wrapped(text.substr(from, end - from), columns));
        if (end == std::string::npos) return lines;
        from = end + 1;
    }
}

struct Taken {
    std::vector<std::string> rows;
    std::size_t droppedLines = 0;
};

// The first `room` rows; a line cut part way ends in "…".
Taken firstRows(const std::vector<std::vector<std::string>>& lines, std::size_t room, std::size_t columns) {
    Taken taken;
    for (const auto& line : lines) {
        if (taken.rows.size() >= room) {
            ++taken.droppedLines;
            continue;
        }
        const std::size_t fits = std::min(line.size(), room - taken.rows.size());
        taken.rows.insert(taken.rows.end(), line.begin(), line.begin() + static_cast<long>(fits));
        if (fits < line.size()) taken.rows.back() = cutAtEnd(glyphsOf(taken.rows.back()), columns);
    }
    return taken;
}

}  // namespace

std::vector<Glyph> glyphsOf(const std::string& text) {
    Glyphs glyphs;
    forEachCharacter(text, [&glyphs](char32_t code, const std::string& bytes) {
        const std::size_t width = columnsOfCode(code);
        // A combining mark belongs to the character before it.
        if (width == 0 && !glyphs.empty())
            glyphs.back().text += bytes;
        else
            glyphs.push_back({bytes, width});
    });
    return glyphs;
}

std::string joined(const std::vector<Glyph>& glyphs, std::size_t from) {
    return slice(glyphs, from, glyphs.size());
}

std::string shownText(const std::string& text) { return joined(glyphsOf(text)); }

std::wstring shownWide(const std::string& text) {
    std::wstring wide;
    forEachCharacter(text,
                     [&wide](char32_t code, const std::string&) { wide += static_cast<wchar_t>(code); });
    return wide;
}

std::size_t columnsOf(const std::string& text) { return columnsOf(glyphsOf(text)); }

std::size_t columnsOf(const std::vector<Glyph>& glyphs, std::size_t from) {
    return widthOf(glyphs, from, glyphs.size());
}

std::size_t tailFitting(const std::vector<Glyph>& glyphs, std::size_t columns, std::size_t from) {
    std::size_t start = glyphs.size();
    for (std::size_t width = 0; start > from && width + glyphs[start - 1].width <= columns; --start)
        width += glyphs[start - 1].width;
    return start;
}

std::string cutWord(const std::string& word, std::size_t columns) {
    return cutGlyphs(glyphsOf(word), columns);
}

std::string moreText(std::size_t dropped) { return kMoreStart + std::to_string(dropped) + kMoreEnd; }

std::vector<std::string> messageRows(const std::string& text, std::size_t columns, std::size_t rows) {
    const auto lines = wrappedLines(text, columns);
    std::size_t total = 0;
    for (const auto& line : lines) total += line.size();
    if (total <= rows) return firstRows(lines, total, columns).rows;
    rows = std::max<std::size_t>(rows, 1);
    // Room for a last row that counts the lines left out; all rows when only the last line
    // would lose some.
    Taken taken = firstRows(lines, rows - 1, columns);
    if (taken.droppedLines == 0) return firstRows(lines, rows, columns).rows;
    // A list that already ends with its own count: the lines left out add to it.
    const std::size_t counted = countOfMore(text.substr(text.rfind('\n') + 1));
    if (counted > 0) taken.droppedLines += counted - 1;
    taken.rows.push_back(moreText(taken.droppedLines));
    return taken.rows;
}
