/*
 * Checks the path and folder logic behind the file dialog, on plain strings and on real folders
 * under /tmp. startFolder picks the folder to open, listDirectory yields what the list shows for
 * it, and interpret turns typed text into a Choice: a file, a folder or a filter. Each fixture
 * builds its own tree and removes it afterwards. The last one also moves the working folder of the
 * whole process, which must be put back for the tests that follow.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "shell/filedlg.h"

namespace {

using filedlg::Choice;

struct JoinCase {
    const char* dir;
    const char* name;
    const char* joined;
};

// An absolute name replaces the folder, and a ".." takes away the part before it, so "/home/op"
// with "../x.dat" gives "/home/x.dat". At the root there is nothing to take away and ".."
// vanishes; in a relative path with nothing left to take away it is kept.
TEST(FileDialogPaths, JoinResolvesRelativeAndAbsoluteNames) {
    const JoinCase cases[] = {
        {"/home/op", "unit.dat", "/home/op/unit.dat"},
        {"/home/op", "/tmp/x.dat", "/tmp/x.dat"},
        {"/home/op", "../x.dat", "/home/x.dat"},
        {"/home/op", "./sub/./x.dat", "/home/op/sub/x.dat"},
        {"/home/op", "sub/", "/home/op/sub"},
        {"/", "..", "/"},
        {"/home/op/", "..", "/home"},
        {"/a", "b//c.dat", "/a/b/c.dat"},
        // A relative folder stays relative: nothing becomes a name in the root.
        {".", "unit.dat", "unit.dat"},
        {".", "sub/../unit.dat", "unit.dat"},
        {".", "..", ".."},
        {"..", "../x.dat", "../../x.dat"},
        {".", "sub/..", "."},
        {"sub", "/tmp/x.dat", "/tmp/x.dat"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(filedlg::joinPath(c.dir, c.name), c.joined) << c.dir << " + " << c.name;
}

TEST(FileDialogPaths, StartsInTheFolderOfTheFileNearby) {
    // mkdtemp writes the chosen name over the X characters, so the template must be a writable
    // array and not a string literal.
    char dir[] = "/tmp/filedlg-start-XXXXXX";
    ASSERT_NE(::mkdtemp(dir), nullptr);
    const std::string work = dir;
    ASSERT_EQ(::mkdir((work + "/images").c_str(), 0700), 0);
    // A relative name is resolved against the working folder passed in. Only the file's folder has
    // to exist: images/unit.dat is never created, yet its folder is chosen, while the absent
    // folder "gone" falls back to the working folder.
    const struct {
        std::string nearFile;
        std::string folder;
    } cases[] = {
        {"", work},                             // no current file
        {"unit.dat", work},                     // a bare name lives here
        {"images/unit.dat", work + "/images"},  // relative, file need not exist
        {work + "/images/unit.dat", work + "/images"},
        {work + "/gone/unit.dat", work},  // its folder is gone
        {"/unit.dat", "/"},
    };
    for (const auto& c : cases) EXPECT_EQ(filedlg::startFolder(c.nearFile, work), c.folder) << c.nearFile;
    ::rmdir((work + "/images").c_str());
    ::rmdir(dir);
    EXPECT_EQ(filedlg::baseName("/a/b/unit.dat"), "unit.dat");
    EXPECT_EQ(filedlg::baseName("unit.dat"), "unit.dat");
}

TEST(FileDialogPaths, PatternIgnoresCase) {
    EXPECT_TRUE(filedlg::matchesPattern("unit.dat", "*.dat"));
    EXPECT_TRUE(filedlg::matchesPattern("UNIT0017.DAT", "*.dat"));
    // The pattern has to cover the whole name, so text after ".dat" prevents a match.
    EXPECT_FALSE(filedlg::matchesPattern("unit.dat.bak", "*.dat"));
    EXPECT_FALSE(filedlg::matchesPattern("notes.txt", "*.dat"));
}

class FileDialogFolder : public ::testing::Test {
protected:
    void SetUp() override {
        char name[] = "/tmp/tarvo-filedlg-XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        root = name;
        ::mkdir((root + "/zeta").c_str(), 0755);
        ::mkdir((root + "/alpha").c_str(), 0755);
        ::mkdir((root + "/.hidden").c_str(), 0755);
        // Each name tests one rule: A.DAT the case of letters, c.txt the pattern, and .secret.dat
        // the hiding of dot files even when they match.
        for (const char* file : {"b.dat", "A.DAT", "c.txt", ".secret.dat"}) touch(root + "/" + file);
    }
    void TearDown() override {
        // The tree is not empty, so rmdir would fail on it. A status other than 0 from rm fails
        // the test.
        const std::string command = "rm -rf '" + root + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    static void touch(const std::string& path) {
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
    std::string root;
};

TEST_F(FileDialogFolder, ListsFoldersThenMatchingFiles) {
    const auto entries = filedlg::listDirectory(root, "*.dat");
    std::vector<std::string> shown;
    for (const auto& e : entries) shown.push_back(e.folder ? e.name + "/" : e.name);
    // The parent comes first, then folders, then matching files. The slash is added by this test
    // to mark folders; it is not part of the entry's name.
    const std::vector<std::string> expected{"../", "alpha/", "zeta/", "A.DAT", "b.dat"};
    EXPECT_EQ(shown, expected);
}

TEST_F(FileDialogFolder, TheRootHasNoParentEntry) {
    const auto entries = filedlg::listDirectory("/", "*.nothing-has-this");
    for (const auto& e : entries) EXPECT_NE(e.name, "..");
}

TEST_F(FileDialogFolder, TypedTextIsAFileAFolderOrAFilter) {
    struct Case {
        std::string typed;
        Choice::Kind kind;
        std::string dir;
        std::string path;
        std::string pattern;
    };
    const std::string parent = filedlg::joinPath(root, "..");
    const Case cases[] = {
        {"b.dat", Choice::File, root, root + "/b.dat", ""},
        {"new.dat", Choice::File, root, root + "/new.dat", ""},  // a name that does not exist yet
        {"alpha/x.dat", Choice::File, root + "/alpha", root + "/alpha/x.dat", ""},
        {"alpha", Choice::Folder, root + "/alpha", "", ""},
        {"alpha/", Choice::Folder, root + "/alpha", "", ""},
        {"..", Choice::Folder, parent, "", ""},
        {"*.txt", Choice::Filter, root, "", "*.txt"},
        {"zeta/*.DAT", Choice::Filter, root + "/zeta", "", "*.DAT"},
        {"", Choice::Filter, root, "", ""},
    };
    for (const auto& c : cases) {
        const Choice choice = filedlg::interpret(root, c.typed);
        EXPECT_EQ(choice.kind, c.kind) << c.typed;
        EXPECT_EQ(choice.dir, c.dir) << c.typed;
        EXPECT_EQ(choice.path, c.path) << c.typed;
        EXPECT_EQ(choice.pattern, c.pattern) << c.typed;
    }
}

}  // namespace

namespace {

// A working folder whose path is longer than PATH_MAX, made and removed one level at a time.
class LongWorkingFolder : public ::testing::Test {
protected:
    // Each level adds 200 letters and a slash, so 24 levels give 4824 characters, more than the
    // 4096 of PATH_MAX on Linux. A single name of 200 stays below the usual limit of 255.
    static constexpr int kLevels = 24;
    void SetUp() override {
        // An open descriptor is the way back: fchdir needs no path, so it works from any depth.
        home = ::open(".", O_RDONLY | O_DIRECTORY);
        ASSERT_GE(home, 0);
        char name[] = "/tmp/tarvo-longcwd-XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        top = name;
        ASSERT_EQ(::chdir(top.c_str()), 0);
        // The process steps into each folder before making the next, because a system call given
        // the whole path would fail with ENAMETOOLONG.
        for (int i = 0; i < kLevels; ++i) {
            ASSERT_EQ(::mkdir(level.c_str(), 0755), 0);
            ASSERT_EQ(::chdir(level.c_str()), 0);
        }
    }
    void TearDown() override {
        ::unlink("x.dat");
        // Climbs one level and removes the folder just left. rmdir takes only an empty folder, so
        // x.dat has to be deleted from the deepest one before this loop.
        for (int i = 0; i < kLevels; ++i) {
            ASSERT_EQ(::chdir(".."), 0);
            ASSERT_EQ(::rmdir(level.c_str()), 0);
        }
        ASSERT_EQ(::fchdir(home), 0);
        ::close(home);
        ::rmdir(top.c_str());
    }
    int home = -1;
    std::string top;
    const std::string level = std::string(200, 'd');
};

TEST_F(LongWorkingFolder, NamesStayInTheWorkingFolder) {
    FILE* f = std::fopen("x.dat", "wb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    const std::string folder = filedlg::workingFolder();
    // The full path would be too long for the system calls below, so the choice must hold a path
    // that still opens from here.
    const Choice choice = filedlg::interpret(folder, "x.dat");
    ASSERT_EQ(choice.kind, Choice::File);
    struct stat made {
    }, chosen{};
    ASSERT_EQ(::stat("x.dat", &made), 0);
    ASSERT_EQ(::stat(choice.path.c_str(), &chosen), 0) << choice.path;
    // Inode numbers are compared because the path may be spelled in more than one way; what counts
    // is that it leads to the file just made.
    EXPECT_EQ(chosen.st_ino, made.st_ino) << choice.path;
    bool listed = false;
    for (const auto& e : filedlg::listDirectory(choice.dir, "*.dat")) listed = listed || e.name == "x.dat";
    EXPECT_TRUE(listed) << "the list shows the working folder, not " << choice.dir;
}

}  // namespace
