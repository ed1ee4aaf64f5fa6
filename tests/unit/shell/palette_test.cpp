/*
 * Checks the conversion between FINAL CUT theme colours and a palette of one-byte text attributes.
 * A palette is built from a theme for a given mode, some entries are edited, and applyPalette
 * writes them back; the tests then compare theme fields. Some entries feed several fields, some
 * only the foreground of one, and some no field at all. Tests that apply a palette work on their
 * own theme object, so no colours carry over from one test to the next.
 */
#include <gtest/gtest.h>

#include "shell/palette.h"

using finalcut::FColor;

namespace {

// FINAL CUT's own themes ask the terminal, so the tests bring a theme of plain colours.
class TestTheme final : public finalcut::FWidgetColors {
public:
    // The qualified call picks this class's version outright instead of relying on virtual
    // dispatch during construction. Every new TestTheme therefore starts with the same colours,
    // which lets a second object serve as the untouched original.
    TestTheme() { TestTheme::setColorTheme(); }
    void setColorTheme() override {
        // The colours set here are all among the 16 PC colours. One outside them would turn into a
        // fallback in the attribute byte, and the round trip tests would no longer get it back.
        term_fg = FColor::Black;
        term_bg = FColor::LightGray;
        menu_active_fg = FColor::Black;
        menu_active_bg = FColor::LightGray;
        statusbar_fg = FColor::Black;
        statusbar_bg = FColor::LightGray;
        statusbar_hotkey_fg = FColor::Red;
        statusbar_hotkey_bg = FColor::LightGray;
        menu_hotkey_fg = FColor::Red;
        menu_hotkey_bg = FColor::LightGray;
        menu_inactive_fg = FColor::DarkGray;
        menu_inactive_bg = FColor::LightGray;
        menu_active_focus_fg = FColor::White;
        menu_active_focus_bg = FColor::Blue;
        dialog_fg = FColor::Black;
        dialog_bg = FColor::White;
        label_fg = FColor::Black;
        label_bg = FColor::White;
        label_emphasis_fg = FColor::Blue;
        button_active_fg = FColor::LightGray;
        button_active_bg = FColor::Blue;
        button_hotkey_fg = FColor::Yellow;
        inputfield_active_focus_fg = FColor::White;
        inputfield_active_focus_bg = FColor::Cyan;
        list_fg = FColor::Black;
        list_bg = FColor::White;
    }
};

TEST(Palette, AttributeNibbles) {
    struct Case {
        FColor fg;
        FColor bg;
        uint8_t attribute;
    };
    // The background is the high four bits and the foreground the low four: yellow (14) on blue
    // (1) is 0x1E.
    const Case cases[] = {
        {FColor::Black, FColor::LightGray, 0x70}, {FColor::Yellow, FColor::Blue, 0x1E},
        {FColor::White, FColor::Cyan, 0x3F},      {FColor::LightGray, FColor::Black, 0x07},
        {FColor::DarkGray, FColor::White, 0xF8},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(attributeOf(c.fg, c.bg), c.attribute);
        EXPECT_EQ(foregroundOf(c.attribute), c.fg);
        EXPECT_EQ(backgroundOf(c.attribute), c.bg);
    }
    // Colours outside the 16 PC colours fall back to light grey on black.
    EXPECT_EQ(attributeOf(FColor::Default, FColor::Default), 0x07);
    // Each half falls back by itself: the foreground becomes light grey (7) while the blue
    // background (1) is kept, giving 0x17.
    EXPECT_EQ(attributeOf(FColor::Grey0, FColor::Blue), 0x17);
}

TEST(Palette, ModeFollowsTheTerminal) {
    EXPECT_EQ(paletteModeFor(256, false), PaletteMode::Color);
    EXPECT_EQ(paletteModeFor(16, false), PaletteMode::Color);
    EXPECT_EQ(paletteModeFor(8, false), PaletteMode::Color);
    EXPECT_EQ(paletteModeFor(2, false), PaletteMode::BlackWhite);
    EXPECT_EQ(paletteModeFor(1, true), PaletteMode::Monochrome);
    // The monochrome flag outranks the number of colours, even with 256 available.
    EXPECT_EQ(paletteModeFor(256, true), PaletteMode::Monochrome);
}

TEST(Palette, HelpEntriesByMode) {
    const TestTheme theme;
    const uint8_t colour[] = {0x37, 0x3F, 0x3A, 0x13, 0x13, 0x30, 0x3E, 0x1E};
    // Both modes without colour share these values. They use only normal (0x07), bright (0x0F) and
    // reverse (0x70), so emphasis does not depend on hue.
    const uint8_t plain[] = {0x07, 0x0F, 0x07, 0x70, 0x70, 0x07, 0x0F, 0x70};
    const Palette colourPalette = paletteFromTheme(theme, PaletteMode::Color);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(colourPalette.at(PAL_HELP_FRAME + i), colour[i]) << i;
        for (PaletteMode mode : {PaletteMode::BlackWhite, PaletteMode::Monochrome})
            EXPECT_EQ(paletteFromTheme(theme, mode).at(PAL_HELP_FRAME + i), plain[i]) << i;
    }
}

