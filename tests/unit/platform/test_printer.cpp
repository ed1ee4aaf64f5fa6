/*
 * Exercises the printing functions against real files, devices and shell commands, all chosen
 * through the TARVO_PRN environment variable. A value starting with a bar is a command that gets
 * the text on its input, and other values are paths. Most tests set the destination, then look at
 * printerStatus() before a run or at the result of open() and close() around one. The stop signal
 * test forks a child, because the recorded signal would spoil later prints in the same process.
 */
#include "platform/printer.h"
#include "platform/stopsignal.h"

#include <gtest/gtest.h>

#include <linux/lp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

class PrinterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp() writes the chosen name over the X characters, so this must be a writable
        // array, and dir is copied from it only afterwards.
        char pattern[] = "/tmp/tarvo-printer-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        // The environment belongs to the whole process; left set, it would point later tests at a
        // directory that is gone.
        unsetenv("TARVO_PRN");
        std::system(("rm -rf '" + dir + "'").c_str());
    }
    void destination(const std::string& value) { setenv("TARVO_PRN", value.c_str(), 1); }
    static std::string contents(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // One run of the job with the text; the result of close().
    static bool printText(const std::string& text) {
        PrinterJob job;
        if (!job.open()) return false;
        fputs(text.c_str(), job.stream());
        return job.close();
    }

    std::string dir;
};

TEST_F(PrinterTest, DestinationDefaultsToTheSpooler) {
    unsetenv("TARVO_PRN");
    EXPECT_EQ(printerDestination(), "|lp");
    destination("");
    EXPECT_EQ(printerDestination(), "|lp");
    destination("/tmp/x");
    EXPECT_EQ(printerDestination(), "/tmp/x");
}

TEST_F(PrinterTest, FilePathIsAppendedTo) {
    const std::string path = dir + "/out.txt";
    destination(path);
    EXPECT_EQ(printerStatus(), PrinterStatus::Ready);
    EXPECT_TRUE(printText("first\n\r"));
    EXPECT_TRUE(printText("second\x0c"));
    EXPECT_EQ(contents(path), "first\n\rsecond\x0c");
}

TEST_F(PrinterTest, PathsThatCannotBeOpenedAreNotResponding) {
    mkfifo((dir + "/fifo").c_str(), 0600);  // nobody reads it: opening must not hang
    // Three different reasons to fail: the parent directory is missing, the path is itself a
    // directory, and the FIFO has no reader.
    for (const std::string& path : {dir + "/missing/out.txt", dir, dir + "/fifo"}) {
        SCOPED_TRACE(path);
        destination(path);
        EXPECT_EQ(printerStatus(), PrinterStatus::NotResponding);
        PrinterJob job;
        EXPECT_FALSE(job.open());
    }
}

// /dev/full opens normally but refuses every write for lack of space. A short text can sit in the
// stream's buffer, so the error may surface only when close() flushes it.
TEST_F(PrinterTest, FullDeviceFailsTheRun) {
    destination("/dev/full");
    PrinterJob job;
    ASSERT_TRUE(job.open());
    fputs("a report that cannot be stored", job.stream());
    EXPECT_FALSE(job.close());
}

TEST_F(PrinterTest, CommandReceivesTheTextOnItsInput) {
    const std::string path = dir + "/spool.txt";
    // The single quotes are for the shell that runs the command. Reading the file straight after
    // the run works only if close() has waited for the command to end.
    destination("|cat > '" + path + "'");
    EXPECT_EQ(printerStatus(), PrinterStatus::Ready);
    EXPECT_TRUE(printText("line\n\r\tTAB"));
    EXPECT_EQ(contents(path), "line\n\r\tTAB");
}

TEST_F(PrinterTest, MissingCommandIsNotResponding) {
    for (const char* value : {"|tarvo-no-such-spooler", "|  tarvo-no-such-spooler -d x", "|"}) {
        SCOPED_TRACE(value);
        destination(value);
        EXPECT_EQ(printerStatus(), PrinterStatus::NotResponding);
    }
}

