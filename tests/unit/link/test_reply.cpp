/*
 * Feeds hand-made reply payloads to interpretReply and checks the ReplyEffect that comes back:
 * whether the exchange ended and how, the text to show, and whether a block of the image is
 * wanted. Read blocks are written straight into the image, so the image sits between guard bytes
 * that reveal a write outside it. A block request leaves only an address and a count, and the last
 * tests cover buildDataBlock, which makes the outgoing block from such values. Addresses and
 * counts are tried at the very end of the image and just past it.
 */
#include "link/reply.h"

#include "data/data.h"
#include "link/codes.h"
#include "link/test_bytes.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace {

// The image with guard bytes on both sides, to see any write outside it.
struct GuardedImage {
    // The image starts at index 64 and the rear guard at 64 + kImageSize, so a block running one
    // byte over lands in the first rear guard byte.
    static constexpr size_t kGuard = 64;
    std::array<uint8_t, kImageSize + 2 * kGuard> bytes;
    GuardedImage() { bytes.fill(0xA5); }
    uint8_t* image() { return bytes.data() + kGuard; }
    bool guardsIntact() const {
        for (size_t i = 0; i < kGuard; ++i) {
            if (bytes[i] != 0xA5 || bytes[kGuard + kImageSize + i] != 0xA5) return false;
        }
        return true;
    }
};

// Passes the payload's exact length, which is what lets the short frames below test the length
// checks.
ReplyEffect interpret(const Bytes& payload, uint8_t* image) {
    return interpretReply(payload.data(), static_cast<unsigned>(payload.size()), image);
}

TEST(ReplyHandling, RepliesThatEndTheExchange) {
    // In the blank check FFFF means pass, so FFFE is still reported as a failing address. Both
    // programming rows have a low count byte of zero, and that alone completes the job: the second
    // has address 0 and a high count byte of 07. Unit errors print the address in lower-case hex,
    // and zero appears without the 0x, padded to four characters. An invalid reply shows its code
    // in decimal, so 0x87 becomes 135.
    const struct {
        Bytes payload;
        ReplyEnd end;
        const char* text;
    } cases[] = {
        {{0x81, 0x01, 0x02}, ReplyEnd::Version, "Tarvo V1.2"},
        {{0x81, 0x0C, 0xFF}, ReplyEnd::Version, "Tarvo V12.255"},
        {{0x82, 0xFF, 0xFF}, ReplyEnd::BlankPass, "Blank Check PASS"},
        {{0x82, 0x00, 0x00}, ReplyEnd::BlankFail, "Blank Check FAIL Addr 0000 hex "},
        {{0x82, 0x01, 0xF0}, ReplyEnd::BlankFail, "Blank Check FAIL Addr 01F0 hex "},
        {{0x82, 0xFF, 0xFE}, ReplyEnd::BlankFail, "Blank Check FAIL Addr FFFE hex "},
        {{0x83, 0x08, 0x00, 0x00, 0x00}, ReplyEnd::ProgramComplete, "Programming Complete!"},
        {{0x83, 0x00, 0x00, 0x07, 0x00}, ReplyEnd::ProgramComplete, "Programming Complete!"},
        {{0x84, 0x08, 0x00, 0x00, 0x00}, ReplyEnd::ReadComplete, "EPROM Read"},
        {{0x85, 0x01, 0xF0}, ReplyEnd::UnitError, "Error at 0x1f0"},
        {{0x85, 0x00, 0x12}, ReplyEnd::UnitError, "Error at 0x12"},
        {{0x85, 0x00, 0x00}, ReplyEnd::UnitError, "Error at    0"},
        {{0x86, 0x01}, ReplyEnd::TypeSet, ""},
        {{0x86, 0x00}, ReplyEnd::TypeRefused, "Unable to Set EPROM Type"},
        {{0x87}, ReplyEnd::Invalid, "\n\nReceived Invalid Message Cmd = 135"},
        {{0x01, 0x02, 0x03}, ReplyEnd::Invalid, "\n\nReceived Invalid Message Cmd = 1"},
        {{0x80, 0x00}, ReplyEnd::Invalid, "\n\nReceived Invalid Message Cmd = 128"},
        // Too short for their fields: nothing past the frame is read.
        {{0x81, 0x01}, ReplyEnd::Invalid, "\n\nReceived Invalid Message Cmd = 129"},
        {{0x82}, ReplyEnd::Invalid, "\n\nReceived Invalid Message Cmd = 130"},
        {{0x83, 0x00, 0x00, 0x00}, ReplyEnd::Invalid, "\n\nReceived Invalid Message Cmd = 131"},
        {{0x84, 0x00, 0x00, 0x00}, ReplyEnd::Invalid, "\n\nReceived Invalid Message Cmd = 132"},
        {{0x85, 0x01}, ReplyEnd::Invalid, "\n\nReceived Invalid Message Cmd = 133"},
        {{0x86}, ReplyEnd::Invalid, "\n\nReceived Invalid Message Cmd = 134"},
    };
    for (const auto& c : cases) {
        // A new image for each row, so damage done by one reply cannot be blamed on the next.
        GuardedImage g;
        const ReplyEffect effect = interpret(c.payload, g.image());
        SCOPED_TRACE(c.text);
        EXPECT_TRUE(effect.ended);
        EXPECT_EQ(effect.end, c.end);
        EXPECT_EQ(effect.text, c.text);
        EXPECT_FALSE(effect.sendBlock);
        EXPECT_TRUE(g.guardsIntact());
    }
}

