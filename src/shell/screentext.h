// Text as the screen shows it, free of the toolkit: UTF-8 measured in terminal columns, bytes
// that are no UTF-8 shown as '?', and message texts laid out to fit a given room.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// One character as the screen shows it: its UTF-8 bytes (a combining mark joins the character
// before it) and the columns it takes. A byte that starts no valid sequence is a '?' of its own.
struct Glyph {
    std::string text;
    std::size_t width;
};
std::vector<Glyph> glyphsOf(const std::string& text);
std::string joined(const std::vector<Glyph>& glyphs, std::size_t from = 0);

// The text with every byte that starts no valid UTF-8 sequence replaced by '?'.
std::string shownText(const std::string& text);
// The same as wide characters, independent of the locale's character set.
std::wstring shownWide(const std::string& text);
std::size_t columnsOf(const std::string& text);
std::size_t columnsOf(const std::vector<Glyph>& glyphs, std::size_t from = 0);
// The first glyph of the longest end of glyphs, not before `from`, that fits in columns.
std::size_t tailFitting(const std::vector<Glyph>& glyphs, std::size_t columns, std::size_t from = 0);

// A word (no blanks) cut to columns when it is wider. A word with a '/' that has text after
// it is a path and loses its middle: its first folder, "…", then the longest end that starts
// at a '/' ("/home/…/fleet/radio.dat"); without such an end, the last characters that fit. Any
// other word keeps its start and ends with "…".
std::string cutWord(const std::string& word, std::size_t columns);

// "... and 3 more": the last row of a list cut short.
std::string moreText(std::size_t dropped);

// The rows of a message in at most `columns` columns and `rows` rows. A line wider than the
// room breaks at its last blank that fits (blanks at the break are dropped); a word wider than a
// whole row stands on a row of its own, cut by cutWord. When the rows do not fit, the last row
// says how many lines were left out ("... and N more"; a text that ends with such a count adds
// its N), and a line cut part way ends in "…".
std::vector<std::string> messageRows(const std::string& text, std::size_t columns, std::size_t rows);
