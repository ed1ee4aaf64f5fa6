/*
 * Runs the program's reply handling over a line and checks the requests it sends, how the exchange
 * ended, the result text, the progress and the coverage record. Exchange plays the unit by hand: a
 * test begins an exchange, queues framed replies and then calls checkWaitingMessages, which works
 * through what has arrived. ReadBack instead replays the whole answer of the simulated unit,
 * intact or with one byte damaged, and leaves the verdict to readCompleted. The tests share
 * testLink and the global FileBuffer, so SetUp of Exchange puts known values in both.
 */
#include "link/tarvotest.h"

#include "data/data.h"
#include "link/epromflow.h"
#include "link/pty_link.h"
#include "link/serprtcl.h"
#include "link/test_bytes.h"
#include "unitsim.h"

#include <cstring>

namespace {

// The same handling over the line, through the program's link.
class Exchange : public PtyLink {
protected:
    // The text starts out stale, so a test that later finds it empty knows beginExchange cleared
    // it. The image starts as 0xFF, so a byte that no reply wrote can be told from one that was
    // written.
    void SetUp() override {
        PtyLink::SetUp();
        SE_Init(testLink, 1);
        testLink.stringbuffer = "left over";
        testLink.blankFailed = 0;
        testLink.Start = 0;
        std::memset(FileBuffer, 0xFF, kImageSize);
    }
    void TearDown() override {
        SE_Close(testLink);
        PtyLink::TearDown();
    }
    // Puts all frames on the line in one write and returns once the program's side has received
    // them, so a following checkWaitingMessages finds them together. A failed wait ends only this
    // helper, because ASSERT_TRUE returns from the function it stands in; the test itself goes on.
    void reply(std::initializer_list<Bytes> payloads) {
        Bytes line;
        for (const Bytes& p : payloads) {
            const Bytes f = frameOf(p);
            line.insert(line.end(), f.begin(), f.end());
        }
        send(line);
        sentToProgram += line.size();
        ASSERT_TRUE(waitForReceived(sentToProgram));
    }
    // Running total for the test, not the size of the last write, since waitForReceived is given
    // the total. A test that calls send directly has to add its bytes here, or the next wait would
    // stop too early.
    unsigned long sentToProgram = 0;
};

// A read on a fresh link: the unit's bytes arrive, the reply handling takes them all into
// image, and the outcome is what the read flow judges.
class ReadBack : public PtyLink {
protected:
    void TearDown() override {
        SE_Close(testLink);
        PtyLink::TearDown();
    }
    // Opens the link anew for each read, because takeUntilEnded compares the link's byte counts
    // with the length of this one line. The request is 11 bytes long: three to start the frame,
    // five of payload, two to end it and a checksum. It is taken off the line before the answer
    // goes out.
    ExchangeResult read(const Bytes& line, uint8_t* image) {
        SE_Init(testLink, 1);
        beginExchange(testLink, 2, image);
        receive(11);  // the read request
        send(line);
        ExchangeResult result;
        result.timedOut = !takeUntilEnded(line.size());
        result.text = testLink.stringbuffer;
        result.end = testLink.replyEnd;
        result.coverage = testLink.readCoverage;
        return result;
    }
    // True when a reply ended the exchange; false once all sent bytes were taken without one,
    // where the dialog would time out.
    static bool takeUntilEnded(size_t sent) {
        for (;;) {
            if (checkWaitingMessages(testLink, 1)) return true;
            const SerialCounts c = serialCounts(testLink);
            // Giving up needs both halves: the bytes are accounted for, and none are left in the
            // queue. With the first alone, bytes that came in after the check above would stay
            // unread; with the second alone, a pause in the middle of the line would look like its
            // end. Dropped bytes are part of the sum, or a lost one would keep the loop waiting.
            if (c.received + c.dropped >= sent && serialWaiting(testLink) == 0) return false;
            pollfd wake{serialEventFd(testLink), POLLIN, 0};
            if (poll(&wake, 1, kPatienceMs) <= 0) {
                ADD_FAILURE() << "the line went quiet";
                return false;
            }
        }
    }
};

// Gives the simulator one request for 0x0800 = 2048 bytes from address 0 and collects what it
// sends back, closing block included. The output of each fed byte is appended, so it does not
// matter which byte of the request sets off the answer. chip must hold kImageSize bytes.
Bytes unitRead(const UnitConfig& config, const uint8_t* chip) {
    ProgrammerUnit unit(config);
    std::copy(chip, chip + kImageSize, unit.chip().begin());
    Bytes line;
    for (uint8_t b : frameOf({0x04, 0x00, 0x00, 0x08, 0x00})) {
        const Bytes out = unit.receive(b);
        line.insert(line.end(), out.begin(), out.end());
    }
    return line;
}

// Adding i >> 8 shifts each 256-byte page by one against the page before it: chip[0] is 0x00,
// while chip[256] is 1792 + 1, or 0x01. Without that a block stored a page too far would compare
// equal.
void chipPattern(uint8_t* chip) {
    for (unsigned i = 0; i < kImageSize; ++i)
        chip[i] = static_cast<uint8_t>(i * 7 + (i >> 8));  // every byte value, kDle and kSyn among them
}

TEST_F(ReadBack, AWholeReadFillsOnlyItsOwnBuffer) {
    uint8_t chip[kImageSize];
    chipPattern(chip);
    // The global image gets a marker that neither end of the chip pattern has: chip[0] and
    // chip[2047] are both 0x00. A read that went into FileBuffer would change the two bytes tested
    // below.
    std::memset(FileBuffer, 0x5A, kImageSize);
    uint8_t image[kImageSize];
    std::memset(image, 0xFF, kImageSize);
    const ExchangeResult result = read(unitRead(UnitConfig{}, chip), image);
    EXPECT_TRUE(readCompleted(result));
    EXPECT_EQ(result.coverage.bytes(), unsigned(kImageSize));
    EXPECT_EQ(testLink.linkProgress, unsigned(kImageSize));
    EXPECT_EQ(0, std::memcmp(image, chip, kImageSize));
    EXPECT_EQ(FileBuffer[0], 0x5A);
    EXPECT_EQ(FileBuffer[kImageSize - 1], 0x5A);
}

// One bit flipped anywhere in what the unit sends for a read, frames and closing block
// included, never gives a read that counts as good.
TEST_F(ReadBack, OneCorruptedByteAnywhereFailsTheRead) {
    uint8_t chip[kImageSize];
    chipPattern(chip);
    // The undamaged answer sets the range of positions to corrupt, stuffing bytes included, so the
    // loop follows the pattern when that changes.
    const size_t length = unitRead(UnitConfig{}, chip).size();
    UnitConfig config;
    config.fault = Fault::CorruptRead;
    unsigned lostFrames = 0;
    for (config.corruptAt = 0; config.corruptAt < length; ++config.corruptAt) {
        uint8_t image[kImageSize];
        std::memset(image, 0xFF, kImageSize);
        const ExchangeResult result = read(unitRead(config, chip), image);
        ASSERT_FALSE(readCompleted(result)) << "corrupted at " << config.corruptAt;
        // Counts the reads in which the receiver reported a lost frame. This is a weaker demand
        // than the one above: the verdict has to fail at every position, while a lost frame has to
        // be noticed in more than half of them.
        lostFrames += result.coverage.droppedFrames > 0;
    }
    EXPECT_GT(lostFrames, length / 2) << "most corruptions break a frame the receiver noticed";
}

TEST_F(Exchange, OptionsSendTheirRequests) {
    // The option numbers are not the command bytes: options 1 to 5 send 0x02, 0x04, 0x03, 0x01 and
    // 0x06. The last byte is the exclusive or of the bytes before it; for option 1, 0x16 ^ 0x10 ^
    // 0x02 ^ 0x02 ^ 0x10 ^ 0x03 = 0x15. It goes out undoubled even when it equals 0x10, as for
    // option 5.
    const struct {
        unsigned char option;
        Bytes line;
    } cases[] = {
        {1, {0x16, 0x10, 0x02, 0x02, 0x10, 0x03, 0x15}},
        {2, {0x16, 0x10, 0x02, 0x04, 0x00, 0x00, 0x08, 0x00, 0x10, 0x03, 0x1B}},
        {3, {0x16, 0x10, 0x02, 0x03, 0x00, 0x00, 0x08, 0x00, 0x10, 0x03, 0x1C}},
        {4, {0x16, 0x10, 0x02, 0x01, 0x10, 0x03, 0x16}},
        {5, {0x16, 0x10, 0x02, 0x06, 0x01, 0x10, 0x03, 0x10}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(callOption(testLink, c.option), 1);
        EXPECT_EQ(receive(c.line.size()), c.line) << int(c.option);
    }
}

// 0 and 6 lie just outside the valid options 1 to 5, and 255 is the largest value an unsigned char
// holds.
TEST_F(Exchange, OtherOptionsSendNothing) {
    EXPECT_EQ(callOption(testLink, 0), 0);
    EXPECT_EQ(callOption(testLink, 6), 0);
    EXPECT_EQ(callOption(testLink, 255), 0);
    callOption(testLink, 4);  // the first bytes on the line must be this request
    EXPECT_EQ(receive(7), (Bytes{0x16, 0x10, 0x02, 0x01, 0x10, 0x03, 0x16}));
}

TEST_F(Exchange, BeginExchangeClearsTheLastResult) {
    testLink.replyEnd = ReplyEnd::UnitError;
    testLink.linkProgress = 99;
    beginExchange(testLink, 5);
    EXPECT_EQ(testLink.stringbuffer, "");
    EXPECT_EQ(testLink.replyEnd, ReplyEnd::None);
    EXPECT_EQ(testLink.linkProgress, 0u);
    EXPECT_EQ(receive(8), (Bytes{0x16, 0x10, 0x02, 0x06, 0x01, 0x10, 0x03, 0x10}));
}

TEST_F(Exchange, CoverageCountsGoodBlocksAndLostFrames) {
    beginExchange(testLink, 2);
    Bytes bad = frameOf(withData({0x84, 0x00, 0x0E, 0x00, 0x0E}, 14, 0x40));
    // Index 8 is the first data byte, after three start bytes and the five-byte block header. It
    // turns from 0x40 into 0x41, so the frame keeps its shape and only the checksum no longer
    // fits.
    bad[8] ^= 0x01;
    reply({withData({0x84, 0x00, 0x00, 0x00, 0x0E}, 14, 0x00),
           withData({0x84, 0x00, 0x00, 0x00, 0x0E}, 14, 0x00)});
    send(bad);
    sentToProgram += bad.size();
    reply({{0x84, 0x00, 0x1C, 0x00, 0x00}});
    EXPECT_TRUE(checkWaitingMessages(testLink, 3));
    // ReadComplete means that the closing block came, not that the image is full. Addresses 14 to
    // 27 were in the damaged frame, so the exchange ends normally while whole() stays false.
    EXPECT_EQ(testLink.replyEnd, ReplyEnd::ReadComplete);
    EXPECT_EQ(testLink.readCoverage.bytes(), 14u) << "a block sent twice counts once";
    EXPECT_EQ(testLink.linkProgress, 14u);
    EXPECT_EQ(testLink.readCoverage.droppedFrames, 1u);
    EXPECT_TRUE(testLink.readCoverage.arrived.test(13));
    EXPECT_FALSE(testLink.readCoverage.arrived.test(14));
    EXPECT_FALSE(testLink.readCoverage.whole());
    beginExchange(testLink, 1);
    EXPECT_EQ(testLink.readCoverage.bytes(), 0u);
    EXPECT_EQ(testLink.readCoverage.droppedFrames, 0u) << "a new exchange starts its own record";
}

// Frames the receiver lost before an exchange on the same open link (an earlier read, a Verify
// after Program) are not this exchange's: only those lost since its request count.
TEST_F(Exchange, CoverageCountsOnlyTheFramesLostSinceItsRequest) {
    Bytes bad = frameOf(withData({0x84, 0x00, 0x0E, 0x00, 0x0E}, 14, 0x40));
    bad[8] ^= 0x01;
    // The wait inside the helper matters: a bad frame still under way when the next exchange
    // begins would be counted as lost in that one.
    const auto sendBad = [&] {
        send(bad);
        sentToProgram += bad.size();
        ASSERT_TRUE(waitForReceived(sentToProgram));
    };
    beginExchange(testLink, 2);
    sendBad();
    sendBad();
    EXPECT_FALSE(checkWaitingMessages(testLink, 1));
    EXPECT_EQ(testLink.readCoverage.droppedFrames, 2u);

    beginExchange(testLink, 2);
    reply({withData({0x84, 0x00, 0x00, 0x00, 0x0E}, 14, 0x00), {0x84, 0x00, 0x0E, 0x00, 0x00}});
    EXPECT_TRUE(checkWaitingMessages(testLink, 2));
    EXPECT_EQ(testLink.replyEnd, ReplyEnd::ReadComplete);
    EXPECT_EQ(testLink.readCoverage.bytes(), 14u);
    EXPECT_EQ(testLink.readCoverage.droppedFrames, 0u);

    beginExchange(testLink, 2);
    sendBad();
    reply({withData({0x84, 0x00, 0x00, 0x00, 0x0E}, 14, 0x00), {0x84, 0x00, 0x0E, 0x00, 0x00}});
    EXPECT_TRUE(checkWaitingMessages(testLink, 3));
    // The link has now lost three frames, two of them before this request, so a count not taken
    // relative to the request would give 3.
    EXPECT_EQ(testLink.readCoverage.droppedFrames, 1u);
}

// Two blocks cover addresses 0 to 15 and neither ends the exchange, so Start takes the clock value
// passed in, 40. The block with count 0 ends it, and the version reply queued behind that block
// must not be consumed.
TEST_F(Exchange, ReadFillsTheImageAndEndsOnTheEmptyBlock) {
    beginExchange(testLink, 2);
    reply({withData({0x84, 0x00, 0x00, 0x00, 0x0E}, 14, 0x00),
           withData({0x84, 0x00, 0x0E, 0x00, 0x02}, 2, 0x0E)});
    EXPECT_FALSE(checkWaitingMessages(testLink, 40));
    EXPECT_EQ(testLink.Start, 40u);
    EXPECT_EQ(testLink.linkProgress, 16u);
    EXPECT_EQ(testLink.stringbuffer, "");
    EXPECT_EQ(testLink.replyEnd, ReplyEnd::None);
    reply({{0x84, 0x00, 0x10, 0x00, 0x00}, {0x81, 0x01, 0x02}});
    EXPECT_TRUE(checkWaitingMessages(testLink, 41));
    EXPECT_EQ(testLink.stringbuffer, "EPROM Read");
    EXPECT_EQ(testLink.replyEnd, ReplyEnd::ReadComplete);
    for (unsigned a = 0; a < kImageSize; ++a) ASSERT_EQ(FileBuffer[a], a < 16 ? a : 0xFF) << a;
    EXPECT_EQ(serialWaiting(testLink), frameOf({0x81, 0x01, 0x02}).size())
        << "bytes after the ending frame stay";
}

TEST_F(Exchange, FramesEndingTheExchangeLeaveStartAlone) {
    beginExchange(testLink, 1);
    // A value of its own, 7, shows that a reply which ends the exchange does not store the 30
    // passed in.
    testLink.Start = 7;
    reply({{0x82, 0x00, 0x00}});
    EXPECT_TRUE(checkWaitingMessages(testLink, 30));
    EXPECT_EQ(testLink.Start, 7u);
    EXPECT_EQ(testLink.blankFailed, 1);
    EXPECT_EQ(testLink.stringbuffer, "Blank Check FAIL Addr 0000 hex ");
}

TEST_F(Exchange, OnlyAFailingAddressMarksTheBlankCheckFailed) {
    // 0xFFFF is the pass mark and other values are addresses. The two failing cases each miss it
    // by one bit, one in the low byte and one in the high byte, so both bytes have to be compared.
    const struct {
        Bytes reply;
        uint8_t failed;
        const char* text;
    } cases[] = {
        {{0x82, 0xFF, 0xFF}, 0, "Blank Check PASS"},
        {{0x82, 0xFF, 0xFE}, 1, "Blank Check FAIL Addr FFFE hex "},
        {{0x82, 0x7F, 0xFF}, 1, "Blank Check FAIL Addr 7FFF hex "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Cleared by hand for each case, or the 1 of a failing case could carry over into the
        // next.
        testLink.blankFailed = 0;
        beginExchange(testLink, 1);
        reply({c.reply});
        EXPECT_TRUE(checkWaitingMessages(testLink, 2));
        EXPECT_EQ(testLink.blankFailed, c.failed);
        EXPECT_EQ(testLink.stringbuffer, c.text);
    }
}

// Success is told by replyEnd alone here; code that looked for a text to learn that the type was
// set would find none.
TEST_F(Exchange, SetTypeSuccessLeavesTheTextEmpty) {
    beginExchange(testLink, 5);
    receive(8);
    reply({{0x86, 0x01}});
    EXPECT_TRUE(checkWaitingMessages(testLink, 1));
    EXPECT_EQ(testLink.stringbuffer, "");
    EXPECT_EQ(testLink.replyEnd, ReplyEnd::TypeSet);
    EXPECT_EQ(testLink.blankFailed, 0);
}

TEST_F(Exchange, BlockRequestIsAnsweredFromTheImage) {
    for (unsigned i = 0; i < kImageSize; ++i) FileBuffer[i] = static_cast<uint8_t>(i * 3);
    beginExchange(testLink, 3);
    receive(11);
    // Asks for 5 bytes at 0x0020. The count is the last byte; the 0x01 before it is not added as
    // 256, but it comes back unchanged in the header of the data block.
    reply({{0x83, 0x00, 0x20, 0x01, 0x05}});
    EXPECT_FALSE(checkWaitingMessages(testLink, 12));
    EXPECT_EQ(testLink.Start, 12u);
    EXPECT_EQ(testLink.linkProgress, 5u);
    Bytes block = {0x05, 0x00, 0x20, 0x01, 0x05};
    for (unsigned i = 0; i < 5; ++i) block.push_back(FileBuffer[0x20 + i]);
    const Bytes line = frameOf(block);
    EXPECT_EQ(receive(line.size()), line);
    reply({{0x83, 0x00, 0x25, 0x00, 0x00}});
    EXPECT_TRUE(checkWaitingMessages(testLink, 13));
    EXPECT_EQ(testLink.stringbuffer, "Programming Complete!");
    EXPECT_EQ(testLink.replyEnd, ReplyEnd::ProgramComplete);
}

TEST_F(Exchange, BadBlockRequestSendsNothing) {
    beginExchange(testLink, 3);
    receive(11);
    // 0x7F8 + 9 = 0x801 runs one byte past the 0x800 bytes of the image, so the request is refused
    // whole instead of being answered with the 8 bytes that exist.
    reply({{0x83, 0x07, 0xF8, 0x00, 0x09}});
    EXPECT_TRUE(checkWaitingMessages(testLink, 3));
    EXPECT_EQ(testLink.stringbuffer, "Error at 0x7f8");
    EXPECT_EQ(testLink.replyEnd, ReplyEnd::BadBlock);
    callOption(testLink, 4);  // the next bytes on the line must be this request, not a data block
    EXPECT_EQ(receive(7), (Bytes{0x16, 0x10, 0x02, 0x01, 0x10, 0x03, 0x16}));
}

TEST_F(Exchange, OneByteCheckEndsOnTheLastByteOfTheFrame) {
    beginExchange(testLink, 4);
    receive(7);
    const Bytes line = frameOf({0x81, 0x02, 0x07});
    reply({{0x81, 0x02, 0x07}});
    // checkMessage takes one byte a call, so of the 9 bytes in this frame the first 8 give false.
    // The extra call at the end shows that a finished reply is not reported twice.
    for (size_t i = 0; i + 1 < line.size(); ++i) ASSERT_FALSE(checkMessage(testLink, 5)) << i;
    EXPECT_EQ(testLink.stringbuffer, "");
    EXPECT_TRUE(checkMessage(testLink, 5));
    EXPECT_EQ(testLink.stringbuffer, "Tarvo V2.7");
    EXPECT_FALSE(checkMessage(testLink, 5));
}

}  // namespace
