// The keyboard reads a pseudo-terminal put on standard input, so the bytes arrive as a
// terminal would send them.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <final/final.h>

#include "shell/escapekey.h"

namespace {

using finalcut::FKey;
using finalcut::FKeyboard;
using finalcut::FKeyboardCommand;

constexpr uint64_t kTimeoutUs = 20'000;
// Three times the 20 ms timeout, so a sleep of this length has surely outlasted it.
constexpr auto kPastTimeout = std::chrono::milliseconds(60);

// Bytes written to the master side come out of the slave side, which stands in for standard input.
// The keyboard object is shared by the process, so its buffer, callbacks and timeout are set anew
// for each test.
class EscapeKey : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
        // Without raw mode the terminal would hold the bytes back until a newline, and poll would
        // find nothing to read.
        termios raw{};
        tcgetattr(slave, &raw);
        cfmakeraw(&raw);
        tcsetattr(slave, TCSANOW, &raw);
        savedStdin = dup(STDIN_FILENO);
        ASSERT_EQ(dup2(slave, STDIN_FILENO), STDIN_FILENO);
        previousTimeout = escapeKeyTimeout();
        setEscapeKeyTimeout(kTimeoutUs);
        keyboard.setEscPressedCommand(FKeyboardCommand{[this] { ++escapes; }});
        keyboard.setPressCommand(FKeyboardCommand{[this] { pressed.push_back(keyboard.getKey()); }});
        keyboard.setReleaseCommand(FKeyboardCommand{[] {}});
        keyboard.clearKeyBuffer();
    }

    void TearDown() override {
        // A timeout set while bytes wait is held back until they are settled, so the buffer is
        // emptied and settled before the old value is restored.
        keyboard.clearKeyBuffer();
        settleWaitingKeys();
        setEscapeKeyTimeout(previousTimeout);
        dup2(savedStdin, STDIN_FILENO);
        close(savedStdin);
        close(master);
        close(slave);
    }

    // The bytes reach the keyboard's buffer as one read of the terminal.
    void type(const std::string& bytes) {
        ASSERT_EQ(write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        pollfd in{STDIN_FILENO, POLLIN, 0};
        // The limit of 5 s turns bytes that never arrive into a test failure instead of a read
        // that blocks for ever.
        ASSERT_EQ(poll(&in, 1, 5000), 1);
        keyboard.fetchKeyCode();
    }

    std::string waiting() { return keyboard.getKeyBuffer(); }

    FKeyboard& keyboard = FKeyboard::getInstance();
    int escapes = 0;
    std::vector<FKey> pressed;

private:
    int master = -1;
    int slave = -1;
    int savedStdin = -1;
    uint64_t previousTimeout = 0;
};

TEST_F(EscapeKey, LoneEscapeSurvivesTheFrameworksBufferTimeout) {
    type("\x1b");
    // The first call finds ESC still young: it reports no key, but holds off the framework's own
    // timeout so that the byte is not thrown away.
    settleWaitingKeys();
    EXPECT_EQ(escapes, 0) << "a following byte may still make it an Alt key";
    EXPECT_EQ(waiting(), "\x1b");

    std::this_thread::sleep_for(kPastTimeout);
    // The framework's own check at the end of the timeout, the one that used to lose the key.
    keyboard.clearKeyBufferOnTimeout();
    EXPECT_EQ(waiting(), "\x1b");

    // Now the ESC is older than the timeout, so this call reports the Escape key, empties the
    // buffer and puts the framework's timeout back.
    settleWaitingKeys();
    EXPECT_EQ(escapes, 1);
    EXPECT_EQ(waiting(), "");
    EXPECT_EQ(FKeyboard::getKeypressTimeout(), kTimeoutUs);
    settleWaitingKeys();
    EXPECT_EQ(escapes, 1) << "one ESC, one Escape key";
}

TEST_F(EscapeKey, ATimeoutSetWhileBytesWaitAppliesOnceTheyAreSettled) {
    type("\x1b");
    settleWaitingKeys();
    setEscapeKeyTimeout(kTimeoutUs / 2);
    // The raised value protects the waiting ESC. The new 10 ms must show only after the next
    // settling.
    EXPECT_GT(FKeyboard::getKeypressTimeout(), kTimeoutUs) << "still held off";
    std::this_thread::sleep_for(kPastTimeout);
    settleWaitingKeys();
    EXPECT_EQ(escapes, 1);
    EXPECT_EQ(FKeyboard::getKeypressTimeout(), kTimeoutUs / 2);
}

TEST_F(EscapeKey, OtherWaitingSequencesEndAsTheFrameworkEndsThem) {
    struct Case {
        const char* bytes;
        std::vector<FKey> keys;
    };
    const Case cases[] = {
        {"\x1bO", {FKey::Meta_O}},
        {"\x1b[", {FKey::Meta_left_square_bracket}},
        {"\x1b[>84;0;0c", {}},  // a terminal's late answer to a query: no key at all
    };
    for (const Case& c : cases) {
        // Skips the ESC byte, so that the trace holds printable text only.
        SCOPED_TRACE(c.bytes + 1);
        pressed.clear();
        type(c.bytes);
        // Called twice, as for a lone ESC: once to hold the bytes while more may follow, and once
        // after the timeout to end the sequence.
        settleWaitingKeys();
        std::this_thread::sleep_for(kPastTimeout);
        settleWaitingKeys();
        keyboard.processQueuedInput();
        EXPECT_EQ(pressed, c.keys);
        EXPECT_EQ(escapes, 0);
        EXPECT_EQ(waiting(), "");
    }
}

TEST_F(EscapeKey, CompleteKeysAreNotHeldBack) {
    // ESC and x arrive together and already make a whole key, so no sleep is needed and the
    // framework's timeout must not stay raised.
    type("\x1bx");
    settleWaitingKeys();
    keyboard.processQueuedInput();
    EXPECT_EQ(pressed, std::vector<FKey>{FKey::Meta_x});
    EXPECT_EQ(FKeyboard::getKeypressTimeout(), kTimeoutUs);
}

}  // namespace
