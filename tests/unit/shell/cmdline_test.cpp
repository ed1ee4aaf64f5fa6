/*
 * Feeds argument lists to the command line parser and checks the validity, file name and request
 * it returns. Most tests go through one helper that builds the array main() would receive; the
 * last one builds its own, to make the count and the terminator disagree.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/cmdline.h"

namespace {

// Adds the program name in front and the null pointer at the end, and leaves that null out of the
// count. For {"a.dat", "-c1"} the array has four entries and the count passed is 3.
CommandLine parse(std::vector<const char*> args) {
    args.insert(args.begin(), "tarvo");
    args.push_back(nullptr);
    return parseCommandLine(static_cast<int>(args.size()) - 1, args.data());
}

struct LineCase {
    std::vector<const char*> args;
    bool valid;
    bool fileNamed;
    std::string fileName;
};

TEST(CommandLine, OptionsAndFileNames) {
    const LineCase cases[] = {
        {{}, true, false, ""},
        {{"-C1"}, true, false, ""},
        {{"-c2"}, true, false, ""},
        {{"-C2junk"}, true, false, ""},  // characters after the third do not count
        {{"-C3"}, false, false, ""},
        {{"-X"}, false, false, ""},
        {{"-"}, false, false, ""},
        {{"-C"}, false, false, ""},
        {{"--helpme"}, false, false, ""},
        {{"--Version"}, false, false, ""},
        {{"a.dat"}, true, true, "a.dat"},
        {{"a.dat", "b.dat"}, true, true, "b.dat"},  // a later name replaces an earlier one
        {{"a.dat", "-c1"}, true, true, "a.dat"},
        {{"/work/radio images/unit 17.dat"}, true, true, "/work/radio images/unit 17.dat"},
    };
    for (const auto& c : cases) {
        const CommandLine line = parse(c.args);
        const std::string shown = c.args.empty() ? "(none)" : c.args.front();
        EXPECT_EQ(line.valid, c.valid) << shown;
        // For a refused line only valid is specified, so its other fields are not compared.
        if (!c.valid) continue;
        EXPECT_EQ(line.fileNamed, c.fileNamed) << shown;
        EXPECT_EQ(line.fileName, c.fileName) << shown;
    }
}

TEST(CommandLine, ABadOptionStopsTheReading) {
    const CommandLine line = parse({"a.dat", "-Z", "b.dat"});
    EXPECT_FALSE(line.valid);
    // Whether the earlier a.dat is kept is left open; only names after the bad option must not be
    // taken.
    EXPECT_NE(line.fileName, "b.dat");
}

// Whichever comes first decides: --version hides the bad -X after it, while a leading -X makes the
// line invalid before --help is seen.
TEST(CommandLine, HelpAndVersionAreRequestsThatEndTheReading) {
    struct RequestCase {
        std::vector<const char*> args;
        bool valid;
        LineRequest request;
    };
    const RequestCase cases[] = {
        {{"--help"}, true, LineRequest::Help},
        {{"--version"}, true, LineRequest::Version},
        {{"a.dat", "--version", "-X"}, true, LineRequest::Version},
        {{"-X", "--help"}, false, LineRequest::Run},  // the bad option comes first
        {{"a.dat", "-c1"}, true, LineRequest::Run},
    };
    for (const auto& c : cases) {
        const CommandLine line = parse(c.args);
        EXPECT_EQ(line.valid, c.valid) << c.args.back();
        EXPECT_EQ(line.request, c.request) << c.args.back();
    }
}

TEST(CommandLine, RequestTexts) {
    const std::string usage = requestText(LineRequest::Help);
    // rfind() with position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(usage.rfind("Usage: tarvo", 0), 0u);
    for (const char* named :
         {"--help", "--version", "TARVO_COM1", "TARVO_COM2", "TARVO_PRN", "TARVO_TRACE", "TARVO_LOG"})
        EXPECT_NE(usage.find(named), std::string::npos) << named;
    EXPECT_EQ(requestText(LineRequest::Version), "tarvo 1.3.1\n");
    EXPECT_EQ(requestText(LineRequest::Run), "");
}

TEST(CommandLine, ArgumentCountAndTerminatorAgree) {
    // A count of 2 covers the program name and first.dat; second.dat is present before the null
    // but must be ignored.
    const char* args[] = {"tarvo", "first.dat", "second.dat", nullptr};
    // Only the arguments counted are read.
    EXPECT_EQ(parseCommandLine(2, args).fileName, "first.dat");
}

}  // namespace
