// Everything a link to the programmer unit keeps between calls, from the serial driver up to
// the exchange the operation is running. A host owns one and passes it to every step of an
// operation, so two links (a port probe beside an operation, a test beside another) share
// nothing. Each layer's functions (pcserial, serprtcl, tarvotest, exchange) work on their part.
#pragma once

#include <termios.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

#include "data/data.h"
#include "link/frame.h"
#include "link/reply.h"
#include "link/ring.h"
#include "link/trace.h"

// Time-out of an exchange, in seconds, unless the flow sets another.
constexpr uint8_t kExchangeTimeoutSecs = 5;

struct Link {
    Link() = default;
    // A link still open is closed, its receiver thread stopped: a program may end with the
    // port open, and a running std::thread would end it with terminate.
    ~Link();
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;

    // The serial driver: the device, the receiver thread and the ring it fills.
    int deviceFd = -1;
    termios lineAtOpen{};  // the device's own settings, put back before it is closed
    int stopFd = -1;       // wakes the receiver to end
    int dataFd = -1;       // signalled by the receiver after it stored bytes
    std::thread receiver;
    ByteRing serialbuf;
    std::atomic<unsigned long> receivedCount{0};
    unsigned long sentCount = 0;

    // The message layer: framing of what is taken, the trace, and the wait for leftovers.
    MsgReceiver receiverState;
    LinkTrace trace;
    struct Settling {
        bool expected = false;  // leftovers may be arriving
        bool running = false;   // SE_Settle has begun waiting
        long long began = 0;
        long long lastByte = 0;
        unsigned long dropped = 0;
    } settling;

    // The exchange: its request, the time-out clock and what its replies brought.
    uint8_t SerialData[kDataBlockRoom] = {};  // outgoing messages are built here
    unsigned char pendingOption = 0;          // the request of the exchange, sent or about to be
    bool requestWaiting = false;              // the line is settling before the request goes out
    uint8_t* readTarget = FileBuffer;
    uint32_t Start = 0;  // linkClock second of the last activity; the time-out counts from it
    // Time-out of the exchange in progress; set before every request.
    uint8_t timeoutSecs = kExchangeTimeoutSecs;
    uint8_t timedOut = 0;                // the exchange ended by time-out; cleared by a new dialog
    unsigned droppedBefore = 0;          // frames the receiver had lost when the exchange began
    std::string stringbuffer;            // result text, empty until a reply ends the exchange
    uint8_t blankFailed = 0;             // a blank check reported a failing address
    ReplyEnd replyEnd = ReplyEnd::None;  // how the last exchange ended, None while it runs
    unsigned linkProgress = 0;  // bytes read (in good blocks) or programmed in this exchange, 0..2048
    ReadCoverage readCoverage;  // what the read blocks of this exchange brought
};
