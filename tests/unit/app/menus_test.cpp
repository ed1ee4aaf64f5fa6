/*
 * Checks the menu tree, the texts built from its entries and the layout of the status line. The
 * tree tests walk the program's real menus, so a new entry is covered as soon as it is in
 * menuTree. The text tests use small samples in which tildes enclose the hot letter. The status
 * line tests compare the real items with the column spans computed for them.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

#include "app/menus.h"
#include "app/tarvomain.h"
#include "shell/commands.h"
#include "shell/dialogs.h"
#include "shell/statusline.h"

namespace {

// Gives the character after the first tilde in lower case, or '\0' when there is no tilde or
// nothing follows it. The cast keeps tolower defined for characters that are negative as char.
char hotLetter(const std::string& tildeText) {
    const auto at = tildeText.find('~');
    return at == std::string::npos || at + 1 >= tildeText.size()
               ? '\0'
               : static_cast<char>(std::tolower(static_cast<unsigned char>(tildeText[at + 1])));
}

TEST(MenuTree, HotLettersAreUniqueWithinEachMenu) {
    for (const auto& menu : menuTree()) {
        std::set<char> letters;
        for (const auto& entry : menu.entries) {
            // An entry without text is a separator and has no letter or command to check.
            if (entry.text == nullptr) continue;
            const char letter = hotLetter(entry.text);
            ASSERT_NE(letter, '\0') << entry.text;
            EXPECT_TRUE(letters.insert(letter).second) << menu.title << ": " << entry.text;
        }
    }
}

TEST(MenuTree, EveryEntryHasACommandAndAHelpContext) {
    // The set spans all menus, so a command may stand in one entry of the whole tree, whereas hot
    // letters need to differ only within a menu.
    std::set<int> commands;
    for (const auto& menu : menuTree()) {
        EXPECT_NE(menu.helpCtx, 0u) << menu.title;
        for (const auto& entry : menu.entries) {
            if (entry.text == nullptr) continue;
            EXPECT_NE(commandHelpCtx(entry.command), 0u) << entry.text;
            EXPECT_TRUE(commands.insert(entry.command).second) << entry.text;
        }
    }
    EXPECT_EQ(commands.count(cmQuit), 1u);
}

TEST(MenuEntryTexts, ShortcutsStandInOneColumnAfterTheWidestEntry) {
    const std::vector<MenuEntry> entries{{"~N~ew", cmNewImage, nullptr},
                                         {"~O~pen...", cmOpenImage, "F3"},
                                         {nullptr, 0, nullptr},
                                         {"~H~ex Print...", cmPrintHex, nullptr},
                                         {"E~x~it", cmQuit, "Alt-X"}};
    const auto texts = menuEntryTexts(entries);
    ASSERT_EQ(texts.size(), entries.size());
    EXPECT_EQ(texts[0], "~N~ew");
    EXPECT_EQ(texts[2], "");
    // "Hex Print..." is the widest text with 12 characters, so the shortcuts begin at column 14,
    // two spaces after it; "Open..." with 7 characters gets 7 spaces.
    const std::size_t column = plainText("~H~ex Print...").size() + 2;
    EXPECT_EQ(plainText(texts[1]), "Open..." + std::string(column - 7, ' ') + "F3");
    EXPECT_EQ(plainText(texts[4]).find("Alt-X"), column);
}

TEST(HotText, TildesBecomeTheFrameworksMark) {
    EXPECT_EQ(hotText("~O~K").toString(), "&OK");
    EXPECT_EQ(hotText("E~x~it").toString(), "E&xit");
    // An ampersand that is already in the text stays single.
    EXPECT_EQ(hotText("~A~uto (B & P)").toString(), "&Auto (B & P)");
    EXPECT_EQ(hotText("Cancel").toString(), "Cancel");
    EXPECT_EQ(plainText("Com ~P~ort..."), "Com Port...");
}

TEST(StatusLine, ItemsFitBeforeTheGadgetsOfTheBottomRow) {
    const auto& items = statusItems();
    const auto spans = statusItemSpans(items);
    ASSERT_EQ(spans.size(), items.size());
    int column = 0;
    for (std::size_t i = 0; i < spans.size(); ++i) {
        // Each span starts where the one before ended, and its second value is the first column
        // after the item. The width is the text without tildes plus two.
        EXPECT_EQ(spans[i].first, column) << items[i].text;
        EXPECT_EQ(spans[i].second - spans[i].first, static_cast<int>(plainText(items[i].text).size()) + 2);
        column = spans[i].second;
    }
    // The changed marker sits in column 58 of an 80-column screen.
    EXPECT_LE(column, 80 - 22);
}

TEST(StatusLine, ItemUnderAColumn) {
    const auto& items = statusItems();
    const auto spans = statusItemSpans(items);
    for (std::size_t i = 0; i < spans.size(); ++i) {
        EXPECT_EQ(statusItemAt(items, spans[i].first), static_cast<int>(i));
        EXPECT_EQ(statusItemAt(items, spans[i].second - 1), static_cast<int>(i));
    }
    // Columns left of the first item and just past the last one belong to no item.
    EXPECT_EQ(statusItemAt(items, -1), -1);
    EXPECT_EQ(statusItemAt(items, spans.back().second), -1);
}

}  // namespace
