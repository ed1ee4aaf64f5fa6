#include "link/tarvotest.h"

#include "data/data.h"
#include "link/serprtcl.h"
#include "link/pty_link.h"
#include "link/test_bytes.h"

#include <cstring>

namespace {

// The same handling over the line, through the program's globals.
class Exchange : public PtyLink {
protected:
    void SetUp() override
    {
        PtyLink::SetUp();
        SE_Init(1);
        stringbuffer = "left over";
        blankFailed = 0;
        Start = 0;
        std::memset(FileBuffer, 0xFF, IMAGE_SIZE);
    }
    void TearDown() override
    {
        SE_Close();
        PtyLink::TearDown();
    }
    void reply(std::initializer_list<Bytes> payloads)
    {
        Bytes line;
        for (const Bytes& p : payloads) {
            const Bytes f = frameOf(p);
            line.insert(line.end(), f.begin(), f.end());
        }
        send(line);
        sentToProgram += line.size();
        ASSERT_TRUE(waitForReceived(sentToProgram));
    }
    unsigned long sentToProgram = 0;
};

TEST_F(Exchange, OptionsSendTheirRequests)
{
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
        EXPECT_EQ(callOption(c.option), 1);
        EXPECT_EQ(receive(c.line.size()), c.line) << int(c.option);
    }
}

TEST_F(Exchange, OtherOptionsSendNothing)
{
    EXPECT_EQ(callOption(0), 0);
    EXPECT_EQ(callOption(6), 0);
    EXPECT_EQ(callOption(255), 0);
    callOption(4);  // the first bytes on the line must be this request
    EXPECT_EQ(receive(7), (Bytes{0x16, 0x10, 0x02, 0x01, 0x10, 0x03, 0x16}));
}

TEST_F(Exchange, BeginExchangeClearsTheLastResult)
{
    replyEnd = ReplyEnd::UnitError;
    linkProgress = 99;
    beginExchange(5);
    EXPECT_EQ(stringbuffer, "");
    EXPECT_EQ(replyEnd, ReplyEnd::None);
    EXPECT_EQ(linkProgress, 0u);
    EXPECT_EQ(receive(8), (Bytes{0x16, 0x10, 0x02, 0x06, 0x01, 0x10, 0x03, 0x10}));
}

TEST_F(Exchange, ReadFillsTheImageAndEndsOnTheEmptyBlock)
{
    beginExchange(2);
    reply({withData({0x84, 0x00, 0x00, 0x00, 0x0E}, 14, 0x00), withData({0x84, 0x00, 0x0E, 0x00, 0x02}, 2, 0x0E)});
    EXPECT_FALSE(checkWaitingMessages(40));
    EXPECT_EQ(Start, 40u);
    EXPECT_EQ(linkProgress, 16u);
    EXPECT_EQ(stringbuffer, "");
    EXPECT_EQ(replyEnd, ReplyEnd::None);
    reply({{0x84, 0x00, 0x10, 0x00, 0x00}, {0x81, 0x01, 0x02}});
    EXPECT_TRUE(checkWaitingMessages(41));
    EXPECT_EQ(stringbuffer, "EPROM Read");
    EXPECT_EQ(replyEnd, ReplyEnd::ReadComplete);
    for (unsigned a = 0; a < IMAGE_SIZE; ++a)
        ASSERT_EQ(FileBuffer[a], a < 16 ? a : 0xFF) << a;
    EXPECT_EQ(serialWaiting(), frameOf({0x81, 0x01, 0x02}).size()) << "bytes after the ending frame stay";
}

TEST_F(Exchange, FramesEndingTheExchangeLeaveStartAlone)
{
    beginExchange(1);
    Start = 7;
    reply({{0x82, 0x00, 0x00}});
    EXPECT_TRUE(checkWaitingMessages(30));
    EXPECT_EQ(Start, 7u);
    EXPECT_EQ(blankFailed, 1);
    EXPECT_EQ(stringbuffer, "Blank Check FAIL Addr 0000 hex ");
}

TEST_F(Exchange, OnlyAFailingAddressMarksTheBlankCheckFailed)
{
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
        blankFailed = 0;
        beginExchange(1);
        reply({c.reply});
        EXPECT_TRUE(checkWaitingMessages(2));
        EXPECT_EQ(blankFailed, c.failed);
        EXPECT_EQ(stringbuffer, c.text);
    }
}

TEST_F(Exchange, SetTypeSuccessLeavesTheTextEmpty)
{
    beginExchange(5);
    receive(8);
    reply({{0x86, 0x01}});
    EXPECT_TRUE(checkWaitingMessages(1));
    EXPECT_EQ(stringbuffer, "");
    EXPECT_EQ(replyEnd, ReplyEnd::TypeSet);
    EXPECT_EQ(blankFailed, 0);
}

TEST_F(Exchange, BlockRequestIsAnsweredFromTheImage)
{
    for (unsigned i = 0; i < IMAGE_SIZE; ++i)
        FileBuffer[i] = static_cast<uint8_t>(i * 3);
    beginExchange(3);
    receive(11);
    reply({{0x83, 0x00, 0x20, 0x01, 0x05}});
    EXPECT_FALSE(checkWaitingMessages(12));
    EXPECT_EQ(Start, 12u);
    EXPECT_EQ(linkProgress, 5u);
    Bytes block = {0x05, 0x00, 0x20, 0x01, 0x05};
    for (unsigned i = 0; i < 5; ++i)
        block.push_back(FileBuffer[0x20 + i]);
    const Bytes line = frameOf(block);
    EXPECT_EQ(receive(line.size()), line);
    reply({{0x83, 0x00, 0x25, 0x00, 0x00}});
    EXPECT_TRUE(checkWaitingMessages(13));
    EXPECT_EQ(stringbuffer, "Programming Complete!");
    EXPECT_EQ(replyEnd, ReplyEnd::ProgramComplete);
}

TEST_F(Exchange, BadBlockRequestSendsNothing)
{
    beginExchange(3);
    receive(11);
    reply({{0x83, 0x07, 0xF8, 0x00, 0x09}});
    EXPECT_TRUE(checkWaitingMessages(3));
    EXPECT_EQ(stringbuffer, "Error at 0x7f8");
    EXPECT_EQ(replyEnd, ReplyEnd::BadBlock);
    callOption(4);  // the next bytes on the line must be this request, not a data block
    EXPECT_EQ(receive(7), (Bytes{0x16, 0x10, 0x02, 0x01, 0x10, 0x03, 0x16}));
}

TEST_F(Exchange, OneByteCheckEndsOnTheLastByteOfTheFrame)
{
    beginExchange(4);
    receive(7);
    const Bytes line = frameOf({0x81, 0x02, 0x07});
    reply({{0x81, 0x02, 0x07}});
    for (size_t i = 0; i + 1 < line.size(); ++i)
        ASSERT_FALSE(checkMessage(5)) << i;
    EXPECT_EQ(stringbuffer, "");
    EXPECT_TRUE(checkMessage(5));
    EXPECT_EQ(stringbuffer, "Tarvo V2.7");
    EXPECT_FALSE(checkMessage(5));
}

}  // namespace
