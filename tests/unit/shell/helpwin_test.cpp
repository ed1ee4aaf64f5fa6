/*
 * Tests the help text parser on small literal strings, then the search for the help file, then the
 * help file in the source tree. The search tests run in scratch folders, since the lookup depends
 * on the current directory. The last group collects context numbers from the menu tree and from a
 * header read as text, and asks that each has a topic of its own whose lines fit the window. Lower
 * bounds on how many contexts were collected keep the topic checks from passing on nothing.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include <unistd.h>

#include "shell/helpwin.h"
#include "app/menus.h"
#include "app/tarvomain.h"

namespace {

using Lines = std::vector<std::string>;

TEST(Helpwin, TopicsByContext) {
    // Text ahead of the first topic line is dropped, each number in a list reaches the same lines,
    // and spaces round a comma or a comma at the end do no harm.
    const HelpFile file = HelpFile::parse(
        "notes before the first topic\n"
        ".topic 0\n"
        "Index\n"
        ".topic 3,7\n"
        "Mouse\n"
        "  options\n"
        ".topic 5 , 8,\n"
        "Colours\n");
    EXPECT_EQ(file.topic(0), (Lines{"Index"}));
    EXPECT_EQ(file.topic(3), (Lines{"Mouse", "  options"}));
    EXPECT_EQ(file.topic(7), (Lines{"Mouse", "  options"}));
    EXPECT_EQ(file.topic(5), (Lines{"Colours"}));
    EXPECT_EQ(file.topic(8), (Lines{"Colours"}));
    for (unsigned ctx : {0u, 3u, 5u, 7u, 8u})
        EXPECT_TRUE(file.hasTopic(ctx)) << ctx;
}

TEST(Helpwin, ContextWithoutTopicShowsTheIndex) {
    const HelpFile file = HelpFile::parse(".topic 12\nExit\n.topic 0\nIndex\n");
    EXPECT_FALSE(file.hasTopic(99));
    EXPECT_EQ(file.topic(99), (Lines{"Index"}));
    // With no topic 0 to fall back on, the answer is an empty list.
    EXPECT_TRUE(HelpFile::parse(".topic 12\nExit\n").topic(99).empty());
    EXPECT_TRUE(HelpFile::parse("").topic(0).empty());
}

TEST(Helpwin, LinesAreCleanedUp) {
    const HelpFile file = HelpFile::parse(
        ".topic 1\r\n"
        "\r\n"
        "first\r\n"
        "\tindented\r\n"
        "a\tb\r\n"
        "\r\n"
        "   \r\n"
        ".topic 2\n");
    // Blank lines at both ends go, even those of spaces only, and a tab fills up to the next
    // multiple of eight: after one letter it becomes seven spaces.
    EXPECT_EQ(file.topic(1), (Lines{"first", "        indented", "a       b"}));
    EXPECT_TRUE(file.hasTopic(2));
    EXPECT_TRUE(file.topic(2).empty());
}

TEST(Helpwin, OnlyWellFormedTopicLinesCount) {
    const HelpFile file = HelpFile::parse(
        ".topic 1\n"
        "one\n"
        ".topical 2\n"
        " .topic 3\n"
        ".topic x, 4, 5y\n"
        "four\n"
        ".topic 1\n"
        "second one\n");
    // A repeated number keeps its first text, so "second one" is lost; lines that only resemble a
    // topic line stay as text of the topic above.
    EXPECT_EQ(file.topic(1), (Lines{"one", ".topical 2", " .topic 3"}));
    EXPECT_FALSE(file.hasTopic(2));
    EXPECT_FALSE(file.hasTopic(3));
    // "5y" is refused whole rather than read as 5, while the 4 in the same list still counts.
    EXPECT_EQ(file.topic(4), (Lines{"four"}));
    EXPECT_FALSE(file.hasTopic(5));
}

// A scratch folder as the current directory, and another as the program's folder.
class HelpLocation : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(getcwd(saved, sizeof saved), nullptr);
        work = makeDir();
        program = makeDir();
        ASSERT_EQ(chdir(work.c_str()), 0);
    }
    void TearDown() override {
        // The current directory belongs to the whole process, so it is put back before the scratch
        // folders go.
        ASSERT_EQ(chdir(saved), 0);
        std::system(("rm -rf '" + work + "' '" + program + "'").c_str());
    }
    static std::string makeDir() {
        char pattern[] = "/tmp/tarvo-help-XXXXXX";
        return mkdtemp(pattern) ? pattern : "";
    }
    static void writeHelp(const std::string& dir) {
        std::ofstream(dir + "/" + HELP_FILE_NAME) << ".topic 0\nIndex\n";
    }

    std::string work;
    std::string program;
    char saved[4096] = {};
};

TEST_F(HelpLocation, CurrentDirectoryFirst) {
    writeHelp(work);
    writeHelp(program);
    EXPECT_EQ(locateHelpFile(program), HELP_FILE_NAME);
}

TEST_F(HelpLocation, ThenBesideTheProgram) {
    writeHelp(program);
    EXPECT_EQ(locateHelpFile(program), program + "/" + HELP_FILE_NAME);
}

TEST_F(HelpLocation, NeitherGivesNothing) {
    EXPECT_EQ(locateHelpFile(program), "");
    EXPECT_EQ(locateHelpFile(""), "");
}

TEST_F(HelpLocation, ExecutableDirHoldsThisTest) {
    const std::string dir = executableDir();
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir.front(), '/');
    // Holds only while the test program is built under the name test_shell.
    EXPECT_EQ(access((dir + "/test_shell").c_str(), X_OK), 0) << dir;
}

// ---- The program's own help file ----

HelpFile programHelp() {
    std::ifstream in(std::string(TARVO_SOURCE_DIR) + "/help/" + HELP_FILE_NAME, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return HelpFile::parse(text.str());
}

std::set<unsigned> menuContexts() {
    std::set<unsigned> contexts;
    for (const MenuDefinition& menu : menuTree()) {
        contexts.insert(menu.helpCtx);
        // Entries with a null text are passed over; the set merges contexts that several entries
        // share.
        for (const MenuEntry& entry : menu.entries)
            if (entry.text != nullptr)
                contexts.insert(commandHelpCtx(entry.command));
    }
    return contexts;
}

// Every context the program names, read from its header of help contexts.
std::map<std::string, unsigned> namedContexts() {
    std::ifstream in(std::string(TARVO_SOURCE_DIR) + "/src/link/helpctxs.h");
    // The whole line must match, so a constant declared in another form, say with a comment after
    // it, is left out without notice.
    const std::regex named{R"(^constexpr unsigned (hc\w+) = (\d+);$)"};
    std::map<std::string, unsigned> contexts;
    std::smatch found;
    for (std::string line; std::getline(in, line);)
        if (std::regex_match(line, found, named))
            contexts[found[1]] = static_cast<unsigned>(std::stoul(found[2]));
    return contexts;
}

TEST(HelpFileContents, EveryMenuContextHasATopic) {
    const HelpFile help = programHelp();
    ASSERT_TRUE(help.hasTopic(0));
    const std::set<unsigned> contexts = menuContexts();
    ASSERT_GT(contexts.size(), 30u);
    for (unsigned ctx : contexts) {
        // topic() falls back to the index, so only hasTopic() shows that the context has a topic
        // of its own.
        EXPECT_TRUE(help.hasTopic(ctx)) << "menu context " << ctx;
        EXPECT_FALSE(help.topic(ctx).empty()) << "menu context " << ctx;
    }
}

// Every context a dialog, window or menu sets is named in the header.
TEST(HelpFileContents, EveryDialogContextHasATopic) {
    const HelpFile help = programHelp();
    const std::map<std::string, unsigned> contexts = namedContexts();
    ASSERT_GT(contexts.size(), 50u);
    for (const auto& [name, ctx] : contexts) {
        EXPECT_TRUE(help.hasTopic(ctx)) << name;
        EXPECT_FALSE(help.topic(ctx).empty()) << name;
    }
}

TEST(HelpFileContents, LinesFitTheWindow) {
    const HelpFile help = programHelp();
    std::set<unsigned> contexts = menuContexts();
    for (const auto& named : namedContexts())
        contexts.insert(named.second);
    // size() counts bytes, after the parser has widened the tabs, so a character of two bytes
    // counts twice.
    for (unsigned ctx : contexts)
        for (const std::string& line : help.topic(ctx))
            EXPECT_LE(line.size(), static_cast<std::size_t>(HELP_TEXT_WIDTH))
                << "topic " << ctx << ": " << line;
}

}  // namespace