TEST(ReplyHandling, EachRequestTakesOnlyItsOwnReplyTheErrorOrAnUnknownCode) {
    const uint8_t requests[] = {kReqVersion, kReqBlank, kReqProgram, kReqRead, kReqSetType};
    // Paired by index with requests: own[r] is the reply that belongs to requests[r].
    const uint8_t own[] = {kRepVersion, kRepBlank, kRepBlockRequest, kRepReadBlock, kRepSetType};
    for (std::size_t r = 0; r < std::size(requests); ++r) {
        for (unsigned code = 0; code < 256; ++code) {
            const bool ofTheProtocol = code >= kRepVersion && code <= kRepSetType;
            // A reply to some other request is turned away, for example kRepBlank while
            // kReqVersion is pending. Codes outside the protocol's range are let through for every
            // request, and interpretReply ends the exchange on such a code as Invalid.
            const bool answers = code == own[r] || code == kRepError || !ofTheProtocol;
            EXPECT_EQ(replyAnswers(requests[r], uint8_t(code)), answers) << int(requests[r]) << " " << code;
        }
    }
}

TEST(ReplyHandling, EmptyFrameIsIgnored) {
    GuardedImage g;
    // A null payload is fine with length 0, as there is no code byte to read.
    const ReplyEffect effect = interpretReply(nullptr, 0, g.image());
    EXPECT_FALSE(effect.ended);
    EXPECT_FALSE(effect.sendBlock);
    EXPECT_EQ(effect.progress, 0u);
}

TEST(ReplyHandling, ReadBlockGoesToItsAddress) {
    const struct {
        // 0x7F2 with 14 bytes and 0x7FF with 1 both end exactly at 0x800, the end of the image,
        // and must still be accepted.
        unsigned address, count;
    } cases[] = {{0x000, 14}, {0x123, 1}, {0x7F2, 14}, {0x7FF, 1}, {0x400, 7}};
    for (const auto& c : cases) {
        GuardedImage g;
        // 0xFF cannot be mistaken for block data, which runs from 0x30 to 0x3D at most.
        std::memset(g.image(), 0xFF, kImageSize);
        // The header is the code, then address and count with the high byte first: 0x123 travels
        // as 01 23. The data bytes count up from 0x30.
        const Bytes reply = withData(
            {0x84, uint8_t(c.address >> 8), uint8_t(c.address), 0x00, uint8_t(c.count)}, c.count, 0x30);
        const ReplyEffect effect = interpret(reply, g.image());
        SCOPED_TRACE(c.address);
        EXPECT_FALSE(effect.ended);
        EXPECT_TRUE(effect.blockTraffic);
        EXPECT_EQ(effect.progress, c.count);
        // Goes through the whole image, so a byte stored at a wrong address inside it is found
        // too; the guards only see writes outside.
        for (unsigned a = 0; a < kImageSize; ++a) {
            const bool inBlock = a >= c.address && a < c.address + c.count;
            ASSERT_EQ(g.image()[a], inBlock ? 0x30 + (a - c.address) : 0xFF) << a;
        }
        EXPECT_TRUE(g.guardsIntact());
    }
}

