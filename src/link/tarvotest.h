// Programmer requests, the handling of the unit's replies, and the state of one exchange
// as the Communications dialog drives it.
#pragma once

#include "data/data.h"
#include "link/linkstate.h"
#include "link/reply.h"

#include <cstdint>
#include <string>

// Sends the request of option 1 blank check, 2 read, 3 program, 4 version, 5 set EPROM type;
// 0 and nothing sent for any other option.
unsigned char callOption(Link& link, unsigned char option);
// Answers a block request from FileBuffer; a block outside the image is not sent. Always 0.
unsigned char ProgEprom(Link& link, unsigned short address, unsigned short count, const uint8_t* request);

// Takes at most one received byte; true when it completed a reply that ended the exchange.
bool checkMessage(Link& link, uint32_t now);
// Takes every waiting byte, stopping at the one that completes a reply ending the exchange;
// true when such a reply came.
bool checkWaitingMessages(Link& link, uint32_t now);

// Whole seconds of a monotonic clock, the time base of Start.
uint32_t linkClock();
// Clears the result of the previous exchange (text, ending, progress, coverage) for a request of
// option, whose read blocks go into image (2048 bytes); sends nothing yet. From now on only
// replies that answer this request are taken.
void prepareExchange(Link& link, unsigned char option, uint8_t* image = FileBuffer);
// Sends the request prepared last.
void sendPreparedRequest(Link& link);
// prepareExchange, then sendPreparedRequest.
void beginExchange(Link& link, unsigned char option, uint8_t* image = FileBuffer);
