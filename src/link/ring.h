// Receive ring between the serial receiver thread (the one producer) and the protocol (the one consumer).
#pragma once

#include <atomic>
#include <cstdint>

class ByteRing {
public:
    static constexpr unsigned kSize = 16384;
    static constexpr unsigned kCapacity = kSize - 1;  // one slot stays free so full and empty differ

    // Producer side: stores the byte, or drops it when the ring is full and counts the loss.
    bool push(uint8_t byte);
    // Consumer side: the next byte 0..255, or -1 when the ring is empty.
    int pop();
    // Only while no producer runs.
    void clear();

    unsigned waiting() const;
    unsigned long dropped() const { return droppedCount.load(std::memory_order_relaxed); }

private:
    static constexpr unsigned kMask = kSize - 1;
    uint8_t slots[kSize] = {};
    std::atomic<unsigned> startbuf{0};  // next byte to hand out; written by the consumer only
    std::atomic<unsigned> endbuf{0};    // next free slot; written by the producer only
    std::atomic<unsigned long> droppedCount{0};
};
