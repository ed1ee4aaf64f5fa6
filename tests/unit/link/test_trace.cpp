// The link trace: what each frame is, how a byte stream splits into frames, and the file.
#include "link/trace.h"

#include "link/test_bytes.h"
#include "stalled_fifo.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <fstream>
#include <regex>
#include <sstream>

namespace {

// The radio name shows up in the text of a set type request; with a null pointer the number from
// the request takes its place.
std::string described(const Bytes& payload, const char* radio = "RT 85") {
    return describeFrame(payload.data(), static_cast<unsigned>(payload.size()), radio);
}

TEST(Trace, NamesEveryRequestAndReply) {
    // Addresses and counts are high byte first, so 0x08, 0x00 reads as 2048. For 0x83 and 0x84 the
    // count decides the wording: 14 makes the message a block, 0 makes it the end of the run. A
    // known code with too few bytes behind it is named as too short.
    const struct {
        Bytes payload;
        const char* text;
    } cases[] = {
        {{0x01}, "version request"},
        {{0x02}, "blank check"},
        {{0x03, 0x00, 0x00, 0x08, 0x00}, "program 0x0000 2048 bytes"},
        {{0x04, 0x00, 0x00, 0x08, 0x00}, "read 0x0000 2048 bytes"},
        {withData({0x05, 0x01, 0x00, 0x00, 0x0E}, 14, 0), "data block 0x0100 14 bytes"},
        {{0x06, 0x01}, "set type RT 85"},
        {{0x81, 1, 2}, "reply 0x81 ok: version 1.2"},
        {{0x82, 0xFF, 0xFF}, "reply 0x82 blank"},
        {{0x82, 0x01, 0xF0}, "reply 0x82 not blank at 0x01F0"},
        {{0x83, 0x01, 0x00, 0x00, 0x0E}, "block request 0x0100 14 bytes"},
        {{0x83, 0x08, 0x00, 0x00, 0x00}, "reply 0x83 programming complete"},
        {withData({0x84, 0x01, 0x00, 0x00, 0x0E}, 14, 0), "read block 0x0100 14 bytes"},
        {{0x84, 0x08, 0x00, 0x00, 0x00}, "reply 0x84 read complete"},
        {{0x85, 0x01, 0xA4}, "reply 0x85 error at 0x01A4"},
        {{0x86, 0x01}, "reply 0x86 ok: type set"},
        {{0x86, 0x00}, "reply 0x86 type refused"},
        {{0x87, 0x00, 0x00}, "unknown message 0x87"},
        {{0x84, 0x01}, "message 0x84 too short"},
        {{}, "empty frame"},
    };
    for (const auto& c : cases) EXPECT_EQ(described(c.payload), c.text);
    EXPECT_EQ(described({0x06, 0x01}, nullptr), "set type 0x01") << "the unit does not know the radio";
}

// A piece can be complete in the middle of the line or only at its end. flush is called until it
// returns false, so nothing held back is missed; without it a frame cut off by the end of the line
// would not appear.
std::vector<FrameSplitter::Piece> split(const Bytes& line, bool flush = true) {
    FrameSplitter splitter{"Z-273"};
    std::vector<FrameSplitter::Piece> pieces;
    FrameSplitter::Piece piece;
    for (uint8_t b : line)
        if (splitter.take(b, piece)) pieces.push_back(piece);
    while (flush && splitter.flush(piece)) pieces.push_back(piece);
    return pieces;
}

// Takes the left side by value and appends to that copy, so the named byte strings in the tests
// stay as they are.
Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(Trace, SplitsTheLineAsTheReceiverDoes) {
    Bytes badSum = frameOf({0x86, 0x01});
    // The right checksum has to be saved before it is overwritten. For 0x86, 0x01 it is 0x90, so
    // the comment expected below is "checksum bad: got 12 want 90".
    const uint8_t want = badSum.back();
    badSum.back() = 0x12;
    // Inside a frame 0x10 must be followed by another 0x10 or by 0x03. 0x55 is neither, so the
    // frame breaks off at that byte.
    const Bytes broken = {0x16, 0x10, 0x02, 0x84, 0x10, 0x55};
    // A payload may have 19 bytes, a five-byte header and 14 of data. The twentieth 0x41 goes over
    // that and closes the piece at once, so the good frame behind it is found from its first byte.
    const Bytes tooLong = Bytes{0x16, 0x10, 0x02} + Bytes(20, 0x41);
    const Bytes good = frameOf({0x81, 1, 2});
    const Bytes line = Bytes{0x00, 0x33} + good + badSum + broken + tooLong + good + Bytes{0x16, 0x10};
    const auto pieces = split(line);
    ASSERT_EQ(pieces.size(), 7u);
    EXPECT_EQ(pieces[0].bytes, (Bytes{0x00, 0x33}));
    EXPECT_EQ(pieces[0].comment, "noise");
    EXPECT_EQ(pieces[1].bytes, good);
    EXPECT_EQ(pieces[1].comment, "reply 0x81 ok: version 1.2");
    EXPECT_EQ(pieces[2].bytes, badSum);
    char wanted[48];
    std::snprintf(wanted, sizeof wanted, "checksum bad: got 12 want %02X", want);
    EXPECT_EQ(pieces[2].comment, wanted);
    EXPECT_EQ(pieces[3].bytes, broken);
    EXPECT_EQ(pieces[3].comment, "dropped: broken frame");
    EXPECT_EQ(pieces[4].bytes, tooLong);
    EXPECT_EQ(pieces[4].comment, "dropped: frame too long");
    EXPECT_EQ(pieces[5].bytes, good) << "the receiver finds the next frame, and so does the trace";
    EXPECT_EQ(pieces[6].bytes, (Bytes{0x16, 0x10}));
    EXPECT_EQ(pieces[6].comment, "unfinished frame");
    // Every byte on the line is in exactly one piece, in order.
    Bytes joined;
    for (const auto& p : pieces) joined = joined + p.bytes;
    EXPECT_EQ(joined, line);
}

TEST(Trace, LinesCarryTimeDirectionHexAndComment) {
    // Times take eight columns with three decimals. A frame line has the direction and the bytes
    // before its comment, while a note goes from the time straight to the text.
    EXPECT_EQ(traceFrameLine(1.2345, 'W', {0x16, 0x10, 0x02, 0x01, 0x10, 0x03, 0x16}, "version request"),
              "   1.234 W 16 10 02 01 10 03 16  # version request");
    EXPECT_EQ(traceNoteLine(6.5, timeoutNote(5)), "   6.500 # timeout after 5.0 s");
    // The date and time are matched by shape alone; the port name and the device path have to be
    // exact.
    EXPECT_TRUE(
        std::regex_match(traceHeader(0, "COM1", "/dev/ttyS0"),
                         std::regex(R"(# Tarvo link trace \d{4}-\d\d-\d\d \d\d:\d\d:\d\d COM1 /dev/ttyS0)")));
}

// A file that cannot be opened gives an empty list rather than an error, and a last line without a
// newline is still returned.
std::vector<std::string> linesOf(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(Trace, AppendsOneLinePerFrameFedInAnyChunks) {
    char path[] = "/tmp/tarvo-trace-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    ::write(fd, "earlier\n", 8);
    // The file already holds one line, which must survive as lines[0]: open appends and does not
    // truncate.
    close(fd);
    {
        // The frame cut short at the end has no closing bytes, so it is written when the trace is
        // destroyed at the end of this block. The file may be read only after that.
        LinkTrace trace;
        ASSERT_TRUE(trace.open(path, "# header", 100.0, "Z-273"));
        const Bytes request = frameOf({0x06, 0x01});
        trace.sent(request.data(), request.size(), 100.010);
        const Bytes reply = frameOf({0x86, 0x01});
        trace.received(reply.data(), 3, 100.020);
        // The reply arrives in two chunks and gets one line, stamped when its last byte came:
        // 100.031 - 100.0 = 0.031, not the 0.020 of the first chunk.
        trace.received(reply.data() + 3, reply.size() - 3, 100.031);
        trace.note("cancelled", 100.5);
        const Bytes cut = {0x16, 0x10, 0x02, 0x84};
        trace.received(cut.data(), cut.size(), 100.6);
    }
    const auto lines = linesOf(path);
    unlink(path);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "earlier");
    EXPECT_EQ(lines[1], "# header");
    EXPECT_EQ(lines[2], "   0.010 W 16 10 02 06 01 10 03 10  # set type Z-273");
    EXPECT_EQ(lines[3], "   0.031 R 16 10 02 86 01 10 03 90  # reply 0x86 ok: type set");
    EXPECT_EQ(lines[4], "   0.500 # cancelled");
    EXPECT_EQ(lines[5], "   0.600 R 16 10 02 84  # unfinished frame");
}

TEST(Trace, AFileThatCannotBeOpenedStopsNothingAndCountsEveryLineLost) {
    // A missing folder, a directory and a device. /dev/null would take the writes, yet open
    // refuses it too. After a failed open the trace can still be called and counts what it was
    // given.
    for (const char* path : {"/nonexistent-folder/trace.txt", "/tmp", "/dev/null"}) {
        SCOPED_TRACE(path);
        LinkTrace trace;
        EXPECT_FALSE(trace.open(path, "# header", 0));
        const Bytes frame = frameOf({0x01});
        trace.sent(frame.data(), frame.size(), 1);
        trace.note("cancelled", 2);
        trace.close();
        EXPECT_EQ(trace.linesLost(), 3u) << "the header, the frame and the note";
    }
}

// The unit asks for the block sizes it likes; what the program sends is never cut by a receiver
// of its own side, while what it receives is cut where its receiver cuts it.
TEST(Trace, DataBlocksOfAnyLengthAreTracedAsSent) {
    char path[] = "/tmp/tarvo-trace-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    // 14 is the largest count the program's receiver takes, 15 is the first above it, and 255 is
    // the most the single count byte can hold.
    const unsigned counts[] = {14, 15, 64, 255};
    {
        LinkTrace trace;
        ASSERT_TRUE(trace.open(path, "# header", 0, "Z-273"));
        for (unsigned count : counts) {
            const Bytes block = frameOf(withData({0x05, 0x00, 0x20, 0x00, uint8_t(count)}, count, 0x10));
            trace.sent(block.data(), block.size(), 1);
        }
        // Five header bytes and 15 of data make 20, one over the limit, so the piece is cut at the
        // last data byte. What is left, 0x10, 0x03 and the checksum, starts no frame and comes out
        // as noise.
        const Bytes overlong = frameOf(withData({0x84, 0x00, 0x00, 0x00, 0x0F}, 15, 0));
        trace.received(overlong.data(), overlong.size(), 2);
    }
    const auto lines = linesOf(path);
    unlink(path);
    std::vector<std::string> comments;
    // Starts at 1 to skip the header line, then keeps what follows the four-character mark before
    // each comment.
    for (std::size_t i = 1; i < lines.size(); ++i)
        comments.push_back(lines[i].substr(lines[i].find("  # ") + 4));
    std::vector<std::string> expected;
    for (unsigned count : counts) expected.push_back("data block 0x0020 " + std::to_string(count) + " bytes");
    // The program's receiver does drop a read block that long; its end is noise then.
    expected.insert(expected.end(), {"dropped: frame too long", "noise"});
    EXPECT_EQ(comments, expected);
}

class TraceOnAStalledFifo : public StalledFifo {};

TEST_F(TraceOnAStalledFifo, LosesItsLinesAndGoesOn) {
    LinkTrace trace;
    ASSERT_TRUE(trace.open(path, "# header", 0, "Z-273"));
    const Bytes request = frameOf({0x06, 0x01});
    // sent must return without waiting for a reader, or this loop would hang on the stalled fifo.
    for (int i = 0; i < 100; ++i) trace.sent(request.data(), request.size(), 1);
    trace.note("cancelled", 2);
    trace.close();
    // open succeeded although nothing could be written, so the loss shows in this count alone: the
    // header, 100 frames and the note.
    EXPECT_EQ(trace.linesLost(), 102u);
}

}  // namespace
