/*
 * Plays the programmer unit one byte at a time against a chip held in memory, and can misbehave in
 * one chosen way. receive feeds the frame receiver, and a completed request goes through answer to
 * a handler, whose reply is framed by send and cut by limitOutput. A read is answered in one go,
 * while a programming run alternates between block requests and data blocks, with its position
 * kept in members between calls. Faults act at different depths: some replace a block's payload,
 * some damage the frame, some change what reaches the memory.
 */
#include "unitsim.h"

#include "link/codes.h"

#include <algorithm>

namespace {

using Bytes = std::vector<uint8_t>;

// The block of a read or a programming run that a behaviour fault replaces: three good ones first.
constexpr unsigned kFaultBlock = 3;
constexpr uint8_t kUnknownCode = 0x87;
constexpr uint8_t kCorruption = 0x01;  // one bit flipped, the commonest line error

// parseFault and faultHelp both walk this table, so a fault without a row can neither be chosen
// nor listed. A non-null member pointer both makes =N compulsory and says where N is stored.
const struct {
    const char* name;
    Fault fault;
    unsigned UnitConfig::*number;  // the =N value, for the faults that take one
    const char* help;
} faultTable[] = {
    {"silence", Fault::Silence, nullptr, "never answers"},
    {"noise", Fault::Noise, nullptr, "noise bytes before every reply (the replies still arrive)"},
    {"bad-checksum", Fault::BadChecksum, nullptr, "every reply with a wrong checksum"},
    {"broken-frame", Fault::BrokenFrame, nullptr, "every reply cut off before its end"},
    {"error-reply", Fault::ErrorReply, nullptr,
     "version and blank check get an error reply; read and program one at the 4th block"},
    {"unknown-reply", Fault::UnknownReply, nullptr, "as error-reply, with the unknown reply code 0x87"},
    {"refuse-type", Fault::RefuseType, nullptr, "the set-type request is refused (status 0)"},
    {"stop-after", Fault::StopAfter, &UnitConfig::stopAfter, "silent after N bytes sent"},
    {"bad-address", Fault::BadAddress, nullptr, "the 4th read block or block request lies beyond the chip"},
    {"bad-count", Fault::BadCount, nullptr,
     "the 4th read block claims more than it carries; the last block request reaches past the chip"},
    {"corrupt-read", Fault::CorruptRead, &UnitConfig::corruptAt,
     "one bit flipped in byte N (from 0) of what a read sends, frames included"},
    {"weak-bits", Fault::WeakBits, &UnitConfig::weakBytes,
     "the first N bytes of a run that should lose a 1 bit keep one, yet the unit answers OK"},
    {"write-lie", Fault::WriteLie, nullptr, "accepts every block and writes nothing"},
};

// High byte first: address 0x0123 becomes code, 0x01, 0x23. blockHeader keeps the address at the
// same offset, which lets faulty read it from either kind of block.
Bytes addressed(uint8_t code, unsigned address) { return {code, uint8_t(address >> 8), uint8_t(address)}; }

Bytes blockHeader(uint8_t code, unsigned address, unsigned count) {
    return {code, uint8_t(address >> 8), uint8_t(address), uint8_t(count >> 8), uint8_t(count)};
}

// The read block or block request of a faulty unit at the block a behaviour fault hits.
Bytes faulty(Fault fault, Bytes reply) {
    const unsigned address = payloadWord(reply.data(), 1);
    switch (fault) {
    case Fault::ErrorReply: return addressed(kRepError, address);
    case Fault::UnknownReply: return addressed(kUnknownCode, address);
    // kChipSize is 0x0800, so its low byte is zero and changing the high byte is enough: address
    // 42 (0x002A) becomes 2090 (0x082A).
    case Fault::BadAddress: reply[1] = uint8_t((address + kChipSize) >> 8); return reply;
    case Fault::BadCount:
        if (reply[0] == kRepReadBlock)
            reply[4] = uint8_t(reply[4] + 1);  // claims a byte more than it carries
        return reply;
    default: return reply;
    }
}

}  // namespace

