// A new exchange starts clean: what the unit still sends for an earlier request is never taken
// as the answer to the next one.
#include "link/exchange.h"

#include "data/data.h"
#include "link/codes.h"
#include "link/pty_link.h"
#include "link/serprtcl.h"
#include "link/test_bytes.h"

#include <atomic>
#include <cstring>
#include <thread>

namespace {

TEST(LineSettling, QuietForAFrameTimeOrAtTheBound) {
    const struct {
        long long began, lastByte, now;
        bool settled;
    } cases[] = {
        {0, 0, kQuietMs - 1, false},
        {0, 0, kQuietMs, true},
        {0, 1000, 1000 + kQuietMs - 1, false},
        {0, 1000, 1000 + kQuietMs, true},
        {0, kSettleLimitMs - 1, kSettleLimitMs, true},  // a line that never goes quiet
        {0, kSettleLimitMs - 2, kSettleLimitMs - 1, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lineSettled(c.began, c.lastByte, c.now), c.settled) << c.lastByte << " " << c.now;
}

Bytes line(std::initializer_list<Bytes> payloads) {
    Bytes all;
    for (const Bytes& p : payloads) {
        const Bytes f = frameOf(p);
        all.insert(all.end(), f.begin(), f.end());
    }
    return all;
}

Bytes readBlock(unsigned address, unsigned count) {
    return withData({kRepReadBlock, uint8_t(address >> 8), uint8_t(address), 0, uint8_t(count)}, count, 0x5A);
}

const Bytes kTypeSetReply = {kRepSetType, 0x01};
const size_t kTypeRequestBytes = frameOf({kReqSetType, kEpromType}).size();

class FreshExchange : public PtyLink {
protected:
    void SetUp() override {
        PtyLink::SetUp();
        std::memset(FileBuffer, 0xFF, kImageSize);
        std::memset(chip, 0xFF, kImageSize);
        SE_Init(testLink, 1);
        openExchangeClock(testLink);
    }
    void TearDown() override {
        if (peer.joinable()) peer.join();
        SE_Close(testLink);
        PtyLink::TearDown();
    }

    // The passes as a front end runs them; answer goes out once the request of requestBytes
    // has reached the unit's side. Every byte the program sent is kept in sent.
    ExchangeResult exchange(uint8_t option, uint8_t* image, size_t requestBytes, const Bytes& answer) {
        takeSent();
        startExchange(testLink, option, image);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        const size_t before = sent.size();
        bool answered = answer.empty();
        PassOutcome outcome = PassOutcome::Running;
        while (outcome == PassOutcome::Running && std::chrono::steady_clock::now() < deadline) {
            waitForLink(testLink, master, 1'000'000);
            outcome = exchangePass(testLink);
            takeSent();
            if (!answered && sent.size() >= before + requestBytes) {
                send(answer);
                answered = true;
            }
        }
        EXPECT_NE(outcome, PassOutcome::Running) << "the exchange did not end";
        if (outcome == PassOutcome::TimedOut) endExchangeByTimeOut(testLink);
        return finishExchange(testLink);
    }
    void takeSent() {
        uint8_t chunk[256];
        for (ssize_t n; (n = read(master, chunk, sizeof chunk)) > 0;)
            sent.insert(sent.end(), chunk, chunk + n);
    }
    bool fileBufferUntouched() const {
        for (unsigned i = 0; i < kImageSize; ++i)
            if (FileBuffer[i] != 0xFF) return false;
        return true;
    }

    uint8_t chip[kImageSize];
    Bytes sent;
    std::thread peer;
};

// ESC during a read, and the type request of the next read right after it, while the unit goes
// on sending the blocks of the read it was asked for.
TEST_F(FreshExchange, TheRestOfACancelledReadIsNotTheAnswerToTheNextRequest) {
    const Bytes typeSet = line({kTypeSetReply});
    EXPECT_EQ(exchange(kOptionSetType, FileBuffer, kTypeRequestBytes, typeSet).end, ReplyEnd::TypeSet);
    startExchange(testLink, kOptionRead, chip);
    send(line({readBlock(0, 14), readBlock(14, 14)}));
    ASSERT_TRUE(waitForReceived(typeSet.size() + line({readBlock(0, 14), readBlock(14, 14)}).size()));
    for (int i = 0; i < 3; ++i) exchangePass(testLink);
    const ExchangeResult cancelled = finishExchange(testLink);  // what ESC leaves
    ASSERT_EQ(cancelled.end, ReplyEnd::None);
    peer = std::thread([this] {
        for (unsigned address = 28; address < 2048; address += 14 * 8) {
            Bytes blocks;
            for (unsigned a = address; a < std::min(address + 14 * 8, 2048u); a += 14) {
                const Bytes b = frameOf(readBlock(a, std::min(14u, 2048 - a)));
                blocks.insert(blocks.end(), b.begin(), b.end());
            }
            send(blocks);
            poll(nullptr, 0, 1);
        }
        send(frameOf({kRepReadBlock, 0x08, 0x00, 0x00, 0x00}));  // "EPROM Read"
    });
    const ExchangeResult type =
        exchange(kOptionSetType, FileBuffer, kTypeRequestBytes, line({kTypeSetReply}));
    EXPECT_EQ(type.end, ReplyEnd::TypeSet);
    EXPECT_EQ(type.text, "");
    EXPECT_TRUE(fileBufferUntouched()) << "no left-over block reached the image";
}

// Bytes already on the line when the link opens (another program's exchange) are dropped before
// the request goes out, even a reply of the very kind the request asks for.
TEST_F(FreshExchange, ALinkOpensOnlyOnceTheLineIsQuiet) {
    const Bytes stale = line({readBlock(0x100, 14), {kRepSetType, 0x00}});
    send(stale);
    ASSERT_TRUE(waitForReceived(stale.size()));
    takeSent();
    EXPECT_TRUE(sent.empty());
    const ExchangeResult type =
        exchange(kOptionSetType, FileBuffer, kTypeRequestBytes, line({kTypeSetReply}));
    EXPECT_EQ(type.end, ReplyEnd::TypeSet) << "the earlier refusal was not taken";
    EXPECT_EQ(sent, frameOf({kReqSetType, kEpromType}));
    EXPECT_TRUE(fileBufferUntouched());
    // After an exchange that its own reply ended the next request goes out at once.
    startExchange(testLink, kOptionVersion, FileBuffer);
    EXPECT_EQ(receive(frameOf({kReqVersion}).size()), frameOf({kReqVersion}));
    finishExchange(testLink);
}

// A reply of the protocol to another request, arriving in the middle of an exchange, is passed
// over; the exchange still ends with its own reply.
TEST_F(FreshExchange, RepliesToOtherRequestsArePassedOver) {
    const Bytes answer = line({{kRepReadBlock, 0x08, 0x00, 0x00, 0x00},
                               {kRepBlank, 0xFF, 0xFF},
                               {kRepVersion, 1, 2},
                               kTypeSetReply});
    const ExchangeResult type = exchange(kOptionSetType, FileBuffer, kTypeRequestBytes, answer);
    EXPECT_EQ(type.end, ReplyEnd::TypeSet);
    EXPECT_EQ(type.text, "");
}

}  // namespace
