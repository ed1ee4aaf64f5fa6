// What the program does with each reply of the programmer unit: pure logic on the payload
// and the image, so that any reply can be checked without a line.
#pragma once

#include "data/data.h"

#include <bitset>
#include <cstdint>
#include <string>

// How the last exchange was ended by a reply.
enum class ReplyEnd : uint8_t {
    None,             // no reply ended it (running, cancelled or timed out)
    Version,          // "Tarvo V%d.%d"
    BlankPass,        // "Blank Check PASS"
    BlankFail,        // "Blank Check FAIL Addr %04X hex "
    ProgramComplete,  // "Programming Complete!"
    ReadComplete,     // "EPROM Read": the only ending of a read that read the chip
    TypeSet,          // set-type success, no text
    TypeRefused,      // "Unable to Set EPROM Type"
    UnitError,        // error reply: "Error at %#4x"
    BadBlock,         // a block outside its frame or the image: "Error at %#4x" with its address
    Invalid,          // unknown code, or a reply too short for its fields
};

// What one received reply does.
struct ReplyEffect {
    bool ended = false;
    ReplyEnd end = ReplyEnd::None;
    std::string text;
    bool blockTraffic = false;  // block request or read block: pushes the time-out on
    unsigned progress = 0;      // bytes stored into or requested from the image
    bool sendBlock = false;     // answer with the data block of address and count
    bool storedBlock = false;   // a read block stored at address and count
    uint16_t address = 0;
    uint16_t count = 0;
};
// Whether a reply with replyCode may answer the request with requestCode. Each request has its
// own reply; the error reply, and a code the protocol does not have (an invalid message), may
// answer any. A reply of the protocol to another request is left over from an earlier exchange.
bool replyAnswers(uint8_t requestCode, uint8_t replyCode);

// Acts on a reply payload of the given length; read data goes into the 2048-byte image.
// Never reads past the payload or touches the image outside its bounds.
ReplyEffect interpretReply(const uint8_t* payload, unsigned length, uint8_t* image);

// What the read blocks of one exchange brought, whatever buffer they went into: the addresses
// that arrived in good blocks, and the frames lost on the line meanwhile. A read-back is good
// only when it is whole: every address arrived and no frame was lost.
struct ReadCoverage {
    std::bitset<kImageSize> arrived;
    unsigned droppedFrames = 0;

    void mark(unsigned address, unsigned count);
    unsigned bytes() const { return static_cast<unsigned>(arrived.count()); }
    bool whole() const { return droppedFrames == 0 && arrived.all(); }
};

constexpr unsigned kDataBlockRoom = 2048;  // the buffer buildDataBlock writes into
// Builds the data block for a block request into out (kDataBlockRoom bytes); its length,
// or 0 when the block does not lie within the image.
unsigned buildDataBlock(const uint8_t* image, unsigned address, unsigned count, const uint8_t* request,
                        uint8_t* out);