TEST(Palette, StartsFromTheTheme) {
    const TestTheme theme;
    const Palette palette = paletteFromTheme(theme, PaletteMode::Color);
    EXPECT_EQ(palette.at(PAL_MENU_NORMAL), attributeOf(theme.menu_active_fg, theme.menu_active_bg));
    EXPECT_EQ(palette.at(PAL_DIALOG_FRAME), attributeOf(theme.dialog_fg, theme.dialog_bg));
    EXPECT_EQ(palette.at(57), attributeOf(theme.list_fg, theme.list_bg));
}

TEST(Palette, UnchangedPaletteLeavesTheThemeAlone) {
    const TestTheme original;
    TestTheme theme;
    // The palette goes back unedited, so any field that differs afterwards was damaged by the
    // conversion itself.
    applyPalette(paletteFromTheme(theme, PaletteMode::Color), theme);
    EXPECT_EQ(theme.menu_active_bg, original.menu_active_bg);
    EXPECT_EQ(theme.statusbar_hotkey_fg, original.statusbar_hotkey_fg);
    EXPECT_EQ(theme.button_hotkey_fg, original.button_hotkey_fg);
    EXPECT_EQ(theme.button_active_bg, original.button_active_bg);
    EXPECT_EQ(theme.inputfield_active_focus_bg, original.inputfield_active_focus_bg);
}

TEST(Palette, EditedEntriesReachTheirThemeFields) {
    TestTheme theme;
    Palette palette = paletteFromTheme(theme, PaletteMode::Color);
    // This one entry drives both the active menu and the status bar, so four theme fields are
    // expected to change: 0xE gives the foreground and 4 the background.
    palette.at(PAL_MENU_NORMAL) = 0x4E;  // yellow on red
    // The low half, 0xC, becomes the light red shortcut. The green background in the high half is
    // dropped, and the button keeps the theme's own background.
    palette.at(45) = 0x2C;               // button shortcut: foreground only
    palette.at(57) = 0x5A;
    applyPalette(palette, theme);
    EXPECT_EQ(theme.menu_active_fg, FColor::Yellow);
    EXPECT_EQ(theme.menu_active_bg, FColor::Red);
    EXPECT_EQ(theme.statusbar_fg, FColor::Yellow);
    EXPECT_EQ(theme.statusbar_bg, FColor::Red);
    EXPECT_EQ(theme.button_hotkey_fg, FColor::LightRed);
    EXPECT_EQ(theme.button_active_bg, TestTheme{}.button_active_bg);
    EXPECT_EQ(theme.list_fg, FColor::LightGreen);
    EXPECT_EQ(theme.list_bg, FColor::Magenta);
}

// Entries that only the program's own views draw with never write into the theme.
TEST(Palette, OwnViewEntriesLeaveTheThemeAlone) {
    const TestTheme original;
    TestTheme theme;
    Palette palette = paletteFromTheme(theme, PaletteMode::Color);
    // Yellow on red differs from every field compared below, so a write that leaked into one of
    // them would show.
    for (int entry : {PAL_MENU_SELECTED_DISABLED, PAL_LABEL_NORMAL, PAL_LABEL_SELECTED, PAL_BUTTON_DEFAULT,
                      PAL_HISTORY_BUTTON, PAL_HISTORY_SIDES, PAL_INFO_PANE})
        palette.at(entry) = 0x4E;
    applyPalette(palette, theme);
    EXPECT_EQ(theme.label_fg, original.label_fg);
    EXPECT_EQ(theme.label_emphasis_fg, original.label_emphasis_fg);
    EXPECT_EQ(theme.button_active_fg, original.button_active_fg);
    EXPECT_EQ(theme.dialog_bg, original.dialog_bg);
    EXPECT_EQ(theme.menu_inactive_fg, original.menu_inactive_fg);
}

}  // namespace
