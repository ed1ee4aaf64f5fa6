/*
 * Checks the data and arithmetic of the colour dialog without opening it. The groups name the
 * palette entries to edit, an attribute byte packs a background index into its high nibble and a
 * foreground index into its low one, and cursor keys move a position through the colour grid.
 */
#include <gtest/gtest.h>

#include <set>

#include "shell/colordlg.h"

using finalcut::FKey;

namespace {

TEST(Colordlg, GroupsInOrderEditDistinctEntries) {
    const auto& groups = colorGroups();
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_STREQ(groups[0].name, "Desktop");
    EXPECT_STREQ(groups[1].name, "Menus");
    EXPECT_STREQ(groups[2].name, "Dialogs/Calc");
    std::set<int> entries;
    std::size_t items = 0;
    for (const ColorGroup& group : groups) {
        for (const ColorItem& item : group.items) {
            EXPECT_GE(item.entry, 1) << item.name;
            EXPECT_LE(item.entry, kPaletteEntries) << item.name;
            entries.insert(item.entry);
            ++items;
        }
    }
    // The set keeps a repeated entry once, so equal counts prove that no two items edit the same
    // entry.
    EXPECT_EQ(entries.size(), items);
    EXPECT_EQ(items, 1u + 6u + 29u);
}

TEST(Colordlg, ForegroundAndBackgroundApart) {
    // The high nibble 1 stays and the low nibble E becomes 4, giving 0x14; the next line does the
    // reverse and gives 0x4E.
    EXPECT_EQ(colordlg::withForeground(0x1E, 0x4), 0x14);
    EXPECT_EQ(colordlg::withBackground(0x1E, 0x4), 0x4E);
    EXPECT_EQ(colordlg::withBackground(0x1E, 0xF), 0xFE);
    EXPECT_EQ(colordlg::withForeground(0x70, 0x1F), 0x7F);  // only the low nibble counts
    for (int fg = 0; fg < colordlg::kColors; ++fg) {
        for (int bg = 0; bg < colordlg::kColors; ++bg) {
            const uint8_t attribute = colordlg::withBackground(colordlg::withForeground(0, fg), bg);
            EXPECT_EQ(colordlg::foregroundIndex(attribute), fg);
            EXPECT_EQ(colordlg::backgroundIndex(attribute), bg);
            EXPECT_EQ(foregroundOf(attribute), static_cast<finalcut::FColor>(fg));
            EXPECT_EQ(backgroundOf(attribute), static_cast<finalcut::FColor>(bg));
        }
    }
}

TEST(Colordlg, CursorKeysWalkTheGrid) {
    struct Case {
        int from;
        FKey key;
        int to;
    };
    // The grid has 16 cells in rows of four. Down adds 4 and wraps, so 13 goes to 17 - 16 = 1;
    // Left and Right run on across row ends, as 3 to 4 and 15 to 0. Other keys leave the position
    // alone.
    const Case cases[] = {
        {5, FKey::Right, 6}, {5, FKey::Left, 4}, {5, FKey::Down, 9},   {5, FKey::Up, 1},
        {3, FKey::Right, 4}, {4, FKey::Left, 3}, {15, FKey::Right, 0}, {0, FKey::Left, 15},
        {13, FKey::Down, 1}, {2, FKey::Up, 14},  {7, FKey::Tab, 7},    {7, FKey::Enter, 7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(colordlg::moveInGrid(c.from, c.key), c.to)
            << c.from << " key " << static_cast<uint32_t>(c.key);
    }
    for (FKey key : {FKey::Left, FKey::Right, FKey::Up, FKey::Down}) EXPECT_TRUE(colordlg::isGridKey(key));
    for (FKey key : {FKey::Tab, FKey::Enter, FKey::Home, FKey::Escape, FKey::Space})
        EXPECT_FALSE(colordlg::isGridKey(key));
}

}  // namespace
