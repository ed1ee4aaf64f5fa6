/*
 * Runs the serial driver against a pseudo-terminal and checks it from both sides: the driver is
 * reached through testLink, the line through the slave and master descriptors. Some tests read the
 * line's settings back with tcgetattr, others push bytes in and take them out with getccb, or send
 * with serialOut and read the far end. The port paths come from environment variables, so a test
 * that points TARVO_COM2 elsewhere clears it again. The last part is about sharing: the open port
 * is locked and exclusive, and a port held elsewhere, even by a forked child, must be left
 * untouched.
 */
#include "link/pcserial.h"
#include "link/pty_link.h"
#include "link/ring.h"
#include "link/test_bytes.h"

#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <algorithm>
#include <cstring>
#include <functional>

namespace {

// Adds nothing to the fixture, but TEST_F takes the suite's name from the class, so these tests
// get a name of their own.
class SerialPort : public PtyLink {};

TEST_F(SerialPort, DevicePathsComeFromTheEnvironment) {
    const char* saved1 = getenv("TARVO_COM1");
    // Copied before the variable is unset, since the pointer from getenv may not outlive a change
    // to the environment.
    const std::string keep1 = saved1 ? saved1 : "";
    unsetenv("TARVO_COM1");
    unsetenv("TARVO_COM2");
    EXPECT_EQ(serialDevicePath(1), "/dev/ttyS0");
    EXPECT_EQ(serialDevicePath(2), "/dev/ttyS1");
    setenv("TARVO_COM2", "/dev/ttyUSB0", 1);
    EXPECT_EQ(serialDevicePath(2), "/dev/ttyUSB0");
    // Only ports 1 and 2 exist; a number on either side gives an empty path, not a default device.
    EXPECT_EQ(serialDevicePath(0), "");
    EXPECT_EQ(serialDevicePath(3), "");
    unsetenv("TARVO_COM2");
    setenv("TARVO_COM1", keep1.c_str(), 1);
}

// Parity takes up to two flags: PARENB turns it on and PARODD makes it odd, so even parity is
// PARENB alone. With 7 data bits, even parity and 2 stop bits the result is CS7 | CSTOPB | PARENB.
TEST(SerialLineFormat, FlagsOfEachFormat) {
    const struct {
        int parity, dataBits, stopBits;
        tcflag_t flags;
    } cases[] = {
        {kParityNone, 8, 1, CS8},
        {kParityEven, 7, 2, CS7 | CSTOPB | PARENB},
        {kParityOdd, 5, 1, CS5 | PARENB | PARODD},
        {kParityNone, 6, 2, CS6 | CSTOPB},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lineFormatFlags(c.parity, c.dataBits, c.stopBits), c.flags) << c.dataBits;
}

// A pseudo-terminal keeps only 8 data bits without parity, so the device check uses those.
TEST_F(SerialPort, LineIsProgrammedRawAtTheSpeed) {
    termios before{};
    ASSERT_EQ(tcgetattr(slave, &before), 0);
    before.c_cflag |= HUPCL;  // as a serial port's driver starts out
    ASSERT_EQ(tcsetattr(slave, TCSANOW, &before), 0);
    // Two stop bits come first, so the second round shows that CSTOPB is cleared again and not
    // merely left unset.
    for (int stopBits : {2, 1}) {
        SCOPED_TRACE(stopBits);
        ASSERT_EQ(setSerial(testLink, 1, 9600, kParityNone, 8, stopBits), 0);
        termios tio{};
        ASSERT_EQ(tcgetattr(slave, &tio), 0);
        EXPECT_EQ(tio.c_cflag & (CSIZE | PARENB | CSTOPB), lineFormatFlags(kParityNone, 8, stopBits));
        EXPECT_EQ(cfgetospeed(&tio), static_cast<speed_t>(B9600));
        EXPECT_EQ(cfgetispeed(&tio), static_cast<speed_t>(B9600));
        // Any of these would change or hold back binary data: ICANON keeps bytes until a line
        // ends, and ISIG turns 0x03 into a signal.
        EXPECT_EQ(tio.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
        // IXON would swallow 0x11 and 0x13, ICRNL would turn 0x0D into 0x0A, and ISTRIP would cut
        // the eighth bit.
        EXPECT_EQ(tio.c_iflag & (IXON | ICRNL | ISTRIP | INLCR), 0u);
        EXPECT_EQ(tio.c_oflag & OPOST, 0u);
        EXPECT_NE(tio.c_cflag & CLOCAL, 0u);
        EXPECT_EQ(tio.c_cflag & HUPCL, 0u) << "closing must leave DTR and RTS raised";
    }
    // The port is still open at 9600 here, so a second setup must replace the speed of the first.
    ASSERT_EQ(setSerial(testLink, 1, 19200, kParityNone, 8, 1), 0);
    termios tio{};
    ASSERT_EQ(tcgetattr(slave, &tio), 0);
    EXPECT_EQ(cfgetospeed(&tio), static_cast<speed_t>(B19200));
}

// Compares field by field, so padding and the line discipline do not count, and reads the speeds
// through their accessors.
bool sameLine(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && cfgetispeed(&a) == cfgetispeed(&b) &&
           cfgetospeed(&a) == cfgetospeed(&b) && std::equal(a.c_cc, a.c_cc + NCCS, b.c_cc);
}

// A console line or another program's port must be as it was once the operation is over.
TEST_F(SerialPort, ClosingPutsTheLineBackAsItWasFound) {
    termios found{};
    ASSERT_EQ(tcgetattr(slave, &found), 0);
    // Everything set here is at odds with raw mode, and VMIN and the speed get unusual values, so
    // a field that is not restored shows up.
    found.c_lflag |= ICANON | ECHO | ISIG;
    found.c_iflag |= ICRNL | IXON;
    found.c_oflag |= OPOST;
    found.c_cflag |= HUPCL;
    found.c_cc[VMIN] = 3;
    cfsetispeed(&found, B2400);
    cfsetospeed(&found, B2400);
    ASSERT_EQ(tcsetattr(slave, TCSANOW, &found), 0);
    // Read back because a terminal may not keep every setting it is given; the comparison must be
    // with what it really took.
    ASSERT_EQ(tcgetattr(slave, &found), 0);
    const struct {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing. The two cases
        // that call setSerial again matter most: the settings to restore are those from before the
        // first opening, not the raw ones the second call finds.
        void (*use)();
    } cases[] = {
        {"one operation", [] { ASSERT_EQ(serialOut(testLink, 0x41), 0); }},
        {"set up twice", [] { ASSERT_EQ(setSerial(testLink, 1, 19200, kParityNone, 8, 2), 0); }},
        {"set up again, then refused", [] { ASSERT_EQ(setSerial(testLink, 1, 0, kParityNone, 8, 1), -1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        openLink();
        termios during{};
        ASSERT_EQ(tcgetattr(slave, &during), 0);
        // Without this check the test would pass even if opening the link changed nothing.
        ASSERT_FALSE(sameLine(during, found)) << "the link runs raw at 9600";
        c.use();
        closeSerial(testLink);
        termios after{};
        ASSERT_EQ(tcgetattr(slave, &after), 0);
        EXPECT_TRUE(sameLine(after, found));
    }
}

TEST_F(SerialPort, RefusedSetupLeavesTheDriverUnconfigured) {
    // Each row departs from 1, 9600, 0, 8, 1 in a single value, so each refusal can be traced to
    // one check.
    const struct {
        int port, baud, parity, dataBits, stopBits;
    } refused[] = {
        {0, 9600, 0, 8, 1},  {3, 9600, 0, 8, 1},    {1, 0, 0, 8, 1},
        {1, 12345, 0, 8, 1}, {1, 9600, 0x04, 8, 1}, {1, 9600, 0, 4, 1},
        {1, 9600, 0, 9, 1},  {1, 9600, 0, 8, 0},    {1, 9600, 0, 8, 3},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(testing::Message()
                     << r.port << " " << r.baud << " " << r.parity << " " << r.dataBits << " " << r.stopBits);
        openLink();
        // A byte gets through first, so the -1 after the refused setup shows that the refusal also
        // shut the port that was working.
        ASSERT_EQ(serialOut(testLink, 0x55), 0);
        EXPECT_EQ(setSerial(testLink, r.port, r.baud, r.parity, r.dataBits, r.stopBits), -1);
        EXPECT_EQ(serialOut(testLink, 0x55), -1);
        EXPECT_EQ(serialEventFd(testLink), -1);
    }
}

TEST_F(SerialPort, MissingOrNonTerminalDeviceIsNoPort) {
    // /dev/null opens without trouble but is no terminal, so a successful open is not enough to
    // accept a device.
    for (const char* path : {"/nonexistent/ttyS9", "/dev/null"}) {
        SCOPED_TRACE(path);
        setenv("TARVO_COM2", path, 1);
        EXPECT_EQ(setSerial(testLink, 2, 9600, kParityNone, 8, 1), -1);
        initSerial(testLink);
        EXPECT_EQ(serialOut(testLink, 0x01), -1);
        EXPECT_EQ(getccb(testLink), -1);
    }
    unsetenv("TARVO_COM2");
}

TEST_F(SerialPort, ReceivedBytesArriveInOrderIncludingFF) {
    openLink();
    EXPECT_EQ(getccb(testLink), -1);
    send({0xFF});
    ASSERT_TRUE(waitForReceived(1));
    // 0xFF must come back as 255, distinct from the -1 that means nothing is waiting.
    EXPECT_EQ(getccb(testLink), 0xFF);
    EXPECT_EQ(getccb(testLink), -1);
    const Bytes all = {0x00, 0x11, 0x13, 0x0D, 0x0A, 0x03, 0x1C, 0x7F, 0x10, 0x16};
    send(all);
    // The count runs from the opening and includes the 0xFF already taken, hence the extra 1.
    ASSERT_TRUE(waitForReceived(1 + all.size()));
    for (uint8_t b : all) EXPECT_EQ(getccb(testLink), b);
    EXPECT_EQ(getccb(testLink), -1);
}

TEST_F(SerialPort, SentBytesReachTheLine) {
    openLink();
    const Bytes out = {0x16, 0x10, 0x02, 0x0A, 0x0D, 0xFF, 0x00};
    for (uint8_t b : out) ASSERT_EQ(serialOut(testLink, 0x300 | b), 0);  // only the low 8 bits go out
    EXPECT_EQ(receive(out.size()), out);
    EXPECT_EQ(serialCounts(testLink).sent, out.size());
}

TEST_F(SerialPort, FullRingKeepsWhatItHoldsAndCountsTheRest) {
    openLink();
    Bytes flood(20000);
    // i * 13 alone repeats every 256 bytes; adding i / 256 makes index 256 give 1 where index 0
    // gives 0, so a block lost or moved by 256 is noticed.
    for (size_t i = 0; i < flood.size(); ++i) flood[i] = static_cast<uint8_t>(i * 13 + i / 256);
    send(flood);
    // The wait covers dropped bytes too, as the ring takes no more than kCapacity of the 20000.
    ASSERT_TRUE(waitForReceived(flood.size()));
    const SerialCounts counts = serialCounts(testLink);
    EXPECT_EQ(counts.received, ByteRing::kCapacity);
    EXPECT_EQ(counts.dropped, flood.size() - ByteRing::kCapacity);
    // The oldest bytes survive: what arrives at a full ring is dropped and overwrites nothing.
    for (unsigned i = 0; i < ByteRing::kCapacity; ++i) ASSERT_EQ(getccb(testLink), flood[i]) << i;
    EXPECT_EQ(getccb(testLink), -1);
}

TEST_F(SerialPort, EventDescriptorWakesForWaitingBytes) {
    openLink();
    const int fd = serialEventFd(testLink);
    ASSERT_GE(fd, 0);
    send({0x42});
    pollfd ready{fd, POLLIN, 0};
    ASSERT_EQ(poll(&ready, 1, kPatienceMs), 1);
    EXPECT_EQ(serialWaiting(testLink), 1u);
    EXPECT_EQ(getccb(testLink), 0x42);
    EXPECT_EQ(getccb(testLink), -1);
    pollfd drained{fd, POLLIN, 0};
    // A zero timeout asks for the state right now. A descriptor still readable after the last byte
    // was taken would keep a poll loop spinning.
    EXPECT_EQ(poll(&drained, 1, 0), 0);
}

TEST_F(SerialPort, ProgramMayEndWithThePortOpen) {
    // This style runs the test program afresh for the child instead of only forking, which is
    // sound when threads are running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            openLink();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(SerialPort, NothingSurvivesFromOneOpeningToTheNext) {
    openLink();
    send({0x01, 0x02});
    ASSERT_TRUE(waitForReceived(2));
    closeSerial(testLink);
    EXPECT_EQ(serialOut(testLink, 0x00), -1);
    send({0x03, 0x04});  // arrives while the port is closed
    // Waits until the bytes are queued in the terminal; otherwise they could arrive after the next
    // opening and count as its own.
    pollfd arrived{slave, POLLIN, 0};
    ASSERT_EQ(poll(&arrived, 1, kPatienceMs), 1);
    openLink();
    send({0x05});
    ASSERT_TRUE(waitForReceived(1));
    EXPECT_EQ(getccb(testLink), 0x05);
    EXPECT_EQ(getccb(testLink), -1);
}

bool exclusiveMode(int fd) {
    int on = 0;
    return ioctl(fd, TIOCGEXCL, &on) == 0 && on != 0;
}

// Another opener can take the lock only when nobody holds it.
bool lockIsFree(const std::string& path) {
    const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return false;  // refused at open: the exclusive mode holds it
    // flock belongs to the open file description, so this fresh open competes with the driver's
    // even inside one process. Closing the descriptor gives up a lock won here.
    const bool free = flock(fd, LOCK_EX | LOCK_NB) == 0;
    close(fd);
    return free;
}

TEST_F(SerialPort, TheOpenPortIsHeldAloneUntilItCloses) {
    openLink();
    // Holds for any user: an ordinary one is refused at open by the exclusive mode, while the
    // superuser gets past that and fails at the lock.
    EXPECT_FALSE(lockIsFree(slavePath));
    EXPECT_TRUE(exclusiveMode(slave));
    closeSerial(testLink);
    EXPECT_TRUE(lockIsFree(slavePath));
    EXPECT_FALSE(exclusiveMode(slave)) << "a later opener, not the superuser, must get in";
    openLink();
    EXPECT_FALSE(lockIsFree(slavePath)) << "and the program itself opens it again";
}

// Holds the port the way another program does, until release is called.
struct Holder {
    std::function<void()> release;
};

Holder lockOnAnotherDescriptor(const std::string& path) {
    const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    EXPECT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
    // Closing the only descriptor of this open file drops the lock with it.
    return {[fd] { close(fd); }};
}

// A child process with the driver's own port open: exclusive mode and lock together.
Holder driverInAChild() {
    int opened[2], done[2];
    EXPECT_EQ(pipe(opened), 0);
    EXPECT_EQ(pipe(done), 0);
    const pid_t child = fork();
    if (child == 0) {
        close(opened[0]);
        close(done[1]);  // the parent's closing it is the signal to let go
        const char ok = setSerial(testLink, 1, 9600, kParityNone, 8, 1) == 0 ? 'y' : 'n';
        initSerial(testLink);
        ssize_t io = write(opened[1], &ok, 1);
        char wait;
        // Nothing is written to this pipe; read returns once every write end is closed, so a copy
        // left open in the child would block it forever.
        io = read(done[0], &wait, 1);
        (void)io;
        closeSerial(testLink);
        // _exit skips the exit handlers and static destructors inherited from the test program.
        _exit(0);
    }
    char ok = 0;
    // Blocks until the child has tried its setup, so the holder is not returned before the port is
    // taken.
    EXPECT_EQ(read(opened[0], &ok, 1), 1);
    EXPECT_EQ(ok, 'y') << "the child has the port";
    close(opened[0]);
    close(opened[1]);
    close(done[0]);
    return {[child, end = done[1]] {
        // Close first, then wait: the other way round both processes would wait for each other.
        // Once waitpid returns, the child's closeSerial is done and the port can be opened.
        close(end);
        int status = 0;
        waitpid(child, &status, 0);
    }};
}

TEST_F(SerialPort, APortAnotherProgramHoldsIsLeftAsItIs) {
    const struct {
        const char* what;
        std::function<Holder(const std::string&)> hold;
    } holders[] = {
        {"a lock on another descriptor", lockOnAnotherDescriptor},
        {"the driver in another process", [](const std::string&) { return driverInAChild(); }},
    };
    for (const auto& h : holders) {
        SCOPED_TRACE(h.what);
        Holder holder = h.hold(slavePath);
        // Taken after the holder has started, because the child's driver reprograms the line
        // itself.
        termios held{};
        ASSERT_EQ(tcgetattr(slave, &held), 0);
        // Speed and format differ from the child's 9600 and 8 data bits, so settings applied by
        // mistake would show in the comparison.
        EXPECT_EQ(setSerial(testLink, 1, 19200, kParityNone, 7, 2), kPortInUse);
        initSerial(testLink);
        EXPECT_EQ(serialOut(testLink, 0x55), -1) << "nothing is sent";
        termios after{};
        ASSERT_EQ(tcgetattr(slave, &after), 0);
        EXPECT_EQ(std::memcmp(&after, &held, sizeof after), 0) << "its settings are not touched";
        holder.release();
        EXPECT_EQ(setSerial(testLink, 1, 9600, kParityNone, 8, 1), 0)
            << "free again once the other closed it";
        closeSerial(testLink);
    }
    // Nothing has read the master end, so one look after the loop covers both holders.
    pollfd line{master, POLLIN, 0};
    EXPECT_EQ(poll(&line, 1, 0), 0) << "no byte reached the line";
}

}  // namespace
