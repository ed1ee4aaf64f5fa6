// The program's palette: one colour attribute byte (background in the high nibble,
// foreground in the low, both in the 16-colour PC order) for each screen element, numbered
// as the colour dialog names them. FINAL CUT's widgets draw from its colour theme, so the
// palette is written into the theme whenever it changes.
#pragma once

#include <array>
#include <cstdint>

#include <final/final.h>

constexpr int kPaletteEntries = 71;

// Entries the program's own views draw with.
enum PaletteEntry : int {
    PAL_DESKTOP = 1,
    PAL_MENU_NORMAL = 2,
    PAL_MENU_DISABLED = 3,
    PAL_MENU_SHORTCUT = 4,
    PAL_MENU_SELECTED = 5,
    PAL_MENU_SELECTED_DISABLED = 6,
    PAL_MENU_SHORTCUT_SELECTED = 7,
    PAL_DIALOG_FRAME = 33,
    PAL_SCROLL_PAGE = 35,
    PAL_SCROLL_ICONS = 36,
    PAL_STATIC_TEXT = 37,
    PAL_LABEL_NORMAL = 38,
    PAL_LABEL_SELECTED = 39,
    PAL_BUTTON_DEFAULT = 42,
    PAL_INPUT_SELECTED = 51,
    PAL_HISTORY_BUTTON = 53,
    PAL_HISTORY_SIDES = 54,
    PAL_INFO_PANE = 61,
    PAL_HELP_FRAME = 64,
    PAL_HELP_FRAME_ACTIVE = 65,
    PAL_HELP_FRAME_ICONS = 66,
    PAL_HELP_SCROLL_PAGE = 67,
    PAL_HELP_SCROLL_ICONS = 68,
    PAL_HELP_TEXT = 69,
    PAL_HELP_KEYWORD = 70,
    PAL_HELP_KEYWORD_SELECTED = 71,
};

enum class PaletteMode { Color, BlackWhite, Monochrome };

class Palette {
public:
    Palette() { bytes.fill(0x07); }
    uint8_t& at(int entry) { return bytes.at(static_cast<std::size_t>(entry - 1)); }
    uint8_t at(int entry) const { return bytes.at(static_cast<std::size_t>(entry - 1)); }
    bool operator==(const Palette& other) const { return bytes == other.bytes; }

private:
    std::array<uint8_t, kPaletteEntries> bytes;
};

PaletteMode paletteModeFor(int maxColors, bool monochrome);

// A palette as the theme stands, with the help window's entries of the mode.
Palette paletteFromTheme(const finalcut::FWidgetColors& theme, PaletteMode mode);
// Writes every entry that has a counterpart in the theme.
void applyPalette(const Palette& palette, finalcut::FWidgetColors& theme);

uint8_t attributeOf(finalcut::FColor fg, finalcut::FColor bg);
finalcut::FColor foregroundOf(uint8_t attribute);
finalcut::FColor backgroundOf(uint8_t attribute);

// The palette in use: picked by the terminal's abilities on first use and kept for the run.
Palette& appPalette();
// Colours of one entry of the palette in use.
finalcut::FColorPair paletteColors(int entry);
// Writes the palette in use into the theme; after a change the caller repaints the widgets.
void applyAppPalette();
