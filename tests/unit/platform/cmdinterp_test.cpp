/*
 * Checks which command interpreter is chosen from COMSPEC and SHELL, and that it is run and waited
 * for. The choice itself is tested on plain strings. The fixture tests set the real variables,
 * point them at a small script and look for the marker file it leaves. Since the variables belong
 * to the test process, the fixture saves them before each test and puts them back afterwards.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/cmdinterp.h"

namespace {

TEST(Cmdinterp, ComspecBeforeShell) {
    struct Case {
        const char* comspec;
        const char* shell;
        const char* chosen;
    };
    // COMSPEC wins when both are set. An empty value counts as unset, and with neither the result
    // is an empty path.
    const Case cases[] = {
        {"/bin/dash", "/bin/bash", "/bin/dash"},
        {nullptr, "/bin/bash", "/bin/bash"},
        {"", "/bin/bash", "/bin/bash"},
        {"/bin/dash", nullptr, "/bin/dash"},
        {nullptr, nullptr, ""},
        {"", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(interpreterPath(c.comspec, c.shell), c.chosen)
            << (c.comspec ? c.comspec : "(unset)") << " / " << (c.shell ? c.shell : "(unset)");
}

// A scratch folder with an interpreter script, and COMSPEC and kShell as the test sets them.
class CommandInterpreter : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/tarvo-cmdinterp-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        saveVariable("COMSPEC", savedComspec);
        saveVariable("SHELL", savedShell);
    }
    void TearDown() override {
        restoreVariable("COMSPEC", savedComspec);
        restoreVariable("SHELL", savedShell);
        std::system(("rm -rf '" + dir + "'").c_str());
    }

    // A script that leaves a marker only after a pause, so a caller that did not wait for it
    // finds no marker.
    std::string writeScript(const std::string& name) {
        const std::string path = dir + "/" + name;
        // The temporary stream is closed at the end of this statement, so the script is complete
        // before it can be run.
        std::ofstream(path) << "#!/bin/sh\nsleep 0.3\necho ran > '" << marker() << "'\n";
        // A newly written file has no execute permission, and the script is started as a program.
        chmod(path.c_str(), 0755);
        return path;
    }
    std::string marker() const { return dir + "/marker"; }
    bool markerExists() const { return access(marker().c_str(), F_OK) == 0; }

    std::string runCapturingOutput() {
        // An unnamed file that disappears when closed, so the output needs no cleaning up.
        std::FILE* out = std::tmpfile();
        runCommandInterpreter(out);
        // Reading has to start at the beginning; after the writes the position is at the end.
        std::rewind(out);
        std::string text;
        // ch is an int so that EOF stays distinct from a byte 0xFF.
        for (int ch; (ch = std::fgetc(out)) != EOF;) text.push_back(static_cast<char>(ch));
        std::fclose(out);
        return text;
    }

    std::string dir;

private:
    // An unset variable and an empty one both give an empty value, so set records which it was and
    // restoring can unset it again.
    struct Saved {
        bool set = false;
        std::string value;
    };
    static void saveVariable(const char* name, Saved& saved) {
        const char* value = std::getenv(name);
        saved.set = value != nullptr;
        saved.value = value ? value : "";
    }
    static void restoreVariable(const char* name, const Saved& saved) {
        if (saved.set)
            setenv(name, saved.value.c_str(), 1);
        else
            unsetenv(name);
    }
    Saved savedComspec;
    Saved savedShell;
};

TEST_F(CommandInterpreter, ClearsPromptsAndWaitsForComspec) {
    setenv("COMSPEC", writeScript("comspec").c_str(), 1);
    // SHELL names no program, so the marker can only come from the script in COMSPEC.
    setenv("SHELL", "/nonexistent/shell", 1);
    // The escape sequences move the cursor to the top left and clear the screen; the prompt
    // follows.
    EXPECT_EQ(runCapturingOutput(), "\033[H\033[2JType EXIT to return...");
    EXPECT_TRUE(markerExists());
}

TEST_F(CommandInterpreter, FallsBackToShell) {
    unsetenv("COMSPEC");
    setenv("SHELL", writeScript("shell").c_str(), 1);
    runCapturingOutput();
    EXPECT_TRUE(markerExists());
}

TEST_F(CommandInterpreter, WithNeitherNothingRuns) {
    unsetenv("COMSPEC");
    unsetenv("SHELL");
    // The screen is cleared and the prompt written even when there is nothing to run.
    EXPECT_EQ(runCapturingOutput(), "\033[H\033[2JType EXIT to return...");
    EXPECT_FALSE(markerExists());
}

// The variable names a program; shell syntax in it is not carried out.
TEST_F(CommandInterpreter, VariableIsNotHandedToAShell) {
    setenv("COMSPEC", ("/bin/true; echo ran > '" + marker() + "'").c_str(), 1);
    // The complete text is taken as one program name, and no such program exists, so the run fails
    // and the echo after the semicolon never happens.
    EXPECT_FALSE(runAndWait(std::getenv("COMSPEC")));
    EXPECT_FALSE(markerExists());
}

TEST_F(CommandInterpreter, ProgramsOnThePathAreFound) {
    // A name without a slash is looked up in PATH; the second call gives a full path to a file
    // that does not exist.
    EXPECT_TRUE(runAndWait("true"));
    EXPECT_FALSE(runAndWait(dir + "/missing"));
}

}  // namespace
