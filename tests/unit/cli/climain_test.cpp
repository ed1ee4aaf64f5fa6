/*
 * Runs the whole command line in-process through cliMain and judges it by exit code, standard
 * error, the log's last line and the files left behind. The fixture points the log and the trace
 * into a fresh folder through environment variables, which must be set before a command runs. One
 * test has read refuse bad targets before the link opens; the other stops each operation with a
 * signal. The trace file serves as evidence that the link was opened.
 */
#include "cli/climain.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/stopsignal.h"

namespace fs = std::filesystem;

namespace {

// tarvo-cli's programmer operations in a folder of their own, on a port that is not there, with
// the log and the trace in that folder.
class CliOperation : public ::testing::Test {
protected:
    void SetUp() override {
        char folder[] = "/tmp/tarvo-climain-XXXXXX";
        // mkdtemp replaces the X's in the array itself, so it needs a writable array and dir can
        // be set from it only afterwards.
        ASSERT_NE(mkdtemp(folder), nullptr);
        dir = folder;
        setenv("TARVO_LOG", log().c_str(), 1);
        setenv("TARVO_TRACE", trace().c_str(), 1);
        // An operation that does reach the missing port gives up quickly.
        setenv("TARVO_TEST_SECOND_MS", "20", 1);
        fs::copy_file(fs::path(TARVO_FIXTURES) / "z273.dat", path("image.dat"));
    }
    void TearDown() override {
        unsetenv("TARVO_LOG");
        unsetenv("TARVO_TRACE");
        fs::remove_all(dir);
    }

    std::string path(const std::string& name) const { return (dir / name).string(); }
    std::string log() const { return path("tarvo.log"); }
    std::string trace() const { return path("link.trace"); }

    // The command's exit code.
    int run(std::vector<std::string> args) const {
        // args is a copy, so its strings can be changed and outlive the call. Both inserts must
        // come before the pointers are taken, since growing the vector may move the strings.
        args.insert(args.begin(), "tarvo-cli");
        args.insert(args.end(), {"--port", path("no-port")});
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        // argv ends with a null pointer, as for a real main, and the count passed on leaves it
        // out.
        argv.push_back(nullptr);
        return cliMain(static_cast<int>(args.size()), argv.data());
    }
    // As run; its standard error in err.
    int run(const std::vector<std::string>& args, std::string& err) const {
        testing::internal::CaptureStderr();
        const int code = run(args);
        err = testing::internal::GetCapturedStderr();
        return code;
    }

    std::string lastLogLine() const {
        std::ifstream in(log());
        std::string line, last;
        while (std::getline(in, line)) last = line;
        return last;
    }

    static bool endsWith(const std::string& text, const std::string& end) {
        return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
    }

    fs::path dir;
};

TEST_F(CliOperation, ReadRefusesATargetItCannotWriteBeforeTheLinkOpens) {
    fs::create_directory(path("folder"));
    // Opening a FIFO for writing blocks while nobody reads it, so read has to refuse it without
    // such an open.
    ASSERT_EQ(mkfifo(path("fifo").c_str(), 0666), 0);
    for (const std::string& target :
         {path("folder"), path("fifo"), std::string("/dev/null"), path("absent/x.dat")}) {
        SCOPED_TRACE(target);
        std::string err;
        EXPECT_EQ(run({"read", "-o", target}, err), 2);
        EXPECT_EQ(err, "tarvo-cli: Problem opening file: " + target + "\n");
        const std::string line = lastLogLine();
        EXPECT_NE(line.find("\tREAD\tfile=" + target + "\t"), std::string::npos) << line;
        EXPECT_TRUE(endsWith(line, "\tresult=Problem opening file")) << line;
        // No trace after any target means the refusal came first, with no exchange on the port.
        EXPECT_FALSE(fs::exists(trace())) << "the link was opened";
    }
    // The refused targets are still what they were, and no missing parent folder was made.
    EXPECT_TRUE(fs::is_directory(path("folder")));
    EXPECT_TRUE(fs::is_fifo(path("fifo")));
    EXPECT_FALSE(fs::exists(path("absent")));
}

// The signal comes before the operation starts, so that it stops the very first exchange.
TEST_F(CliOperation, AStopSignalEndsEveryOperationAsInterrupted) {
    // The exit codes are 128 plus the signal number: SIGINT is 2 and gives 130, SIGTERM is 15 and
    // gives 143.
    const struct {
        std::vector<std::string> args;
        int signal;
        int exitCode;  // as a shell reports a program the signal ended
        const char* logged;
    } cases[] = {
        {{"read", "-o", path("read.dat")}, SIGINT, 130, "\tREAD\t"},
        {{"program", "--force", path("image.dat")}, SIGTERM, 143, "\tPROGRAM\t"},
        {{"verify", path("image.dat")}, SIGHUP, 129, "\tVERIFY\t"},
        {{"blank"}, SIGQUIT, 131, "\tBLANK\t"},
        {{"version"}, SIGINT, 130, "\tVERSION\t"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0]);
        // EXPECT_EXIT runs the block in a child process, so the signal and the exit do not end the
        // test program. The files the child writes stay on disk for the checks below. The pattern
        // is anchored at both ends, so any further message fails.
        EXPECT_EXIT(
            {
                catchStopSignals();
                std::raise(c.signal);
                std::exit(run(c.args));
            },
            testing::ExitedWithCode(c.exitCode), "^tarvo-cli: interrupted\n$");
        const std::string line = lastLogLine();
        EXPECT_NE(line.find(c.logged), std::string::npos) << line;
        EXPECT_TRUE(endsWith(line, "\tresult=interrupted")) << line;
    }
    // The log and the trace are shared by all five cases, so this one look at the folder covers
    // them together.
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"image.dat", "link.trace", "tarvo.log"})) << "no read.dat";
}

}  // namespace
