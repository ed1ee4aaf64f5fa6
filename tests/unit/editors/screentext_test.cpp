#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "editors/csvflow.h"
#include "shell/dialogs.h"
#include "shell/screentext.h"

namespace {

// Widths come from the C library's character tables: measure under a UTF-8 locale.
class ScreenTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* previous = std::setlocale(LC_CTYPE, nullptr);
        saved = previous != nullptr ? previous : "C";
        if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) GTEST_SKIP() << "no UTF-8 locale";
    }
    void TearDown() override { std::setlocale(LC_CTYPE, saved.c_str()); }

private:
    std::string saved;
};

struct ShownCase {
    std::string bytes;
    std::string shown;
};

TEST_F(ScreenTextTest, EveryByteThatIsNoUtf8ShowsAsAQuestionMark) {
    const ShownCase cases[] = {
        {"plain text", "plain text"},
        {"\xc3\xa9t\xc3\xa9", "\xc3\xa9t\xc3\xa9"},            // two-byte characters kept
        {"\xf0\x9f\x93\xbb radio", "\xf0\x9f\x93\xbb radio"},  // four bytes
        {"Mode \"\xff\xfe\"", "Mode \"??\""},                  // bytes that start nothing
        {"a\xc3", "a?"},                                       // cut short at the end
        {"\xe2\x82z", "??z"},                                  // cut short by a plain letter
        {"\xc0\xaf", "??"},                                    // overlong '/'
        {"\xe0\x80\xaf", "???"},                               // overlong in three bytes
        {"\xed\xa0\x80", "???"},                               // a surrogate half
        {"\xf4\x90\x80\x80", "????"},                          // past U+10FFFF
        {"\x80 lone", "? lone"},                               // a continuation byte alone
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shownText(c.bytes), c.shown) << c.bytes;
        // The toolkit gets the text whole: FINAL CUT empties a text it cannot decode.
        const finalcut::FString shown = screenString(c.bytes);
        EXPECT_EQ(shown.toString(), c.shown) << c.bytes;
    }
}

TEST_F(ScreenTextTest, WidthsAreTerminalColumnsNotBytes) {
    const struct {
        std::string text;
        std::size_t columns;
    } cases[] = {
        {"radio.dat", 9},
        {"\xc3\xa9t\xc3\xa9", 3},         // 5 bytes
        {"\xe6\xa9\x9f\xe5\x99\xa8", 4},  // two wide characters, 6 bytes
        {"e\xcc\x81", 1},                 // e and a combining accent
        {"\xff\xfe", 2},                  // each shown as '?'
        {"\xf0\x9f\x93\xbb", 2},          // a wide symbol
    };
    for (const auto& c : cases) EXPECT_EQ(columnsOf(c.text), c.columns) << c.text;
}

struct CutCase {
    std::string word;
    std::size_t columns;
    std::string shown;
};

std::string repeated(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

TEST_F(ScreenTextTest, AWordTooWideIsCutAtItsEndAndAPathInItsMiddle) {
    const std::string longPath = "/home/" + std::string(100, 'a') + "/" + std::string(100, 'b') + "/" +
                                 std::string(82, 'c') + "/radio.dat";
    ASSERT_EQ(longPath.size(), 300u);
    const CutCase cases[] = {
        {"radio.dat", 9, "radio.dat"},
        {"abcdefghij", 5, "abcd\u2026"},
        // No text after the only '/': a word, not a path.
        {"abcdefghijkl/", 6, "abcde\u2026"},
        // The first folder, then the whole folders and file name that fit.
        {"/home/op/fleet/2024/radio.dat", 20, "/home/\u2026/radio.dat"},
        {"/home/op/fleet/2024/radio.dat", 24, "/home/\u2026/2024/radio.dat"},
        {"fleet/op/work/2024/unit.dat", 18, "fleet/\u2026/unit.dat"},
        {longPath, 74, "/home/\u2026/radio.dat"},
        // A file name too long itself keeps its last characters.
        {"/home/op/" + std::string(40, 'x') + ".dat", 20, "/home/\u2026xxxxxxxxx.dat"},
        // A first folder longer than half the room keeps only its start.
        {"/" + std::string(30, 'f') + "/radio.dat", 20, "/ffffffff\u2026/radio.dat"},
        // Columns, not bytes: two-byte letters and wide characters.
        {"/h\xc3\xb6me/" + repeated("\xc3\xbc", 30) +
             "/r\xc3\xa4"
             "di\xc3\xb6.dat",
         20,
         "/h\xc3\xb6me/\u2026/r\xc3\xa4"
         "di\xc3\xb6.dat"},
        {repeated("\xe6\xa9\x9f", 9), 8, repeated("\xe6\xa9\x9f", 3) + "\u2026"},
        {"bad\xff" + std::string(20, 'z'), 8, "bad?zzz\u2026"},
    };
    for (const auto& c : cases) {
        const std::string shown = cutWord(c.word, c.columns);
        EXPECT_EQ(shown, c.shown) << c.word << " in " << c.columns;
        EXPECT_LE(columnsOf(shown), c.columns) << c.word;
    }
}

struct RowsCase {
    std::string text;
    std::size_t columns;
    std::size_t rows;
    std::vector<std::string> shown;
};

std::string numberedLines(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) text += (i > 1 ? "\n" : "") + ("line " + std::to_string(i));
    return text;
}

