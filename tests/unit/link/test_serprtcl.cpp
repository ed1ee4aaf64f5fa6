/*
 * Tests the message layer over a pseudo-terminal: payloads given to SE_SendMsg must appear on the
 * line as whole frames, and frames put on the line must come back as payloads. SE_GetMsg takes one
 * received byte per call and SE_NextMsg runs on to the end of a frame; both return null while no
 * frame is complete. Every test starts with the link open, and some close and reopen it to see
 * what is carried over.
 */
#include "link/pty_link.h"
#include "link/serprtcl.h"
#include "link/test_bytes.h"

namespace {

class MessageLink : public PtyLink {
protected:
    void SetUp() override {
        PtyLink::SetUp();
        SE_Init(testLink, 1);
    }
    void TearDown() override {
        // The reverse of SetUp: the link closes before the fixture beneath it is taken down.
        SE_Close(testLink);
        PtyLink::TearDown();
    }

    // Polls SE_GetMsg until a frame completes or the wait runs out.
    Bytes nextMessage() {
        for (int tries = 0; tries < kPatienceMs; ++tries) {
            // Copied at once, so the result does not depend on what later calls do with the
            // message buffer.
            if (const uint8_t* msg = SE_GetMsg(testLink)) return Bytes(msg, msg + SE_MsgLength(testLink));
            // Sleeps a millisecond only when no byte is waiting; an empty result means that no
            // frame came in time.
            if (serialWaiting(testLink) == 0) poll(nullptr, 0, 1);
        }
        return {};
    }
};

TEST_F(MessageLink, FrameExamplesGoOutByteForByte) {
    for (const FrameExample& e : frameExamples()) {
        EXPECT_EQ(SE_SendMsg(testLink, e.payload.data(), static_cast<unsigned>(e.payload.size())), 0);
        EXPECT_EQ(receive(e.line.size()), e.line);
    }
}

TEST_F(MessageLink, SendWithoutAPortFails) {
    SE_Close(testLink);
    setenv("TARVO_COM1", "/nonexistent/tty", 1);
    SE_Init(testLink, 1);
    const uint8_t version = 0x01;
    EXPECT_EQ(SE_SendMsg(testLink, &version, 1), -1);
    EXPECT_EQ(SE_GetMsg(testLink), nullptr);
}

// A stop signal comes from outside the flow that owns the link: the link open now goes quiet.
TEST_F(MessageLink, AStopClosesTheLinkOpenNow) {
    const uint8_t version = 0x01;
    ASSERT_EQ(SE_SendMsg(testLink, &version, 1), 0);
    // Proves that the link worked, so the -1 below comes from the stop.
    ASSERT_EQ(receive(frameOf({version}).size()), frameOf({version}));
    closeOpenLinkOnStop();
    EXPECT_EQ(SE_SendMsg(testLink, &version, 1), -1);
    EXPECT_EQ(serialEventFd(testLink), -1);
}

TEST_F(MessageLink, ReceivedFramesComeOutOneByteAtATime) {
    // The data ends in 0x10 and 0x16, values that also occur in the framing, and they must come
    // out unchanged.
    const Bytes reply = {0x84, 0x00, 0x10, 0x00, 0x02, 0x10, 0x16};
    const Bytes line = frameOf(reply);
    send(line);
    ASSERT_TRUE(waitForReceived(line.size()));
    for (size_t i = 0; i + 1 < line.size(); ++i) ASSERT_EQ(SE_GetMsg(testLink), nullptr) << i;
    const uint8_t* msg = SE_GetMsg(testLink);
    ASSERT_NE(msg, nullptr);
    EXPECT_EQ(Bytes(msg, msg + SE_MsgLength(testLink)), reply);
    EXPECT_EQ(SE_GetMsg(testLink), nullptr);
}

TEST_F(MessageLink, NextMessageStopsAtTheFrameItCompletes) {
    const Bytes first = {0x81, 0x01, 0x02};
    const Bytes second = {0x86, 0x01};
    Bytes line = {0x00, 0x42};  // noise ahead of the frames
    for (const Bytes* p : {&first, &second}) {
        const Bytes f = frameOf(*p);
        line.insert(line.end(), f.begin(), f.end());
    }
    send(line);
    ASSERT_TRUE(waitForReceived(line.size()));
    const uint8_t* msg = SE_NextMsg(testLink);
    ASSERT_NE(msg, nullptr);
    EXPECT_EQ(Bytes(msg, msg + SE_MsgLength(testLink)), first);
    // The second frame must still be complete in the ring; reading ahead would lose part of it.
    EXPECT_EQ(serialWaiting(testLink), frameOf(second).size());
    msg = SE_NextMsg(testLink);
    ASSERT_NE(msg, nullptr);
    EXPECT_EQ(Bytes(msg, msg + SE_MsgLength(testLink)), second);
    EXPECT_EQ(SE_NextMsg(testLink), nullptr);
}

TEST_F(MessageLink, EachOpeningStartsHunting) {
    send({0x16, 0x10, 0x02, 0x81});  // half a frame, then the link is opened again
    ASSERT_TRUE(waitForReceived(4));
    // Moves the half frame out of the ring and into the decoder, since what has to be forgotten on
    // reopening is the decoder's place in the frame, not just the waiting bytes.
    while (SE_GetMsg(testLink) == nullptr && serialWaiting(testLink) > 0) {}
    SE_Close(testLink);
    SE_Init(testLink, 1);
    const Bytes reply = {0x82, 0xFF, 0xFF};
    send(frameOf(reply));
    EXPECT_EQ(nextMessage(), reply);
}

}  // namespace
