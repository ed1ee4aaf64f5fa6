// Any byte stream through the receive state machine and the reply handling. The image sits
// between guard bytes and every payload is copied to a buffer of its exact length, so a read
// past the frame or a write outside the image is caught.
#include "data/data.h"
#include "link/codes.h"
#include "link/frame.h"
#include "link/reply.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr size_t kGuard = 256;
constexpr uint8_t kGuardByte = 0xC3;

struct GuardedImage {
    std::vector<uint8_t> region = std::vector<uint8_t>(kImageSize + 2 * kGuard, kGuardByte);
    uint8_t* image() { return region.data() + kGuard; }
    void check() const {
        for (size_t i = 0; i < kGuard; ++i) {
            if (region[i] != kGuardByte || region[kGuard + kImageSize + i] != kGuardByte) std::abort();
        }
    }
};

void handle(const uint8_t* msg, unsigned length, GuardedImage& guarded) {
    const std::vector<uint8_t> payload(msg, msg + length);
    const ReplyEffect effect = interpretReply(payload.data(), length, guarded.image());
    if (effect.sendBlock) {
        std::vector<uint8_t> out(kDataBlockRoom);
        const unsigned n =
            buildDataBlock(guarded.image(), effect.address, effect.count, payload.data(), out.data());
        if (n != kBlockHeader + effect.count)
            std::abort();  // a block the handling accepted must be answerable
    }
    if (effect.ended && effect.text.empty() && effect.end != ReplyEnd::TypeSet)
        std::abort();  // every other ending carries its text
    guarded.check();
}

void receive(const uint8_t* bytes, size_t size, GuardedImage& guarded) {
    MsgReceiver rx;
    for (size_t i = 0; i < size; ++i) {
        if (const uint8_t* msg = SE_ReceiveByte(rx, bytes[i])) handle(msg, rx.msglength, guarded);
    }
}

// Length-prefixed payloads framed first, so that frames with good checksums are reached easily.
std::vector<uint8_t> framedPayloads(const uint8_t* data, size_t size) {
    std::vector<uint8_t> line;
    size_t at = 0;
    while (at < size) {
        const size_t wanted = data[at++] % 24;
        const size_t n = std::min(wanted, size - at);
        const std::vector<uint8_t> frame = SE_BuildFrame(data + at, static_cast<unsigned>(n));
        line.insert(line.end(), frame.begin(), frame.end());
        at += n;
    }
    return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    GuardedImage guarded;
    if (data[0] & 1) {
        const std::vector<uint8_t> line = framedPayloads(data + 1, size - 1);
        receive(line.data(), line.size(), guarded);
    } else {
        receive(data + 1, size - 1, guarded);
    }
    return 0;
}