TEST_F(PrinterTest, FailingCommandFailsTheRunAndTheProgramSurvives) {
    struct sigaction before {};
    // A null new action only reads the current handler, so it can be compared with the one found
    // after the runs.
    sigaction(SIGPIPE, nullptr, &before);
    for (const char* command : {"|false", "|exit 3", "|head -c 1 >/dev/null"}) {
        SCOPED_TRACE(command);
        destination(command);
        // One MiB is more than a pipe normally holds, so writing goes on after the command has
        // gone and meets a broken pipe. This matters for head, which exits with 0 after one byte:
        // its exit status alone would look like success.
        EXPECT_FALSE(printText(std::string(1 << 20, 'x')));
    }
    struct sigaction after {};
    sigaction(SIGPIPE, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
}

// In a process of its own (the stop signal stays recorded for good): prints text to a command
// that never reads, is sent SIGTERM once printing began, and exits 0 when the print was
// abandoned as failed. A hang ends the test binary.
int stoppedPrintExit(const std::string& text) {
    int started[2];
    if (pipe(started) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        setpgid(0, 0);  // the command goes with it at the end
        catchStopSignals();
        PrinterJob job;
        if (!job.open()) _exit(2);
        // Tells the parent that the handlers are installed and the job is open; a SIGTERM before
        // that could simply kill the child.
        if (write(started[1], "x", 1) != 1) _exit(3);
        fwrite(text.data(), 1, text.size(), job.stream());
        const bool printed = job.close();
        _exit(!printed && caughtStopSignal() == SIGTERM ? 0 : 1);
    }
    alarm(20);
    char byte;
    const bool began = read(started[0], &byte, 1) == 1;
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    alarm(0);
    // The negative id addresses the child's process group, which still holds the sleeping command
    // after the child itself has been reaped.
    kill(-child, SIGKILL);
    close(started[0]);
    close(started[1]);
    return began && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(PrinterTest, StopSignalAbandonsAPrintToACommandThatNeverReads) {
    destination("|sleep 60");
    // Text that fits the pipe waits for the command's end; more than it holds waits for room.
    for (const std::size_t size : {std::size_t{100}, std::size_t{1} << 20}) {
        EXPECT_EQ(stoppedPrintExit(std::string(size, 'x')), 0) << size;
    }
}

TEST_F(PrinterTest, CommandNameIsTheFirstWord) {
    const struct {
        const char* command;
        const char* name;
    } cases[] = {
        {"|lp", "lp"},           {"|lp -d office", "lp"},         {"| cat>out.txt", "cat"},
        {"|lpr;rm x", "lpr"},    {"|/usr/bin/lp", "/usr/bin/lp"}, {"|", ""},
        {"|\tcat|tee x", "cat"},
    };
    for (const auto& c : cases) EXPECT_EQ(printerCommandName(c.command), c.name) << c.command;
}

// Not being selected outranks the error bit, which outranks missing paper. LP_PERRORP is set when
// there is no error, so LP_PSELECD alone means IoError, and adding LP_POUTPA does not change that.
TEST(PrinterStatusBits, JudgedInTheOrderOfTheMessages) {
    const int online = LP_PSELECD | LP_PERRORP;
    const struct {
        int bits;
        PrinterStatus status;
    } cases[] = {
        {online, PrinterStatus::Ready},
        {online | LP_PBUSY | LP_PACK, PrinterStatus::Ready},
        {0, PrinterStatus::NotResponding},
        {LP_PERRORP | LP_POUTPA, PrinterStatus::NotResponding},
        {LP_PSELECD, PrinterStatus::IoError},
        {LP_PSELECD | LP_POUTPA, PrinterStatus::IoError},
        {online | LP_POUTPA, PrinterStatus::OutOfPaper},
    };
    for (const auto& c : cases) EXPECT_EQ(statusFromLpBits(c.bits), c.status) << std::hex << c.bits;
}

}  // namespace
