/*
 * Checks the byte queue's order, its loss count and its use by two threads at once. On a full ring
 * push returns false and counts a loss, and on an empty one pop returns -1. The last test runs one
 * producer against one consumer; the others stay on a single thread.
 */
#include "link/ring.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace {

class ByteRingTest : public ::testing::Test {
protected:
    std::unique_ptr<ByteRing> ring = std::make_unique<ByteRing>();

    // Byte i is i * 7 cut to eight bits; as 7 is odd, 256 bytes in a row all differ. A failed
    // ASSERT leaves only this helper, not the calling test.
    void fill(unsigned n) {
        for (unsigned i = 0; i < n; ++i) ASSERT_TRUE(ring->push(static_cast<uint8_t>(i * 7)));
    }
};

TEST_F(ByteRingTest, EmptyRingGivesMinusOne) {
    EXPECT_EQ(ring->pop(), -1);
    EXPECT_EQ(ring->waiting(), 0u);
}

TEST_F(ByteRingTest, EachByteValueComesBackOnce) {
    // 0xFF has to come back as 255, distinct from the -1 of an empty ring.
    for (int value : {0x00, 0x7F, 0xFF}) {
        ASSERT_TRUE(ring->push(static_cast<uint8_t>(value)));
        EXPECT_EQ(ring->waiting(), 1u);
        EXPECT_EQ(ring->pop(), value);
        EXPECT_EQ(ring->pop(), -1);
    }
}

TEST_F(ByteRingTest, FullRingDropsTheNewByteAndKeepsTheOld) {
    fill(ByteRing::kCapacity);
    EXPECT_EQ(ring->waiting(), ByteRing::kCapacity);
    EXPECT_FALSE(ring->push(0xAA));
    EXPECT_FALSE(ring->push(0xBB));
    EXPECT_EQ(ring->dropped(), 2u);
    for (unsigned i = 0; i < ByteRing::kCapacity; ++i)
        ASSERT_EQ(ring->pop(), static_cast<uint8_t>(i * 7)) << i;
    EXPECT_EQ(ring->pop(), -1);
}

TEST_F(ByteRingTest, RoomFreedByReadingIsUsedAgainAcrossTheWrap) {
    fill(ByteRing::kCapacity);
    for (int i = 0; i < 100; ++i) ring->pop();
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(ring->push(static_cast<uint8_t>(0xC0 + i % 16)));
    EXPECT_FALSE(ring->push(0));
    for (unsigned i = 100; i < ByteRing::kCapacity; ++i) ASSERT_EQ(ring->pop(), static_cast<uint8_t>(i * 7));
    for (int i = 0; i < 100; ++i) ASSERT_EQ(ring->pop(), 0xC0 + i % 16);
    EXPECT_EQ(ring->pop(), -1);
}

TEST_F(ByteRingTest, ClearEmptiesAndForgetsLosses) {
    fill(ByteRing::kCapacity);
    // This push fails on the full ring, so clear has a loss to forget.
    ring->push(1);
    ring->clear();
    EXPECT_EQ(ring->pop(), -1);
    EXPECT_EQ(ring->dropped(), 0u);
    ASSERT_TRUE(ring->push(0x42));
    EXPECT_EQ(ring->pop(), 0x42);
}

TEST_F(ByteRingTest, ProducerThreadAndConsumerSeeTheSameSequence) {
    constexpr unsigned total = 1000000;
    // The pattern repeats every 251 bytes, so a slip of 256 bytes would shift it by 5 and show.
    std::thread producer([this] {
        for (unsigned i = 0; i < total; ++i) {
            while (!ring->push(static_cast<uint8_t>(i % 251))) std::this_thread::yield();
        }
    });
    unsigned taken = 0;
    // A mismatch is only noted, because an ASSERT would return with the producer unjoined, and
    // destroying a joinable std::thread terminates the program.
    bool inOrder = true;
    while (taken < total) {
        const int byte = ring->pop();
        if (byte < 0) continue;
        inOrder = inOrder && byte == static_cast<int>(taken % 251);
        ++taken;
    }
    producer.join();
    EXPECT_TRUE(inOrder);
    EXPECT_EQ(ring->pop(), -1);
}

}  // namespace
