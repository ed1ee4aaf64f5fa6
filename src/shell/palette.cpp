/*
 * Converts between FINAL CUT's theme, which holds separate foreground and background colours, and
 * the palette's single bytes, with themeLinks as the map for both directions. paletteFromTheme
 * fills a palette from the theme and applyPalette writes one back. appPalette keeps one palette
 * for each mode and hands it out by reference, so an edit is seen by paletteColors at once, but by
 * the widgets' theme only after applyAppPalette.
 */
#include "shell/palette.h"

#include <optional>

using finalcut::FColor;
using finalcut::FWidgetColors;

namespace {

using ColorField = FColor FWidgetColors::*;

// Which theme colours an entry stands for. An entry may paint several theme fields; the
// first row of an entry gives its starting value. Rows that only give a starting value
// belong to elements that the program's own views draw straight from the palette.
enum class Writes { Nothing, Foreground, Both };

// The colours are pointers to members, so a row names a field without being tied to one theme
// object; theme.*link.fg picks it out of whichever theme is passed in.
struct ThemeLink {
    int entry;
    ColorField fg;
    ColorField bg;
    Writes writes;
};

// Order matters within an entry: entry 2 starts from the menu_active colours, while its statusbar
// row is only written to. No theme field is written by two rows, so one entry cannot undo another;
// keep that when adding rows. Entries 8 to 32, 62 and 63 have no row and keep the constructor's
// 0x07.
constexpr ThemeLink themeLinks[] = {
    {1, &FWidgetColors::term_fg, &FWidgetColors::term_bg, Writes::Both},
    {2, &FWidgetColors::menu_active_fg, &FWidgetColors::menu_active_bg, Writes::Both},
    {2, &FWidgetColors::statusbar_fg, &FWidgetColors::statusbar_bg, Writes::Both},
    {3, &FWidgetColors::menu_inactive_fg, &FWidgetColors::menu_inactive_bg, Writes::Both},
    {4, &FWidgetColors::menu_hotkey_fg, &FWidgetColors::menu_hotkey_bg, Writes::Both},
    {4, &FWidgetColors::statusbar_hotkey_fg, &FWidgetColors::statusbar_hotkey_bg, Writes::Both},
    {5, &FWidgetColors::menu_active_focus_fg, &FWidgetColors::menu_active_focus_bg, Writes::Both},
    {5, &FWidgetColors::statusbar_active_fg, &FWidgetColors::statusbar_active_bg, Writes::Both},
    {6, &FWidgetColors::menu_inactive_fg, &FWidgetColors::menu_active_focus_bg, Writes::Nothing},
    {7, &FWidgetColors::statusbar_active_hotkey_fg, &FWidgetColors::statusbar_active_hotkey_bg, Writes::Both},
    {33, &FWidgetColors::dialog_fg, &FWidgetColors::dialog_bg, Writes::Both},
    {34, &FWidgetColors::titlebar_button_fg, &FWidgetColors::titlebar_button_bg, Writes::Both},
    {35, &FWidgetColors::scrollbar_fg, &FWidgetColors::scrollbar_bg, Writes::Both},
    {36, &FWidgetColors::scrollbar_button_fg, &FWidgetColors::scrollbar_button_bg, Writes::Both},
    {37, &FWidgetColors::label_fg, &FWidgetColors::label_bg, Writes::Both},
    {38, &FWidgetColors::label_fg, &FWidgetColors::label_bg, Writes::Nothing},
    {39, &FWidgetColors::label_emphasis_fg, &FWidgetColors::label_bg, Writes::Nothing},
    {40, &FWidgetColors::label_hotkey_fg, &FWidgetColors::label_hotkey_bg, Writes::Both},
    {41, &FWidgetColors::button_active_fg, &FWidgetColors::button_active_bg, Writes::Both},
    {42, &FWidgetColors::button_active_fg, &FWidgetColors::button_active_bg, Writes::Nothing},
    {43, &FWidgetColors::button_active_focus_fg, &FWidgetColors::button_active_focus_bg, Writes::Both},
    {44, &FWidgetColors::button_inactive_fg, &FWidgetColors::button_inactive_bg, Writes::Both},
    {45, &FWidgetColors::button_hotkey_fg, &FWidgetColors::button_active_bg, Writes::Foreground},
    {46, &FWidgetColors::shadow_fg, &FWidgetColors::shadow_bg, Writes::Both},
    {47, &FWidgetColors::toggle_button_active_fg, &FWidgetColors::toggle_button_active_bg, Writes::Both},
    {48, &FWidgetColors::toggle_button_active_focus_fg, &FWidgetColors::toggle_button_active_focus_bg,
     Writes::Both},
    {49, &FWidgetColors::label_hotkey_fg, &FWidgetColors::toggle_button_active_bg, Writes::Nothing},
    {50, &FWidgetColors::inputfield_active_fg, &FWidgetColors::inputfield_active_bg, Writes::Both},
    {51, &FWidgetColors::inputfield_active_focus_fg, &FWidgetColors::inputfield_active_focus_bg,
     Writes::Both},
    {52, &FWidgetColors::inputfield_active_fg, &FWidgetColors::inputfield_active_bg, Writes::Nothing},
    {53, &FWidgetColors::button_active_fg, &FWidgetColors::button_active_bg, Writes::Nothing},
    {54, &FWidgetColors::button_active_bg, &FWidgetColors::dialog_bg, Writes::Nothing},
    {55, &FWidgetColors::scrollbar_fg, &FWidgetColors::scrollbar_bg, Writes::Nothing},
    {56, &FWidgetColors::scrollbar_button_fg, &FWidgetColors::scrollbar_button_bg, Writes::Nothing},
    {57, &FWidgetColors::list_fg, &FWidgetColors::list_bg, Writes::Both},
    {58, &FWidgetColors::current_element_focus_fg, &FWidgetColors::current_element_focus_bg, Writes::Both},
    {59, &FWidgetColors::current_element_fg, &FWidgetColors::current_element_bg, Writes::Both},
    {60, &FWidgetColors::list_fg, &FWidgetColors::list_bg, Writes::Nothing},
    {61, &FWidgetColors::label_fg, &FWidgetColors::dialog_bg, Writes::Nothing},
};

constexpr int kHelpFirstEntry = PAL_HELP_FRAME;
// One byte for each entry from kHelpFirstEntry on, in entry order. Eight bytes starting at 64 end
// exactly at 71, the last entry; a longer array would make Palette::at throw.
constexpr std::array<uint8_t, 8> helpColor = {0x37, 0x3F, 0x3A, 0x13, 0x13, 0x30, 0x3E, 0x1E};
constexpr std::array<uint8_t, 8> helpPlain = {0x07, 0x0F, 0x07, 0x70, 0x70, 0x07, 0x0F, 0x70};

// Colours beyond the 16 PC colours (or the terminal's default) have no nibble; they fall back
// to the plain light grey on black of a text screen.
uint8_t nibbleOf(FColor color, uint8_t fallback) {
    const auto value = static_cast<unsigned>(color);
    // 15 is the last value kept and 16 already falls back. Without the limit, the high bits of a
    // foreground would spill into the background nibble in attributeOf.
    return value < 16 ? static_cast<uint8_t>(value) : fallback;
}

// The result indexes the three slots in appPalette (Color 0, BlackWhite 1, Monochrome 2), so a
// further mode needs a larger array there.
int modeIndex(PaletteMode mode) { return static_cast<int>(mode); }

// Asked again on each appPalette call, not remembered. The output object must already exist.
PaletteMode terminalMode() {
    const auto* output = finalcut::FVTerm::getFOutput().get();
    return paletteModeFor(output->getMaxColor(), output->isMonochron());
}

}  // namespace

