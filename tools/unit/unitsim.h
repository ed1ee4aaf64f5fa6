// The programmer unit as a byte machine: bytes from the program's line in, its answers out.
// Timing and the pseudo-terminal are the caller's business.
#pragma once

#include "link/frame.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

constexpr unsigned kChipSize = 2048;
constexpr unsigned kReadBlock = 14;  // data bytes a read block carries at most

enum class Fault {
    None,
    Silence,       // never answers
    Noise,         // noise bytes (never kSyn) ahead of every reply
    BadChecksum,   // every reply with a wrong checksum
    BrokenFrame,   // every reply without its kDle kEtx and checksum
    ErrorReply,    // the main request fails with an error reply
    UnknownReply,  // the main request gets a reply with an unknown code
    RefuseType,    // the set-type request is refused
    StopAfter,     // silent after a number of bytes sent
    BadAddress,    // a block outside the chip
    BadCount,      // a block count the frame or the chip cannot hold
    WeakBits,      // some bytes keep a bit that should have gone to 0, reported as programmed
    WriteLie,      // every block accepted, nothing written
    CorruptRead,   // one byte of a read's output changed, at a chosen offset
};

struct UnitConfig {
    Fault fault = Fault::None;
    unsigned stopAfter = 0;  // with StopAfter: bytes sent before the unit falls silent
    unsigned weakBytes = 0;  // with WeakBits: bytes of each programming run that keep a bit
    unsigned corruptAt = 0;  // with CorruptRead: offset of the changed byte in the bytes a read sends
    uint8_t versionMajor = 1;
    uint8_t versionMinor = 2;
    unsigned programBlock = kReadBlock;  // bytes asked for by each block request, 1..14
    // As an autoloader changes chips: a blank chip goes in at the first set-type request after
    // a programming run, so that a batch finds a fresh chip for each radio.
    bool autoload = false;
};

// Parses a fault name as given on the command line ("bad-checksum", "stop-after=40",
// "corrupt-read=100", "weak-bits=3").
bool parseFault(const std::string& text, UnitConfig& config);
// Each name parseFault accepts with what it does, for the help text.
std::vector<std::pair<std::string, std::string>> faultHelp();

class ProgrammerUnit {
public:
    explicit ProgrammerUnit(const UnitConfig& config);

    std::array<uint8_t, kChipSize>& chip() { return memory; }

    // Takes one byte from the line; the bytes the unit sends in answer.
    std::vector<uint8_t> receive(uint8_t byte);
    // True once after each programming run, finished or failed, so the chip can be saved.
    bool takeProgramRunEnded();

private:
    std::vector<uint8_t> answer(const uint8_t* payload, unsigned length);
    std::vector<uint8_t> startRead(unsigned start, unsigned count);
    std::vector<uint8_t> startProgram(unsigned start, unsigned count);
    std::vector<uint8_t> programBlock(const uint8_t* payload, unsigned length);
    std::vector<uint8_t> nextBlockRequest();
    std::vector<uint8_t> blankResult() const;
    // What a cell holds after programming wanted into it.
    uint8_t burnt(uint8_t wanted, uint8_t cell);
    std::vector<uint8_t> endProgramRun(std::vector<uint8_t> reply);
    std::vector<uint8_t> send(const std::vector<uint8_t>& payload);
    std::vector<uint8_t> limitOutput(std::vector<uint8_t> bytes);

    UnitConfig config;
    std::array<uint8_t, kChipSize> memory;
    MsgReceiver receiver;
    bool programming = false;
    unsigned programNext = 0;
    unsigned programEnd = 0;
    unsigned blockNumber = 0;        // block requests sent in this run
    unsigned weakLeft = 0;           // bytes of this run the weak-bits fault still spoils
    uint8_t pendingRequest[5] = {};  // the block request the next data block must answer
    bool programRunEnded = false;
    bool programmedSinceLoad = false;  // with autoload: a programming run ran on this chip
    unsigned long bytesSent = 0;
    uint32_t noiseSeed = 12345;
};