// config is written only after the name and number have passed, so a false return leaves it as it
// was. A later call replaces the fault chosen by an earlier one.
bool parseFault(const std::string& text, UnitConfig& config) {
    const std::string::size_type eq = text.find('=');
    const std::string name = text.substr(0, eq);
    for (const auto& f : faultTable) {
        if (name != f.name) continue;
        const bool wantsNumber = f.number != nullptr;
        // Rejects both "stop-after" without a number and "silence=3".
        if (wantsNumber != (eq != std::string::npos)) return false;
        if (wantsNumber) {
            const std::string number = text.substr(eq + 1);
            // The digit test keeps out signs and spaces, which stoul would accept. Nine digits
            // give at most 999999999, which fits a 32-bit unsigned, so stoul cannot throw.
            if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos ||
                number.size() > 9)
                return false;
            config.*f.number = static_cast<unsigned>(std::stoul(number));
        }
        config.fault = f.fault;
        return true;
    }
    return false;
}

std::vector<std::pair<std::string, std::string>> faultHelp() {
    std::vector<std::pair<std::string, std::string>> lines;
    for (const auto& f : faultTable)
        lines.emplace_back(f.number ? std::string(f.name) + "=N" : f.name, f.help);
    return lines;
}

ProgrammerUnit::ProgrammerUnit(const UnitConfig& config) : config(config) {
    memory.fill(0xFF);
    // The parameter hides the member, hence this->. A block size of 0 is raised to 1, because a
    // request for no bytes would never move a run forward; 20 would become 14.
    this->config.programBlock = std::clamp(config.programBlock, 1u, kReadBlock);
}

std::vector<uint8_t> ProgrammerUnit::receive(uint8_t byte) {
    const uint8_t* payload = SE_ReceiveByte(receiver, byte);
    // The length test protects answer, which reads the first payload byte unchecked. Under Silence
    // the request is dropped before answer, so it changes neither the chip nor a run in progress.
    if (!payload || receiver.msglength == 0 || config.fault == Fault::Silence) return {};
    return limitOutput(answer(payload, receiver.msglength));
}

// Reading clears the flag. It is no counter: two runs that end between calls are reported once, so
// ask after each receive.
bool ProgrammerUnit::takeProgramRunEnded() {
    const bool ended = programRunEnded;
    programRunEnded = false;
    return ended;
}

std::vector<uint8_t> ProgrammerUnit::answer(const uint8_t* p, unsigned length) {
    const uint8_t code = p[0];
    // Applies to version and blank check only; reads and programming runs get the same two faults
    // through faulty, at their fourth block.
    const bool mainFails = config.fault == Fault::ErrorReply || config.fault == Fault::UnknownReply;
    const uint8_t failCode = config.fault == Fault::ErrorReply ? kRepError : kUnknownCode;
    if (code != kReqDataBlock) programming = false;  // a new request ends a run left unfinished
    switch (code) {
    case kReqVersion:
        return send(mainFails ? addressed(failCode, 0)
                              : Bytes{kRepVersion, config.versionMajor, config.versionMinor});
    case kReqBlank: return send(mainFails ? addressed(failCode, 0) : blankResult());
    case kReqSetType:
        // The flag makes repeated set-type requests harmless: only the first one after a run
        // blanks the memory, and a chip loaded through chip() survives until a run has ended.
        if (config.autoload && programmedSinceLoad) memory.fill(0xFF);
        programmedSinceLoad = false;
        return send({kRepSetType, uint8_t(config.fault == Fault::RefuseType ? 0 : 1)});
    // The length is checked first because the count lies in the last two bytes of the block
    // header. A shorter request gets no answer.
    case kReqRead: return length >= kBlockHeader ? startRead(payloadWord(p, 1), payloadWord(p, 3)) : Bytes{};
    case kReqProgram:
        return length >= kBlockHeader ? startProgram(payloadWord(p, 1), payloadWord(p, 3)) : Bytes{};
    case kReqDataBlock: return programBlock(p, length);
    default: return {};  // the unit does not answer what it does not know
    }
}

