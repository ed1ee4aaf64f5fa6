// The simulator program on its pseudo-terminal, driven through the program's own link code.
#include "data/data.h"
#include "link/pcserial.h"
#include "link/serprtcl.h"
#include "link/tarvotest.h"
#include "link/test_link.h"
#include "unitprocess.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// POSIX leaves the declaration of environ to the program. It is handed on where a test spawns the
// unit directly.
extern char** environ;

namespace {

constexpr int kPatienceMs = 10000;  // a bound on waits, never a measured time

// Runs the simulator program in a process of its own. The unit makes a symbolic link to its
// terminal at the path in link, and TARVO_COM1 points the program's first port there, so
// SE_Init(testLink, 1) reaches the simulator. start has to come before SE_Init, since the link
// goes away again when the unit ends.
class UnitTool : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X characters, so the pattern has to be a writable
        // array and not a string literal.
        char pattern[] = "/tmp/tarvo-unit-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        link = dir + "/com1";
        setenv("TARVO_COM1", link.c_str(), 1);
    }
    void TearDown() override {
        // The port is closed while the unit still runs, and the folder goes last because the link,
        // the saved chips and the traces are in it. Some tests close the port and stop the unit
        // themselves, so these calls can be a second round.
        SE_Close(testLink);
        unit.stop();
        unsetenv("TARVO_COM1");
        std::system(("rm -rf '" + dir + "'").c_str());
    }

    void start(const std::vector<std::string>& options) {
        // A failed start ends only this helper, not the test that called it.
        ASSERT_TRUE(unit.start(TARVO_UNIT, link, options, dir + "/stdout")) << "no link";
    }

    template <class Ready>
    static bool waitFor(Ready ready) {
        // poll without descriptors serves as a 5 ms sleep, repeated up to 2000 times. The time
        // ready itself takes is not counted, so the bound is a rough one.
        for (int waited = 0; waited < kPatienceMs; waited += 5) {
            if (ready()) return true;
            poll(nullptr, 0, 5);
        }
        return false;
    }

    // One exchange run the way the Communications dialog runs it; false when nothing ended it.
    static bool exchange(unsigned char option) {
        beginExchange(testLink, option);
        pollfd wake{serialEventFd(testLink), POLLIN, 0};
        // Replies are looked at before each wait, so one already queued causes no delay. poll
        // returns early when bytes come in, which makes this a limit of 10000 rounds rather than
        // of 10 seconds.
        for (int waited = 0; waited < kPatienceMs; ++waited) {
            if (checkWaitingMessages(testLink, linkClock())) return true;
            poll(&wake, 1, 1);
        }
        return false;
    }

    std::string writeImage(const char* name, const uint8_t* bytes) {
        const std::string path = dir + "/" + name;
        // The stream is a temporary and closes at the end of the statement, so the file is written
        // out before its path is given to the unit.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes), kImageSize);
        return path;
    }

    // A file that does not exist yet reads as empty, which lets the tests poll for output and
    // saved chips with it.
    static std::vector<uint8_t> readFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    // Byte 0 equals salt, and images with different salts differ at every address. The i >> 8 term
    // keeps the 256-byte pages apart.
    static void fillPattern(uint8_t* image, unsigned salt) {
        for (unsigned i = 0; i < kImageSize; ++i) image[i] = static_cast<uint8_t>(i * 17 + salt + (i >> 8));
    }

    std::string dir;
    std::string link;
    UnitProcess unit;
};

TEST_F(UnitTool, PrintsThePathItLinks) {
    start({"--no-pacing"});
    char target[256] = {};
    // readlink adds no terminating zero. The buffer starts zeroed and one byte is held back, so
    // target is a proper string.
    ASSERT_GT(readlink(link.c_str(), target, sizeof target - 1), 0);
    // The link can be there before the printed path has reached the file, so an empty file is
    // waited out.
    ASSERT_TRUE(waitFor([&] { return !readFile(dir + "/stdout").empty(); }));
    const std::vector<uint8_t> out = readFile(dir + "/stdout");
    EXPECT_EQ(std::string(out.begin(), out.end()), std::string(target) + "\n");
}

TEST_F(UnitTool, ReadGivesTheLoadedChip) {
    uint8_t chip[kImageSize];
    fillPattern(chip, 5);
    start({"--no-pacing", "--load", writeImage("chip.dat", chip)});
    // With the image set to 0xFF first, the pattern compared at the end can only have come over
    // the line.
    std::memset(FileBuffer, 0xFF, kImageSize);
    SE_Init(testLink, 1);
    ASSERT_TRUE(exchange(5));
    EXPECT_EQ(testLink.replyEnd, ReplyEnd::TypeSet);
    ASSERT_TRUE(exchange(2));
    EXPECT_EQ(testLink.replyEnd, ReplyEnd::ReadComplete);
    EXPECT_EQ(testLink.linkProgress, unsigned(kImageSize));
    EXPECT_EQ(0, std::memcmp(FileBuffer, chip, kImageSize));
}

TEST_F(UnitTool, PacedAnswersArriveWhole) {
    // Leaves out --no-pacing, so the answers come at the unit's own pace. The parts of the version
    // are separate decimal numbers: 4.21 is major 4 and minor 21.
    start({"--unit-version", "4.21"});
    SE_Init(testLink, 1);
    ASSERT_TRUE(exchange(4));
    EXPECT_EQ(testLink.stringbuffer, "Tarvo V4.21");
    ASSERT_TRUE(exchange(1));
    EXPECT_EQ(testLink.stringbuffer, "Blank Check PASS");
}