// Foreground 15 on background 1 gives 1 << 4 | 15, which is 0x1F. If neither colour fits a nibble
// the result is 0x07.
uint8_t attributeOf(FColor fg, FColor bg) {
    return static_cast<uint8_t>(nibbleOf(bg, 0x0) << 4 | nibbleOf(fg, 0x7));
}

// Undoes attributeOf for the 16 PC colours only: 0x1F gives 15 again, but a colour that fell back
// comes out as 7, not as it was.
FColor foregroundOf(uint8_t attribute) { return static_cast<FColor>(attribute & 0x0F); }

// The byte is unsigned, so the shift brings in zeros and the result stays within 0 to 15.
FColor backgroundOf(uint8_t attribute) { return static_cast<FColor>(attribute >> 4); }

// Monochrome wins whatever the colour count. Otherwise 8 colours are enough for Color, and 7 give
// BlackWhite.
PaletteMode paletteModeFor(int maxColors, bool monochrome) {
    if (monochrome) return PaletteMode::Monochrome;
    return maxColors >= 8 ? PaletteMode::Color : PaletteMode::BlackWhite;
}

Palette paletteFromTheme(const FWidgetColors& theme, PaletteMode mode) {
    Palette palette;
    // One element more than there are entries, so that the 1-based entry number can be the index;
    // element 0 stays unused.
    std::array<bool, kPaletteEntries + 1> taken{};
    for (const ThemeLink& link : themeLinks) {
        // Only the first row of an entry is read; a later one would replace the starting value.
        if (taken[static_cast<std::size_t>(link.entry)]) continue;
        taken[static_cast<std::size_t>(link.entry)] = true;
        palette.at(link.entry) = attributeOf(theme.*link.fg, theme.*link.bg);
    }
    // BlackWhite and Monochrome share the plain set; the mode affects no other entries here.
    const auto& help = mode == PaletteMode::Color ? helpColor : helpPlain;
    for (std::size_t i = 0; i < help.size(); ++i) palette.at(kHelpFirstEntry + static_cast<int>(i)) = help[i];
    return palette;
}

void applyPalette(const Palette& palette, FWidgetColors& theme) {
    for (const ThemeLink& link : themeLinks) {
        const uint8_t attribute = palette.at(link.entry);
        // Changes to these entries, and to the help entries, which have no row at all, never reach
        // the theme.
        if (link.writes == Writes::Nothing) continue;
        theme.*link.fg = foregroundOf(attribute);
        // Entry 45 is written as Foreground: its background was read from button_active_bg, which
        // belongs to entry 41 and must not be overwritten from here.
        if (link.writes == Writes::Both) theme.*link.bg = backgroundOf(attribute);
    }
}

Palette& appPalette() {
    // A filled slot is never cleared or rebuilt, so references handed out stay valid and edits
    // last until the program ends.
    static std::array<std::optional<Palette>, 3> palettes;
    const PaletteMode mode = terminalMode();
    auto& slot = palettes[static_cast<std::size_t>(modeIndex(mode))];
    // Built from the theme as it stands at this moment, so colours written to the theme earlier
    // become the starting values.
    if (!slot) slot = paletteFromTheme(*finalcut::FWidget::getColorTheme(), mode);
    return *slot;
}

// The entry must be 1 to 71. Entry 0 turns into a huge index in Palette::at, which throws
// std::out_of_range instead of reading a wrong byte.
finalcut::FColorPair paletteColors(int entry) {
    const uint8_t attribute = appPalette().at(entry);
    return finalcut::FColorPair{foregroundOf(attribute), backgroundOf(attribute)};
}

void applyAppPalette() { applyPalette(appPalette(), *finalcut::FWidget::getColorTheme()); }
