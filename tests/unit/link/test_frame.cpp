/*
 * Checks frames in both directions: payload to line bytes, and line bytes back to payloads. A
 * frame is 0x16 0x10 0x02, the payload with each 0x10 doubled, then 0x10 0x03 and a checksum.
 * Receive tests spoil or join what frameOf builds, while the fixed examples tie both directions to
 * known bytes. A test keeps one MsgReceiver across calls where recovery or its dropped count
 * matters.
 */
#include "link/frame.h"
#include "link/test_bytes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Counting from 0x80 keeps 0x10 out at the lengths used here, so no byte is doubled on the line.
Bytes payloadOfLength(unsigned n) {
    Bytes p(n);
    for (unsigned i = 0; i < n; ++i) p[i] = static_cast<uint8_t>(0x80 + i);
    return p;
}

TEST(FrameBuild, ExamplesOnTheLine) {
    for (const FrameExample& e : frameExamples()) EXPECT_EQ(frameOf(e.payload), e.line);
}

// The checksum covers the start bytes and both halves of a doubled 0x10, which cancel. For {0x01},
// 0x16^0x10^0x02^0x01^0x10^0x03 is 0x16, the checksum itself.
TEST(FrameBuild, WholeFrameXorsToZero) {
    for (unsigned n = 0; n < 40; ++n) {
        Bytes payload(n);
        // 37 is 1 modulo 3, so every third byte is 0x10, from a place that shifts with n.
        for (unsigned i = 0; i < n; ++i)
            payload[i] = static_cast<uint8_t>((i * 37 + n) % 3 == 0 ? 0x10 : i * 91 + 5);
        uint8_t all = 0;
        for (uint8_t b : frameOf(payload)) all ^= b;
        EXPECT_EQ(all, 0) << n;
    }
}

TEST(FrameReceive, ExamplesComeBackWhole) {
    for (const FrameExample& e : frameExamples()) {
        MsgReceiver rx;
        for (size_t i = 0; i + 1 < e.line.size(); ++i)
            ASSERT_EQ(SE_ReceiveByte(rx, e.line[i]), nullptr) << "completed early at " << i;
        // The result points into the receiver's own buffer, so copy it before feeding more bytes.
        const uint8_t* msg = SE_ReceiveByte(rx, e.line.back());
        ASSERT_EQ(msg, rx.msgbuf.data());
        EXPECT_EQ(Bytes(msg, msg + rx.msglength), e.payload);
    }
}

// The last payload byte makes the line end 0x10 0x10 0x10 0x03: one doubled byte, then the end
// mark.
TEST(FrameReceive, StuffedDleIsOnePayloadByte) {
    const Bytes payload = {0x10, 0x10, 0x83, 0x10};
    const auto frames = payloadsIn(frameOf(payload));
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0], payload);
}

TEST(FrameReceive, LongestPayloadAcceptedOneMoreDropped) {
    const Bytes longest = payloadOfLength(kMaxPayload);
    const Bytes tooLong = payloadOfLength(kMaxPayload + 1);
    const Bytes next = {0x81, 0x01, 0x02};
    EXPECT_EQ(payloadsIn(frameOf(longest)), std::vector<Bytes>{longest});
    EXPECT_EQ(payloadsIn(concat({frameOf(tooLong), frameOf(next)})), std::vector<Bytes>{next});
}

TEST(FrameReceive, LongStuffedPayloadIsCountedAfterDestuffing) {
    const Bytes allDle(kMaxPayload, 0x10);  // 38 bytes on the line, 19 in the buffer
    EXPECT_EQ(payloadsIn(frameOf(allDle)), std::vector<Bytes>{allDle});
}

// A byte that does not fit the start sequence is used up, not tried as a new start. So a second
// 0x16 costs the frame behind it, while after 0x16 0x41 the next 0x16 starts afresh.
TEST(FrameReceive, WhatComesBeforeTheFrame) {
    const Bytes reply = {0x86, 0x01};
    const Bytes frame = frameOf(reply);
    const struct {
        const char* what;
        Bytes before;
        bool found;
    } cases[] = {
        {"nothing", {}, true},
        {"noise without SYN", {0x00, 0xFF, 0x10, 0x03, 0x02, 0x55}, true},
        {"doubled SYN", {0x16}, false},
        {"stray SYN", {0x16, 0x41}, true},
        {"stray SYN DLE", {0x16, 0x10}, false},
        {"broken frame start", {0x16, 0x10, 0x02, 0x01, 0x10, 0x99}, true},
    };
    for (const auto& c : cases) {
        const auto frames = payloadsIn(concat({c.before, frame}));
        EXPECT_EQ(frames.size(), c.found ? 1u : 0u) << c.what;
    }
}

TEST(FrameReceive, BadChecksumDropsTheFrameAndAResendIsTaken) {
    const Bytes payload = {0x82, 0xFF, 0xFF};
    Bytes bad = frameOf(payload);
    bad.back() ^= 0x01;
    MsgReceiver rx;
    EXPECT_TRUE(payloadsIn(rx, bad).empty());
    EXPECT_EQ(payloadsIn(rx, frameOf(payload)), std::vector<Bytes>{payload});
}

TEST(FrameReceive, EveryLostFrameIsCounted) {
    const Bytes good = frameOf({0x84, 0x00, 0x00, 0x00, 0x01, 0x42});
    Bytes badChecksum = good;
    badChecksum.back() ^= 0x01;
    const Bytes broken(good.begin(), good.end() - 3);  // no kDle kEtx and checksum: the next kSyn is payload
    Bytes badEscape = good;
    badEscape[badEscape.size() - 2] = 0x99;  // kDle followed by neither kDle nor kEtx
    // In "broken frame" the first good frame is swallowed: its 0x16 reads as payload and its 0x10
    // 0x02 as a bad escape. That is one drop, and only the second good frame is found.
    const struct {
        const char* what;
        Bytes line;
        unsigned dropped;
        size_t found;
    } cases[] = {
        {"good frames", concat({good, good}), 0, 2},
        {"noise and stray SYNs are no frame", {0x00, 0x16, 0x41, 0x16, 0x10, 0x55}, 0, 0},
        {"bad checksum", concat({badChecksum, good}), 1, 1},
        {"broken frame", concat({broken, good, good}), 1, 1},
        {"bad escape", concat({badEscape, good}), 1, 1},
        {"overlong", concat({frameOf(payloadOfLength(kMaxPayload + 1)), good}), 1, 1},
    };
    for (const auto& c : cases) {
        MsgReceiver rx;
        EXPECT_EQ(payloadsIn(rx, c.line).size(), c.found) << c.what;
        EXPECT_EQ(rx.dropped, c.dropped) << c.what;
    }
}

// A completed frame is told by the non-null pointer, not by its length.
TEST(FrameReceive, EmptyPayloadCompletesWithLengthZero) {
    MsgReceiver rx;
    const auto frames = payloadsIn(rx, frameOf({}));
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(rx.msglength, 0u);
}

// The 0x16 inside a goes out undoubled and must not restart the receiver.
TEST(FrameReceive, BackToBackFramesAreAllFound) {
    const Bytes a = {0x84, 0x00, 0x00, 0x00, 0x02, 0x10, 0x16};
    const Bytes b = {0x84, 0x00, 0x02, 0x00, 0x00};
    EXPECT_EQ(payloadsIn(concat({frameOf(a), frameOf(b), frameOf(a)})), (std::vector<Bytes>{a, b, a}));
}

}  // namespace
