/*
 * Checks where the help file is looked for and whether the program's own help file covers its
 * contexts. The location tests put small help files into scratch folders and compare the path
 * found: the working folder comes first, then the program's folder, then share/tarvo under its
 * prefix. The content tests parse the real file from the source tree and hold it against the
 * contexts of the menus and of the header.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include <unistd.h>

#include "app/menus.h"
#include "app/tarvomain.h"
#include "shell/helpwin.h"

namespace {

// A scratch folder as the current directory, and another as the program's folder.
class HelpLocation : public ::testing::Test {
protected:
    void SetUp() override {
        // The old folder is noted before chdir, since TearDown needs it to return. If makeDir
        // failed, work is empty, chdir fails and the test stops here.
        ASSERT_NE(getcwd(saved, sizeof saved), nullptr);
        work = makeDir();
        program = makeDir();
        ASSERT_EQ(chdir(work.c_str()), 0);
    }
    void TearDown() override {
        // Leaves the scratch folder before deleting it; otherwise later tests would run in a
        // folder that no longer exists.
        ASSERT_EQ(chdir(saved), 0);
        std::system(("rm -rf '" + work + "' '" + program + "'").c_str());
    }
    static std::string makeDir() {
        // mkdtemp writes the final name into this array, so it must be writable and not a string
        // literal.
        char pattern[] = "/tmp/tarvo-help-XXXXXX";
        return mkdtemp(pattern) ? pattern : "";
    }
    static void writeHelp(const std::string& dir) {
        // The temporary stream closes at the end of the statement, so the file is complete on disk
        // before any search.
        std::ofstream(dir + "/" + kHelpFileName) << ".topic 0\nIndex\n";
    }

    // Resolves links and ".." so that two spellings of one file compare equal; a path that doesn't
    // exist gives an empty string. realpath allocates the result here, hence the free.
    static std::string resolved(const std::string& path) {
        char* real = realpath(path.c_str(), nullptr);
        const std::string result = real ? real : "";
        std::free(real);
        return result;
    }

    std::string work;
    std::string program;
    char saved[4096] = {};
};

TEST_F(HelpLocation, CurrentDirectoryFirst) {
    writeHelp(work);
    writeHelp(program);
    // The result is the bare file name, relative to the working folder, not a full path.
    EXPECT_EQ(locateHelpFile(program), kHelpFileName);
}

TEST_F(HelpLocation, ThenBesideTheProgram) {
    writeHelp(program);
    EXPECT_EQ(locateHelpFile(program), program + "/" + kHelpFileName);
}

// A FIFO named like the help file would block an ordinary open until a writer came.
TEST_F(HelpLocation, AFifoInTheWorkingFolderIsPassedOverWithoutBlocking) {
    ASSERT_EQ(mkfifo((work + "/" + kHelpFileName).c_str(), 0600), 0);
    writeHelp(program);
    alarm(5);  // a hang fails the test instead of stopping the suite
    EXPECT_EQ(locateHelpFile(program), program + "/" + kHelpFileName);
    // Cancels the alarm, which would otherwise go off during a later test.
    alarm(0);
}

// An installed tree: the program in PREFIX/bin, the help file in PREFIX/share/tarvo.
TEST_F(HelpLocation, ThenUnderTheProgramsPrefix) {
    const std::string bin = program + "/bin";
    const std::string data = program + "/share/tarvo";
    ASSERT_EQ(std::system(("mkdir -p '" + bin + "' '" + data + "'").c_str()), 0);
    writeHelp(data);
    const std::string found = locateHelpFile(bin);
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(resolved(found), resolved(data + "/" + kHelpFileName)) << found;

    // Nearer copies are added one at a time while the farther ones stay, so each step shows which
    // place wins.
    writeHelp(bin);
    EXPECT_EQ(locateHelpFile(bin), bin + "/" + kHelpFileName);
    writeHelp(work);
    EXPECT_EQ(locateHelpFile(bin), kHelpFileName);
}

TEST_F(HelpLocation, NeitherGivesNothing) {
    EXPECT_EQ(locateHelpFile(program), "");
    EXPECT_EQ(locateHelpFile(""), "");
}

TEST_F(HelpLocation, ExecutableDirHoldsThisTest) {
    const std::string dir = executableDir();
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir.front(), '/');
    // Relies on the test binary being named test_shell; renaming it makes this check fail.
    EXPECT_EQ(access((dir + "/test_shell").c_str(), X_OK), 0) << dir;
}

// ---- The program's own help file ----

HelpFile programHelp() {
    std::ifstream in(std::string(TARVO_SOURCE_DIR) + "/help/" + kHelpFileName, std::ios::binary);
    std::ostringstream text;
    // A file that can't be opened gives an empty text here, not an error.
    text << in.rdbuf();
    return HelpFile::parse(text.str());
}

std::set<unsigned> menuContexts() {
    std::set<unsigned> contexts;
    for (const MenuDefinition& menu : menuTree()) {
        contexts.insert(menu.helpCtx);
        // Entries without text add no context; the menu's own context counts as well.
        for (const MenuEntry& entry : menu.entries)
            if (entry.text != nullptr) contexts.insert(commandHelpCtx(entry.command));
    }
    return contexts;
}

// Every context the program names, read from its header of help contexts.
std::map<std::string, unsigned> namedContexts() {
    std::ifstream in(std::string(TARVO_SOURCE_DIR) + "/src/shell/helpctxs.h");
    // The whole line must match: "constexpr unsigned hcX = 12;" gives hcX the value 12, while a
    // trailing comment or other spacing drops the line silently.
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
    // Guards against a nearly empty set, with which the loop below would pass without checking
    // much.
    ASSERT_GT(contexts.size(), 30u);
    for (unsigned ctx : contexts) {
        EXPECT_TRUE(help.hasTopic(ctx)) << "menu context " << ctx;
        EXPECT_FALSE(help.topic(ctx).empty()) << "menu context " << ctx;
    }
}

// Every context a dialog, window or menu sets is named in the header.
TEST(HelpFileContents, EveryDialogContextHasATopic) {
    const HelpFile help = programHelp();
    const std::map<std::string, unsigned> contexts = namedContexts();
    // Fails when the pattern stops matching the header's lines, which would otherwise leave the
    // loop little to check.
    ASSERT_GT(contexts.size(), 50u);
    for (const auto& [name, ctx] : contexts) {
        EXPECT_TRUE(help.hasTopic(ctx)) << name;
        EXPECT_FALSE(help.topic(ctx).empty()) << name;
    }
}

TEST(HelpFileContents, LinesFitTheWindow) {
    const HelpFile help = programHelp();
    // Joins the menu and header contexts, so a topic reached from both is checked once.
    std::set<unsigned> contexts = menuContexts();
    for (const auto& named : namedContexts()) contexts.insert(named.second);
    for (unsigned ctx : contexts)
        for (const std::string& line : help.topic(ctx))
            EXPECT_LE(line.size(), static_cast<std::size_t>(kHelpTextWidth))
                << "topic " << ctx << ": " << line;
}

}  // namespace
