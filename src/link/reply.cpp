/*
 * Turns one reply payload into a ReplyEffect that tells the caller what to do next. interpretReply
 * checks the length against the code first, so the handlers read their fixed fields without
 * checking again. A handler either ends the exchange, usually with a text, or describes a block to
 * send or one just stored. Nothing here sends or keeps state between calls; the only outside
 * memory written is the image in readBlock and the out buffer in buildDataBlock.
 */
#include "link/reply.h"

#include "data/data.h"
#include "link/codes.h"

#include <cstdio>
#include <cstring>

namespace {

// The format must hold exactly one integer conversion; text beyond 63 characters is cut off.
std::string formatted(const char* format, unsigned value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The end is exclusive: address 0x7FF with count 1 gives 2048 and passes, count 2 does not. The
// sum cannot wrap for 16-bit fields.
bool withinImage(unsigned address, unsigned count) { return address + count <= kImageSize; }

ReplyEffect ending(ReplyEnd end, std::string text) {
    ReplyEffect effect;
    effect.ended = true;
    effect.end = end;
    effect.text = std::move(text);
    return effect;
}

// The width of 4 includes the prefix: 0x10 prints as "0x10", 5 as " 0x5", and 0 as three spaces
// and a 0, without prefix.
ReplyEffect errorAt(ReplyEnd end, unsigned address) {
    return ending(end, formatted("Error at %#4x", address));
}

ReplyEffect invalid(uint8_t code) {
    return ending(ReplyEnd::Invalid, formatted("\n\nReceived Invalid Message Cmd = %d", code));
}

// Shortest payload each reply needs for its fields; 0 for an unknown code.
unsigned fieldsNeeded(uint8_t code) {
    switch (code) {
    case kRepVersion:
    case kRepBlank:
    case kRepError: return 3;
    case kRepBlockRequest:
    case kRepReadBlock: return kBlockHeader;
    case kRepSetType: return 2;
    default: return 0;
    }
}

ReplyEffect versionReply(const uint8_t* p) {
    char text[64];
    std::snprintf(text, sizeof text, "Tarvo V%d.%d", p[1], p[2]);
    return ending(ReplyEnd::Version, text);
}

ReplyEffect blankReply(const uint8_t* p) {
    const unsigned address = payloadWord(p, 1);
    // 0xFFFF lies far outside the image, so it cannot be confused with the address of a byte that
    // is not blank.
    if (address == 0xFFFF) return ending(ReplyEnd::BlankPass, "Blank Check PASS");
    return ending(ReplyEnd::BlankFail, formatted("Blank Check FAIL Addr %04X hex ", address));
}

ReplyEffect blockRequest(const uint8_t* p) {
    const unsigned address = payloadWord(p, 1);
    const unsigned count = p[4];
    // A count of zero is the unit's sign that it wants no more data, so it is tested before the
    // bounds and the address is ignored.
    if (count == 0) return ending(ReplyEnd::ProgramComplete, "Programming Complete!");
    if (!withinImage(address, count)) return errorAt(ReplyEnd::BadBlock, address);
    ReplyEffect effect;
    effect.blockTraffic = true;
    effect.sendBlock = true;
    effect.address = static_cast<uint16_t>(address);
    effect.count = static_cast<uint16_t>(count);
    effect.progress = count;
    return effect;
}

ReplyEffect readBlock(const uint8_t* p, unsigned length, uint8_t* image) {
    const unsigned address = payloadWord(p, 1);
    const unsigned count = payloadWord(p, 3);
    if (count == 0) return ending(ReplyEnd::ReadComplete, "EPROM Read");
    // The subtraction cannot wrap, because interpretReply has already required kBlockHeader bytes.
    // With 16 bytes after the header, a count of 16 is stored, while 17 ends the exchange before
    // the image is touched.
    if (count > length - kBlockHeader || !withinImage(address, count))
        return errorAt(ReplyEnd::BadBlock, address);
    std::memcpy(image + address, p + kBlockHeader, count);
    ReplyEffect effect;
    effect.blockTraffic = true;
    effect.progress = count;
    effect.storedBlock = true;
    effect.address = static_cast<uint16_t>(address);
    effect.count = static_cast<uint16_t>(count);
    return effect;
}

ReplyEffect setTypeReply(const uint8_t* p) {
    if (p[1] != 0) return ending(ReplyEnd::TypeSet, "");
    return ending(ReplyEnd::TypeRefused, "Unable to Set EPROM Type");
}

}  // namespace

void ReadCoverage::mark(unsigned address, unsigned count) {
    // Stops at the image's end, since bitset::set throws beyond it. An address marked twice still
    // counts once.
    for (unsigned a = address; a < address + count && a < unsigned(kImageSize); ++a) arrived.set(a);
}

unsigned buildDataBlock(const uint8_t* image, unsigned address, unsigned count, const uint8_t* request,
                        uint8_t* out) {
    // The second test matters for a count of 2048 at address 0: it lies within the image but
    // leaves no room for the header in out.
    if (!withinImage(address, count) || count > kDataBlockRoom - kBlockHeader) return 0;
    out[0] = kReqDataBlock;
    // Address and count go back exactly as the unit sent them; only the code differs.
    std::memcpy(out + 1, request + 1, kBlockHeader - 1);
    std::memcpy(out + kBlockHeader, image + address, count);
    return kBlockHeader + count;
}

bool replyAnswers(uint8_t requestCode, uint8_t replyCode) {
    static const struct {
        uint8_t request;
        uint8_t reply;
    } answers[] = {
        {kReqVersion, kRepVersion}, {kReqBlank, kRepBlank},     {kReqProgram, kRepBlockRequest},
        {kReqRead, kRepReadBlock},  {kReqSetType, kRepSetType},
    };
    // Codes outside the protocol's range pass here so that interpretReply can end the exchange as
    // invalid instead of the frame being ignored.
    if (replyCode == kRepError || replyCode < kRepVersion || replyCode > kRepSetType) return true;
    for (const auto& a : answers)
        if (a.reply == replyCode) return a.request == requestCode;
    return false;
}

ReplyEffect interpretReply(const uint8_t* payload, unsigned length, uint8_t* image) {
    if (length == 0) return {};  // an empty frame carries no code: taken as noise
    const uint8_t code = payload[0];
    const unsigned needed = fieldsNeeded(code);
    if (needed == 0 || length < needed) return invalid(code);
    switch (code) {
    case kRepVersion: return versionReply(payload);
    case kRepBlank: return blankReply(payload);
    case kRepBlockRequest: return blockRequest(payload);
    case kRepReadBlock: return readBlock(payload, length, image);
    case kRepError: return errorAt(ReplyEnd::UnitError, payloadWord(payload, 1));
    // Only kRepSetType gets here: fieldsNeeded gave 0 for unknown codes, and those have already
    // returned.
    default: return setTypeReply(payload);
    }
}
