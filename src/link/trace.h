// The link trace: every byte on the line, one text line per frame, with the time since the
// link opened, the direction and what the frame is. The formatting and the splitting of a byte
// stream into frames are pure; LinkTrace appends the lines to a file. It is fed from the
// program's own flow after each frame, never from the receiver thread.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "link/frame.h"
#include "platform/appendfile.h"

// What a payload is: "set type RT 85", "read block 0x0100 14 bytes", "reply 0x86 ok: type set".
// radioName names the type a set-type request is for; null where it is not known.
std::string describeFrame(const uint8_t* payload, unsigned length, const char* radioName);

// "   1.234 W 16 10 02 01 10 03 16  # version request"
std::string traceFrameLine(double seconds, char direction, const std::vector<uint8_t>& bytes,
                           const std::string& comment);
// "   6.002 # timeout after 5.0 s"
std::string traceNoteLine(double seconds, const std::string& note);
// "# Tarvo link trace 2024-05-01 14:03:07 COM1 /dev/ttyS0"
std::string traceHeader(std::time_t when, const std::string& port, const std::string& device);
std::string timeoutNote(unsigned seconds);

// Cuts a byte stream into frames exactly as the receiver does (a second receiver fed the same
// bytes), so the trace shows which bytes the program took as a frame and which it dropped.
class FrameSplitter {
public:
    struct Piece {
        std::vector<uint8_t> bytes;
        std::string comment;
    };
    // room: the receiver's buffer the splitter follows (kMsgbufSize, as the program's and the
    // unit's receivers have).
    explicit FrameSplitter(const char* radioName = nullptr, std::size_t room = kMsgbufSize)
        : rx(room), radioName(radioName) {}
    // Takes one byte; true with the piece it completed (a frame, a dropped frame, or the noise
    // that came before a frame's start).
    bool take(uint8_t byte, Piece& piece);
    // Bytes not yet part of a piece, as one last piece; false when there are none.
    bool flush(Piece& piece);

private:
    MsgReceiver rx;
    std::vector<uint8_t> pending;
    std::vector<uint8_t> noise;
    const char* radioName;
};

// What the operator is told, once, when trace lines were lost.
constexpr const char* kTraceProblem = "Problem writing trace";

// Written without ever waiting: a line the file does not take at once is lost and counted, and
// so is every line of a trace whose file could not be opened.
class LinkTrace {
public:
    ~LinkTrace() { close(); }
    // Appends to path, writing the header first; false when it cannot be opened (the lines are
    // then counted as lost).
    bool open(const std::string& path, const std::string& header, double now,
              const char* radioName = nullptr);
    // Between open and close, whether or not the file could be opened.
    bool active() const { return wanted; }
    // Lines of the last trace that did not reach the file, also after close.
    unsigned long linesLost() const { return out.linesLost(); }
    void sent(const uint8_t* bytes, std::size_t n, double now);
    void received(const uint8_t* bytes, std::size_t n, double now);
    void note(const std::string& text, double now);
    // Writes what is pending and closes the file.
    void close();

private:
    void feed(FrameSplitter& splitter, char direction, const uint8_t* bytes, std::size_t n, double now);
    void write(const std::string& line);

    LineAppender out;
    bool wanted = false;
    double opened = 0;
    double last = 0;  // time of the latest line, for what close still writes
    FrameSplitter sentFrames;
    FrameSplitter receivedFrames;
};
