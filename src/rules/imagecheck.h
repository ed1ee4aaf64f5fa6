// Everything the editors would refuse in a decoded model, each problem with its place.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/data.h"

// What a channel's values break, as the channel editor's rules see them: "RX 146.5230 is not on
// the 5 kHz steps of 136-174 MHz: nearest 146.5200 or 146.5250", "TX aux 67.05 is no CTCSS tone
// or CDCSS code".
std::vector<std::string> channelProblems(const ChannelRecord& channel);
// The same for a plan row, where the receive frequency is the row's Frequency and needs no name.
std::vector<std::string> planChannelProblems(const ChannelRecord& channel);

// "scan A slot 5: channel 40 is not programmed" and the other scan-list rules.
std::vector<std::string> scanListProblems();

// Every problem of the model: channels, scan lists, band and modifier, heading.
std::vector<std::string> modelProblems();

// Why an image with this band code byte cannot be opened as the radio type.
std::string undecodableProblem(uint8_t bandCode, uint8_t radioType);