std::vector<uint8_t> ProgrammerUnit::blankResult() const {
    const auto used = std::find_if(memory.begin(), memory.end(), [](uint8_t b) { return b != 0xFF; });
    // 0xFFFF stands for a blank chip and cannot be mistaken for a used address, since those end at
    // 2047.
    const unsigned address = used == memory.end() ? 0xFFFF : unsigned(used - memory.begin());
    return addressed(kRepBlank, address);
}

// Sends all blocks without waiting for the host, then a block with count 0 as the end mark.
// Reading 30 bytes from 0 gives blocks of 14, 14 and 2, then the mark at address 30. A range past
// the chip is cut: 20 bytes from 2040 give one block of 8. A start beyond the chip gives the mark
// alone.
std::vector<uint8_t> ProgrammerUnit::startRead(unsigned start, unsigned count) {
    const unsigned end = std::min(start + count, kChipSize);
    Bytes line;
    unsigned block = 0;
    for (unsigned address = std::min(start, kChipSize); address < end; address += kReadBlock) {
        const unsigned n = std::min(kReadBlock, end - address);
        Bytes reply = blockHeader(kRepReadBlock, address, n);
        reply.insert(reply.end(), memory.begin() + address, memory.begin() + address + n);
        // The data is already appended, so a changed header no longer agrees with what follows it.
        // In a read from 0 the fourth block is at address 42; reads of 42 bytes or fewer never
        // reach it.
        if (block++ == kFaultBlock) reply = faulty(config.fault, reply);
        const Bytes framed = send(reply);
        line.insert(line.end(), framed.begin(), framed.end());
        if (reply[0] != kRepReadBlock) return line;  // an error or unknown reply ends the read
    }
    const Bytes last = send(blockHeader(kRepReadBlock, end, 0));
    line.insert(line.end(), last.begin(), last.end());
    // The offset counts from the start of each read's output. One beyond the end changes nothing.
    if (config.fault == Fault::CorruptRead && config.corruptAt < line.size())
        line[config.corruptAt] ^= kCorruption;
    return line;
}

// Resets the state of the run, so the fault block and the weak bytes are counted afresh each time.
// With a count of 0, or a start beyond the chip, the run ends at once with a zero-count request.
std::vector<uint8_t> ProgrammerUnit::startProgram(unsigned start, unsigned count) {
    programming = true;
    programNext = std::min(start, kChipSize);
    programEnd = std::min(start + count, kChipSize);
    blockNumber = 0;
    weakLeft = config.fault == Fault::WeakBits ? config.weakBytes : 0;
    return nextBlockRequest();
}

std::vector<uint8_t> ProgrammerUnit::nextBlockRequest() {
    const unsigned left = programEnd - programNext;
    if (left == 0) return endProgramRun(blockHeader(kRepBlockRequest, programNext, 0));
    unsigned n = std::min(config.programBlock, left);
    if (config.fault == Fault::BadCount && n == left) ++n;  // the last block reaches past the chip
    Bytes request = blockHeader(kRepBlockRequest, programNext, n);
    if (blockNumber++ == kFaultBlock) request = faulty(config.fault, request);
    // An error or unknown reply ends the run here, before the copy: it has three bytes, not the
    // five that pendingRequest takes.
    if (request[0] != kRepBlockRequest) return endProgramRun(request);
    // Keeps the request as sent, faults included. A host that echoes a bad address therefore
    // matches it, and is then turned down by the chip size check in programBlock.
    std::copy(request.begin(), request.end(), pendingRequest);
    return send(request);
}

