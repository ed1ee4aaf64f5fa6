// Message layer over the serial driver: opens the link, sends framed messages, receives frames.
#pragma once

#include "link/frame.h"
#include "link/linkstate.h"

#include <cstdint>
#include <string>

// What opening the link found. A port that another program holds is left alone: nothing is
// sent, no setting changed, and the link stays closed. A port that does not exist opens as a
// link on which every exchange times out.
struct LinkOpening {
    bool inUse = false;
    std::string port;  // "COM1", or the name the front end gives the device
    std::string device;
};

// Opens COM port 1 or 2 at 9600 8N1 with an empty ring and the receiver hunting for a frame.
// With TARVO_TRACE naming a file, every byte sent and taken is traced there until SE_Close.
LinkOpening SE_Init(Link& link, unsigned char port);
// As SE_Init, on the terminal device at device; portName is what the messages call it.
LinkOpening SE_InitDevice(Link& link, const std::string& portName, const std::string& device);
void SE_Close(Link& link);
// A stop signal ends the program from outside the flow that owns the link: the link open now,
// if any, is closed, so that nothing more goes out on the line.
void closeOpenLinkOnStop();
// Once in a run, after the first link whose trace lost lines: "Problem writing trace: 3 lines
// lost"; empty otherwise.
std::string SE_TraceProblem(const Link& link);

// Bytes still arriving from an earlier exchange (the rest of a cancelled read) are no answer to
// the next request. From SE_Init, and after SE_ExpectLeftovers, SE_Settle takes every waiting
// byte and drops it, until the line has been quiet for kQuietMs (a frame of the unit's longest
// reply at 9600 baud is 46 ms), or at most kSettleLimitMs (a whole read's replies take under
// 6.5 s, every byte stuffed).
constexpr long long kQuietMs = 50;
constexpr long long kSettleLimitMs = 8000;
// The line is quiet at nowMs for a settling begun at began whose last byte came at lastByte.
bool lineSettled(long long began, long long lastByte, long long nowMs);
// The exchange just ended may leave replies behind.
void SE_ExpectLeftovers(Link& link);
// Whether the next request must wait for SE_Settle.
bool SE_LeftoversExpected(const Link& link);
// One step of the wait: drops what is waiting; true once the line has settled.
bool SE_Settle(Link& link, long long nowMs);
// Sends the payload as one frame; the result of sending the checksum byte (0 sent, -1 not).
int SE_SendMsg(Link& link, const uint8_t* data, unsigned n);
// Takes at most one received byte; the payload when that byte completed a frame, otherwise null.
const uint8_t* SE_GetMsg(Link& link);
// Takes waiting bytes up to the one that completes a frame; the payload, or null once none wait.
const uint8_t* SE_NextMsg(Link& link);
// Payload length of the frame returned last.
unsigned SE_MsgLength(const Link& link);
// Frames begun and lost (broken, overlong, bad checksum) since SE_Init.
unsigned SE_DroppedFrames(const Link& link);
// A line in the trace of the open link ("cancelled"); nothing without a trace.
void SE_TraceNote(Link& link, const std::string& note);
