/*
 * Passes bytes between two threads without a lock: push and pop each advance their own index and
 * read the other's to detect full or empty.
 */
#include "link/ring.h"

static_assert((ByteRing::kSize & (ByteRing::kSize - 1)) == 0, "ring size must be a power of two");

bool ByteRing::push(uint8_t byte) {
    const unsigned end = endbuf.load(std::memory_order_relaxed);
    const unsigned next = (end + 1) & kMask;
    if (next == startbuf.load(std::memory_order_acquire)) {
        droppedCount.fetch_add(1, std::memory_order_relaxed);
        return false;
    }
    slots[end] = byte;
    // Release publishes the slot written just before; pop's acquire load relies on it.
    endbuf.store(next, std::memory_order_release);
    return true;
}

int ByteRing::pop() {
    const unsigned start = startbuf.load(std::memory_order_relaxed);
    if (start == endbuf.load(std::memory_order_acquire)) return -1;
    const int byte = slots[start];
    startbuf.store((start + 1) & kMask, std::memory_order_release);
    return byte;
}

void ByteRing::clear() {
    startbuf.store(0, std::memory_order_relaxed);
    endbuf.store(0, std::memory_order_relaxed);
    droppedCount.store(0, std::memory_order_relaxed);
}

unsigned ByteRing::waiting() const {
    // The mask handles wrap-around: end 2 and start 16380 give 6.
    return (endbuf.load(std::memory_order_acquire) - startbuf.load(std::memory_order_acquire)) & kMask;
}
