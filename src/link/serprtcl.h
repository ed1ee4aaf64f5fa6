// Message layer over the serial driver: opens the link, sends framed messages, receives frames.
#pragma once

#include "link/frame.h"

#include <cstdint>
#include <string>

// Opens COM port 1 or 2 at 9600 8N1 with an empty ring and the receiver hunting for a frame.
// With TARVO_TRACE naming a file, every byte sent and taken is traced there until SE_Close.
void SE_Init(unsigned char port);
// As SE_Init, on the terminal device at device; portName is what the trace calls it.
void SE_InitDevice(const std::string& portName, const std::string& device);
void SE_Close();
// Sends the payload as one frame; the result of sending the checksum byte (0 sent, -1 not).
int SE_SendMsg(const uint8_t* data, unsigned n);
// Takes at most one received byte; the payload when that byte completed a frame, otherwise null.
const uint8_t* SE_GetMsg();
// Takes waiting bytes up to the one that completes a frame; the payload, or null once none wait.
const uint8_t* SE_NextMsg();
// Payload length of the frame returned last.
unsigned SE_MsgLength();
// Frames begun and lost (broken, overlong, bad checksum) since SE_Init.
unsigned SE_DroppedFrames();
// A line in the trace of the open link ("cancelled"); nothing without a trace.
void SE_TraceNote(const std::string& note);