std::string words(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += (i > 1 ? " w" : "w") + std::string(i < 10 ? "0" : "") + std::to_string(i);
    return text;
}

TEST_F(ScreenTextTest, MessagesWrapAtBlanksAndListsEndWithACount) {
    const RowsCase cases[] = {
        {"Saved!", 74, 14, {"Saved!"}},
        // A line that fits keeps its own spacing.
        {"a   b\n\nc", 74, 14, {"a   b", "", "c"}},
        {"one two three four", 9, 14, {"one two", "three", "four"}},
        // A blank right after the part that fits.
        {"one two three", 7, 14, {"one two", "three"}},
        // A word wider than a row stands alone; a path loses its middle.
        {"Read into /home/op/" + std::string(40, 'd') + "/radio.dat",
         20,
         14,
         {"Read into", "/home/\u2026/radio.dat"}},
        {"Name abcdefghijklmnopqrstuvwxyz end", 10, 14, {"Name", "abcdefghi\u2026", "end"}},
        {"\xe6\xa9\x9f\xe5\x99\xa8 \xe6\xa9\x9f\xe5\x99\xa8 \xe6\xa9\x9f\xe5\x99\xa8",
         5,
         14,
         {"\xe6\xa9\x9f\xe5\x99\xa8", "\xe6\xa9\x9f\xe5\x99\xa8", "\xe6\xa9\x9f\xe5\x99\xa8"}},
        {"Mode \"\xff\xfe\" is bad", 74, 14, {"Mode \"??\" is bad"}},
        // Exactly as many rows as there is room for: no count.
        {numberedLines(5), 74, 5, {"line 1", "line 2", "line 3", "line 4", "line 5"}},
        {numberedLines(20), 74, 5, {"line 1", "line 2", "line 3", "line 4", "... and 16 more"}},
        // One line taller than the room: its rows that fit, the last marked as cut.
        {words(30), 14, 3, {"w01 w02 w03", "w04 w05 w06", "w07 w08 w09\u2026"}},
        // A long line cut part way, then whole lines left out.
        {words(30) + "\n" + numberedLines(3),
         14,
         4,
         {"w01 w02 w03", "w04 w05 w06", "w07 w08 w09\u2026", "... and 3 more"}},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> shown = messageRows(c.text, c.columns, c.rows);
        EXPECT_EQ(shown, c.shown) << c.text;
        EXPECT_LE(shown.size(), c.rows) << c.text;
        for (const std::string& row : shown) EXPECT_LE(columnsOf(row), c.columns) << row;
    }
}

TEST_F(ScreenTextTest, AnImportsLongProblemsFitTheBoxFromTheirStart) {
    // Problem lines of 120 characters, as a plan with long cells gives them.
    std::vector<std::string> problems;
    for (int line = 2; line <= 9; ++line)
        problems.push_back("PLAN.csv:" + std::to_string(line) + ": Mode \"" + std::string(50, 'w') + " " +
                           std::string(27, 'v') + "\": the radio has FM only");
    ASSERT_EQ(problems[0].size(), 120u);
    const std::vector<std::string> rows = messageRows(problemListText(problems), 74, 14);
    ASSERT_EQ(rows.size(), 11u);
    for (std::size_t i = 0; i < 10; i += 2) {
        EXPECT_EQ(rows[i], "PLAN.csv:" + std::to_string(i / 2 + 2) + ": Mode \"" + std::string(50, 'w'));
        EXPECT_EQ(rows[i + 1], std::string(27, 'v') + "\": the radio has FM only");
    }
    EXPECT_EQ(rows[10], "... and 3 more");

    // Three rows a problem: the box counts what it leaves out of the list with the rest.
    std::vector<std::string> longer;
    for (int line = 2; line <= 9; ++line)
        longer.push_back("PLAN.csv:" + std::to_string(line) + ": " + words(50));
    const std::vector<std::string> cut = messageRows(problemListText(longer), 74, 14);
    ASSERT_EQ(cut.size(), 14u);
    EXPECT_EQ(cut[12].substr(0, 12), "PLAN.csv:6: ");
    EXPECT_EQ(cut[12].substr(cut[12].size() - 3), "\u2026");
    EXPECT_EQ(cut[13], "... and 3 more");
}

}  // namespace