TEST_F(UnitTool, ProgrammedChipIsSavedAfterTheRun) {
    const std::string saved = dir + "/saved.dat";
    start({"--no-pacing", "--save", saved});
    fillPattern(FileBuffer, 9);
    SE_Init(testLink, 1);
    ASSERT_TRUE(exchange(5));
    ASSERT_TRUE(exchange(3));
    EXPECT_EQ(testLink.stringbuffer, "Programming Complete!");
    const std::vector<uint8_t> image(FileBuffer, FileBuffer + kImageSize);
    // The unit saves in its own time after the last reply, so the file is polled. A half-written
    // one does not equal the image and is simply read again.
    EXPECT_TRUE(waitFor([&] { return readFile(saved) == image; }));
    ASSERT_TRUE(exchange(1));
    // Salt 9 puts 9 into byte 0, so the very first address is already not blank.
    EXPECT_EQ(testLink.stringbuffer, "Blank Check FAIL Addr 0000 hex ");
}

TEST_F(UnitTool, FaultsReachTheProgram) {
    // The addresses show where a fault strikes: 0x2a is 42, the start of the fourth block of 14
    // bytes, and 0x82a is that address plus the chip size of 0x800. 135 is the unknown code 0x87
    // in decimal.
    const struct {
        const char* fault;
        unsigned char option;
        ReplyEnd end;
        const char* text;
    } cases[] = {
        {"refuse-type", 5, ReplyEnd::TypeRefused, "Unable to Set EPROM Type"},
        {"error-reply", 2, ReplyEnd::UnitError, "Error at 0x2a"},
        {"unknown-reply", 4, ReplyEnd::Invalid, "\n\nReceived Invalid Message Cmd = 135"},
        {"bad-address", 3, ReplyEnd::BadBlock, "Error at 0x82a"},
        {"noise", 4, ReplyEnd::Version, "Tarvo V1.2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        start({"--no-pacing", "--fault", c.fault});
        SE_Init(testLink, 1);
        ASSERT_TRUE(exchange(c.option));
        EXPECT_EQ(testLink.replyEnd, c.end);
        EXPECT_EQ(testLink.stringbuffer, c.text);
        // The next case starts another unit on the same link path, so the port is closed and this
        // unit is stopped first.
        SE_Close(testLink);
        EXPECT_EQ(unit.stop(), 0);
    }
}

TEST_F(UnitTool, TracesEveryFrameOnItsLine) {
    const std::string trace = dir + "/unit.trace";
    start({"--no-pacing", "--trace", trace});
    SE_Init(testLink, 1);
    ASSERT_TRUE(exchange(5));
    ASSERT_TRUE(exchange(4));
    SE_Close(testLink);
    EXPECT_EQ(unit.stop(), 0);
    std::ifstream in(trace);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // One header and two pairs of request and reply. The directions are the unit's, so R marks
    // what the program sent, and the type appears as 0x01 because the unit has no radio name for
    // it.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].rfind("# Tarvo link trace ", 0), 0u);
    EXPECT_NE(lines[0].find(" unit /dev/pts/"), std::string::npos) << lines[0];
    const char* endings[] = {"R 16 10 02 06 01 10 03 10  # set type 0x01",
                             "W 16 10 02 86 01 10 03 90  # reply 0x86 ok: type set",
                             "R 16 10 02 01 10 03 16  # version request", "  # reply 0x81 ok: version 1.2"};
    for (int i = 0; i < 4; ++i) {
        const std::string& line = lines[i + 1];
        const std::string ending = endings[i];
        ASSERT_GE(line.size(), ending.size());
        EXPECT_EQ(line.substr(line.size() - ending.size()), ending) << line;
    }
}

TEST_F(UnitTool, ATraceThatCannotBeWrittenStopsNothing) {
    start({"--no-pacing", "--trace", dir + "/missing/unit.trace"});
    SE_Init(testLink, 1);
    ASSERT_TRUE(exchange(4));
    EXPECT_EQ(testLink.stringbuffer, "Tarvo V1.2");
}

TEST_F(UnitTool, EndsCleanlyOnStopSignals) {
    for (int sig : {SIGTERM, SIGINT}) {
        start({"--save", dir + "/chip.dat"});
        const int status = unit.signal(sig);
        // WIFEXITED is false for a process that a signal killed, so this shows that the unit
        // caught the signal and left by itself with status 0.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << sig;
        EXPECT_NE(access(link.c_str(), F_OK), 0) << "link left behind";
        // No programming run took place, so the file was saved on the way out. 2048 bytes of 0xFF
        // are a blank chip.
        EXPECT_EQ(readFile(dir + "/chip.dat"), std::vector<uint8_t>(kImageSize, 0xFF));
    }
}

TEST_F(UnitTool, RefusesBadOptions) {
    // A value has to be a separate word, so --fault=silence is refused although silence is a known
    // fault. --fault and --block are refused for want of a value.
    for (const char* bad : {"--fault=silence", "--fault", "--block", "--bogus"}) {
        pid_t child;
        char* argv[] = {const_cast<char*>(TARVO_UNIT), const_cast<char*>(bad), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Keeps what the child prints on its error stream out of the test output.
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        ASSERT_EQ(posix_spawn(&child, TARVO_UNIT, &actions, nullptr, argv, environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << bad;
    }
}

}  // namespace
