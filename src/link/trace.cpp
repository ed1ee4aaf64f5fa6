/*
 * Turns the bytes of both link directions into text lines, one for each piece of the stream. sent
 * and received go through feed, which hands each byte to that direction's FrameSplitter; when take
 * reports a finished piece, its bytes and comment become one line. The comment of a whole frame
 * comes from describeFrame, which checks the length before request or answer reads a field. Times
 * count from opened, so open must come first: until then sent, received and note do nothing. close
 * writes out what the splitters still hold.
 */
#include "link/trace.h"

#include "data/data.h"
#include "link/codes.h"
#include "link/reply.h"
#include "platform/clock.h"

namespace {

// What a side sends is traced as it went out: no receiver of this side cuts it, so the splitter
// has room for the longest message the program builds.
constexpr std::size_t kSentRoom = kDataBlockRoom + 1;

// b may go unused, as printf ignores arguments the format does not name. Text past 63 characters
// is cut, so names and other text of unknown length are appended outside.
std::string formatted(const char* format, unsigned a, unsigned b = 0) {
    char text[64];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

std::string block(const char* what, const uint8_t* p) {
    return std::string(what) + formatted(" 0x%04X %u bytes", payloadWord(p, 1), payloadWord(p, 3));
}

std::string reply(uint8_t code, const std::string& what) { return formatted("reply 0x%02X ", code) + what; }

std::string request(const uint8_t* p, const char* radioName) {
    switch (p[0]) {
    case kReqVersion: return "version request";
    case kReqBlank: return "blank check";
    case kReqProgram: return block("program", p);
    case kReqRead: return block("read", p);
    case kReqDataBlock: return formatted("data block 0x%04X %u bytes", payloadWord(p, 1), p[4]);
    default: return radioName ? std::string("set type ") + radioName : formatted("set type 0x%02X", p[1]);
    }
}

std::string answer(const uint8_t* p) {
    switch (p[0]) {
    case kRepVersion: return reply(p[0], formatted("ok: version %u.%u", p[1], p[2]));
    // 0xFFFF cannot be an address in the 2048-byte image, so it serves as "nothing found"; 0x0010
    // gives "not blank at 0x0010".
    case kRepBlank:
        return reply(p[0], payloadWord(p, 1) == 0xFFFF ? std::string("blank")
                                                       : formatted("not blank at 0x%04X", payloadWord(p, 1)));
    case kRepBlockRequest:
        // A request for zero bytes ends programming; a count of 14 at 0x0100 gives "block request
        // 0x0100 14 bytes".
        return p[4] == 0 ? reply(p[0], "programming complete")
                         : formatted("block request 0x%04X %u bytes", payloadWord(p, 1), p[4]);
    case kRepReadBlock: return payloadWord(p, 3) == 0 ? reply(p[0], "read complete") : block("read block", p);
    case kRepError: return reply(p[0], formatted("error at 0x%04X", payloadWord(p, 1)));
    default: return reply(p[0], p[1] != 0 ? "ok: type set" : "type refused");
    }
}

// Shortest payload that carries the fields of each code; 0 for a code nobody sends.
unsigned fieldsNeeded(uint8_t code) {
    // A code added to request or answer needs its length here too, or describeFrame calls it
    // unknown. A length set too small would let those functions read past the payload.
    switch (code) {
    case kReqVersion:
    case kReqBlank: return 1;
    case kReqSetType:
    case kRepSetType: return 2;
    case kRepVersion:
    case kRepBlank:
    case kRepError: return 3;
    case kReqProgram:
    case kReqRead:
    case kReqDataBlock:
    case kRepBlockRequest:
    case kRepReadBlock: return kBlockHeader;
    default: return 0;
    }
}

std::string hexBytes(const std::vector<uint8_t>& bytes) {
    std::string text;
    for (uint8_t b : bytes) text += (text.empty() ? "" : " ") + hexText(b, 2);
    return text;
}

void cut(std::vector<uint8_t>& from, FrameSplitter::Piece& piece, std::string comment) {
    // The swap leaves the piece's previous bytes in from, and feed reuses one Piece for many cuts,
    // so without the clear old bytes would turn up in a later line.
    piece.bytes.swap(from);
    from.clear();
    piece.comment = std::move(comment);
}

}  // namespace

std::string describeFrame(const uint8_t* payload, unsigned length, const char* radioName) {
    if (length == 0) return "empty frame";
    const uint8_t code = payload[0];
    const unsigned needed = fieldsNeeded(code);
    if (needed == 0) return formatted("unknown message 0x%02X", code);
    if (length < needed) return formatted("message 0x%02X too short", code);
    // Bit 7 marks a reply. Both functions take set type as their default case, which holds only
    // because unknown codes were turned away above.
    return code & 0x80 ? answer(payload) : request(payload, radioName);
}

std::string traceFrameLine(double seconds, char direction, const std::vector<uint8_t>& bytes,
                           const std::string& comment) {
    char time[32];
    std::snprintf(time, sizeof time, "%8.3f %c ", seconds, direction);
    return time + hexBytes(bytes) + "  # " + comment;
}

std::string traceNoteLine(double seconds, const std::string& note) {
    char time[32];
    std::snprintf(time, sizeof time, "%8.3f # ", seconds);
    return time + note;
}

std::string traceHeader(std::time_t when, const std::string& port, const std::string& device) {
    return "# Tarvo link trace " + dateTimeText(when) + " " + port + " " + device;
}

std::string timeoutNote(unsigned seconds) { return formatted("timeout after %u.0 s", seconds); }

bool FrameSplitter::take(uint8_t byte, Piece& piece) {
    // State and checksum are copied before SE_ReceiveByte sees the byte: what the byte meant
    // depends on the state it met.
    const uint16_t before = rx.msgstate;
    const uint8_t check = rx.msgcheck;
    if (before == 0 && byte == kSyn && !noise.empty()) {
        // The frame's first byte stays for the frame; what came before it is one piece.
        cut(noise, piece, "noise");
        SE_ReceiveByte(rx, byte);
        pending.push_back(byte);
        return true;
    }
    (before == 0 && byte != kSyn ? noise : pending).push_back(byte);
    if (SE_ReceiveByte(rx, byte)) {
        cut(pending, piece, describeFrame(rx.msgbuf.data(), rx.msglength, radioName));
        return true;
    }
    // Either a noise byte, kept until a frame starts, or a frame still under way. Past this line
    // the receiver has gone from inside a frame back to idle without accepting it, so its bytes
    // were dropped.
    if (before == 0 || rx.msgstate != 0) return false;
    if (before == 5) {
        cut(pending, piece, formatted("checksum bad: got %02X want %02X", byte, check));
    } else {
        // These two cases are data bytes: a plain one, or the second kDle of a doubled pair. The
        // receiver gives up on such a byte only for want of room; any other byte here broke the
        // framing.
        const bool stored = (before == 3 && byte != kDle) || (before == 4 && byte == kDle);
        cut(pending, piece, stored ? "dropped: frame too long" : "dropped: broken frame");
    }
    return true;
}

bool FrameSplitter::flush(Piece& piece) {
    if (!noise.empty()) {
        cut(noise, piece, "noise");
        return true;
    }
    if (pending.empty()) return false;
    cut(pending, piece, "unfinished frame");
    // Without a fresh receiver the next byte would be taken as the continuation of the frame just
    // written out. The buffer size is carried over, as the two directions differ in it.
    rx = MsgReceiver(rx.msgbuf.size());
    return true;
}

bool LinkTrace::open(const std::string& path, const std::string& header, double now, const char* radioName) {
    close();
    const bool opens = out.open(path);
    // Set even when the file did not open, so that later lines still reach out.write and are
    // counted as lost.
    wanted = true;
    opened = last = now;
    // The splitters keep the radioName pointer, not a copy, so the text must stay valid until the
    // trace is closed.
    sentFrames = FrameSplitter{radioName, kSentRoom};
    receivedFrames = FrameSplitter{radioName};
    write(header);
    return opens;
}

void LinkTrace::sent(const uint8_t* bytes, std::size_t n, double now) {
    feed(sentFrames, 'W', bytes, n, now);
}

void LinkTrace::received(const uint8_t* bytes, std::size_t n, double now) {
    feed(receivedFrames, 'R', bytes, n, now);
}

void LinkTrace::note(const std::string& text, double now) {
    if (!wanted) return;
    last = now;
    write(traceNoteLine(now - opened, text));
}

void LinkTrace::close() {
    if (!wanted) return;
    FrameSplitter::Piece piece;
    // Pointers, so that the members themselves are emptied and not copies of them.
    for (auto [splitter, direction] : {std::pair{&sentFrames, 'W'}, std::pair{&receivedFrames, 'R'}})
        while (splitter->flush(piece))
            write(traceFrameLine(last - opened, direction, piece.bytes, piece.comment));
    out.close();
    wanted = false;
}

void LinkTrace::feed(FrameSplitter& splitter, char direction, const uint8_t* bytes, std::size_t n,
                     double now) {
    if (!wanted) return;
    last = now;
    FrameSplitter::Piece piece;
    for (std::size_t i = 0; i < n; ++i)
        if (splitter.take(bytes[i], piece))
            write(traceFrameLine(now - opened, direction, piece.bytes, piece.comment));
}

// Line by line, so a trace of a program that hangs or is killed is complete up to then.
void LinkTrace::write(const std::string& line) { out.write(line); }