std::vector<uint8_t> ProgrammerUnit::programBlock(const uint8_t* p, unsigned length) {
    if (!programming) return length >= 3 ? send(addressed(kRepError, payloadWord(p, 1))) : Bytes{};
    const unsigned address = payloadWord(pendingRequest, 1);
    const unsigned count = pendingRequest[4];
    // The length is compared first, so std::equal stays inside the payload. The code byte is left
    // out because request and data block have different codes; address and count must be echoed
    // exactly.
    const bool matches =
        length == kBlockHeader + count && std::equal(p + 1, p + kBlockHeader, pendingRequest + 1);
    if (!matches || address + count > kChipSize) return endProgramRun(addressed(kRepError, address));
    // WriteLie skips the whole loop, including the test for bits that cannot return to 1, so even
    // an impossible block is accepted.
    for (unsigned i = 0; i < count && config.fault != Fault::WriteLie; ++i) {
        const uint8_t wanted = p[kBlockHeader + i];
        uint8_t& cell = memory[address + i];
        // With cell 0xF0, wanted 0x30 passes but 0x0F fails. Bytes of the block written before the
        // failing one stay written.
        if (wanted & ~cell)
            return endProgramRun(addressed(kRepError, address + i));  // a 0 bit cannot become 1
        cell = burnt(wanted, cell);
    }
    programNext = address + count;
    return nextBlockRequest();
}

// Relies on the caller having ruled out 0 to 1 changes. Only bytes that lose a bit use up
// weakLeft. Wanted 0xF3 over 0xFF clears 0x0C; the lowest of those bits, 0x04, is kept and the
// cell becomes 0xF7.
uint8_t ProgrammerUnit::burnt(uint8_t wanted, uint8_t cell) {
    const uint8_t clearing = uint8_t(cell & ~wanted);
    if (clearing == 0 || weakLeft == 0) return wanted;
    --weakLeft;
    return uint8_t(wanted | (clearing & -clearing));  // the lowest of the bits stays 1
}

// Failed runs come through here too, so they also raise the flag for saving the chip and count as
// use for the autoloader.
std::vector<uint8_t> ProgrammerUnit::endProgramRun(std::vector<uint8_t> reply) {
    programming = false;
    programRunEnded = true;
    programmedSinceLoad = true;
    return send(reply);
}

std::vector<uint8_t> ProgrammerUnit::send(const std::vector<uint8_t>& payload) {
    Bytes frame = SE_BuildFrame(payload.data(), static_cast<unsigned>(payload.size()));
    switch (config.fault) {
    case Fault::BadChecksum: frame.back() ^= 0x5A; break;
    case Fault::BrokenFrame: frame.resize(frame.size() - 3); break;
    case Fault::Noise: {
        Bytes noise;
        // One to eight bytes, drawn anew for each frame, so every block of a read has its own. The
        // seed starts at a fixed value, which makes the noise repeatable; the first frame gets two
        // bytes.
        const unsigned n = 1 + noiseSeed % 8;
        for (unsigned i = 0; i < n; ++i) {
            noiseSeed = noiseSeed * 1103515245u + 12345u;
            const uint8_t b = uint8_t(noiseSeed >> 16);
            noise.push_back(b == kSyn ? uint8_t(0x00) : b);
        }
        frame.insert(frame.begin(), noise.begin(), noise.end());
        break;
    }
    default: break;
    }
    return frame;
}

std::vector<uint8_t> ProgrammerUnit::limitOutput(std::vector<uint8_t> bytes) {
    if (config.fault == Fault::StopAfter) {
        // The limit covers the unit's whole life, not one reply. With stop-after=40, replies of 30
        // and 25 bytes pass 30 and 10, then nothing. Requests are still carried out after that, so
        // programming can go on changing the chip.
        const unsigned long room = config.stopAfter > bytesSent ? config.stopAfter - bytesSent : 0;
        if (bytes.size() > room) bytes.resize(room);
    }
    bytesSent += bytes.size();
    return bytes;
}