TEST(ReplyHandling, BlocksOutsideTheFrameOrTheImageEndWithTheirAddress) {
    // 0x7FC plus 5 is 0x801, one byte too far. The count 01 00 is 256 and not zero, so taking only
    // its low byte would turn the error into a completed read. For 0xFFFF plus 0xFF a 16-bit sum
    // would wrap to 0x00FE and seem to fit.
    const struct {
        Bytes payload;
        const char* text;
    } cases[] = {
        {withData({0x84, 0x07, 0xFC, 0x00, 0x05}, 5, 0), "Error at 0x7fc"},  // past the image end
        {withData({0x84, 0x08, 0x00, 0x00, 0x01}, 1, 0), "Error at 0x800"},
        {withData({0x84, 0xFF, 0xF0, 0x00, 0x02}, 2, 0), "Error at 0xfff0"},
        {withData({0x84, 0x00, 0x10, 0x00, 0x06}, 5, 0), "Error at 0x10"},   // more than it carries
        {withData({0x84, 0x00, 0x00, 0x01, 0x00}, 14, 0), "Error at    0"},  // 16-bit count
        {{0x84, 0x00, 0x20, 0x00, 0x01}, "Error at 0x20"},
        {{0x83, 0x07, 0xF8, 0x00, 0x09}, "Error at 0x7f8"},  // block past the end
        {{0x83, 0x08, 0x00, 0x00, 0x01}, "Error at 0x800"},
        {{0x83, 0xFF, 0xFF, 0x00, 0xFF}, "Error at 0xffff"},
    };
    for (const auto& c : cases) {
        GuardedImage g;
        std::memset(g.image(), 0x5A, kImageSize);
        const ReplyEffect effect = interpret(c.payload, g.image());
        SCOPED_TRACE(c.text);
        EXPECT_TRUE(effect.ended);
        EXPECT_EQ(effect.end, ReplyEnd::BadBlock);
        EXPECT_EQ(effect.text, c.text);
        EXPECT_FALSE(effect.sendBlock);
        // A bad block is refused as a whole: not even the part that would fit is stored.
        for (unsigned a = 0; a < kImageSize; ++a) ASSERT_EQ(g.image()[a], 0x5A) << a;
        EXPECT_TRUE(g.guardsIntact());
    }
}

TEST(ReplyHandling, BlockRequestAsksForItsBlock) {
    // 0x701 plus 255 is exactly 0x800, the largest count one byte can hold, ending at the last
    // byte of the image.
    const struct {
        Bytes payload;
        unsigned address, count;
    } cases[] = {
        {{0x83, 0x00, 0x00, 0x00, 0x0E}, 0x000, 14},
        {{0x83, 0x01, 0x23, 0x01, 0x05}, 0x123, 5},  // only the low count byte counts
        {{0x83, 0x07, 0xFF, 0x00, 0x01}, 0x7FF, 1},
        {{0x83, 0x07, 0x01, 0x00, 0xFF}, 0x701, 255},
    };
    for (const auto& c : cases) {
        GuardedImage g;
        const ReplyEffect effect = interpret(c.payload, g.image());
        SCOPED_TRACE(c.address);
        EXPECT_FALSE(effect.ended);
        EXPECT_TRUE(effect.blockTraffic);
        // The reply only says which block is wanted; sending it is left to the caller, yet
        // progress already counts its bytes.
        EXPECT_TRUE(effect.sendBlock);
        EXPECT_EQ(effect.address, c.address);
        EXPECT_EQ(effect.count, c.count);
        EXPECT_EQ(effect.progress, c.count);
    }
}

TEST(DataBlock, RepeatsTheRequestHeaderAndCarriesTheImage) {
    uint8_t image[kImageSize];
    // Mixing in the high address byte makes the pages differ: 0x000 holds 0 and 0x100 holds 1, so
    // a block taken from the wrong page is noticed.
    for (unsigned i = 0; i < kImageSize; ++i) image[i] = static_cast<uint8_t>(i ^ (i >> 8));
    const uint8_t request[] = {0x83, 0x07, 0xFB, 0x01, 0x05};
    uint8_t out[2048];
    // Five header bytes and five of data make 10; 0x7FB plus 5 reaches the image's end without
    // passing it.
    ASSERT_EQ(buildDataBlock(image, 0x7FB, 5, request, out), 10u);
    // Only the code changes, from 0x83 to 0x05. The other four bytes are the request's own,
    // including the high count byte 01 that plays no part in the count of 5.
    EXPECT_EQ(Bytes(out, out + 5), (Bytes{0x05, 0x07, 0xFB, 0x01, 0x05}));
    EXPECT_EQ(Bytes(out + 5, out + 10), Bytes(image + 0x7FB, image + 0x800));
}

TEST(DataBlock, NothingOutsideTheImageIsSent) {
    uint8_t image[kImageSize] = {};
    const uint8_t request[] = {0x83, 0x07, 0xFC, 0x00, 0x05};
    uint8_t out[2048];
    // The last row stays inside the image, but with its five header bytes it would take 2053
    // bytes, more than out holds. A refusal is a length of 0.
    const struct { unsigned address, count; } refused[] = {{0x7FC, 5}, {0x800, 1}, {0xFFFF, 1}, {0, 2048}};
    for (const auto& r : refused)
        EXPECT_EQ(buildDataBlock(image, r.address, r.count, request, out), 0u) << r.address << " " << r.count;
}

}  // namespace
