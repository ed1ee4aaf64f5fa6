/*
 * Checks the simulated programming unit directly, with no process or terminal between: requests go
 * in as bytes, and the answers are compared as raw bytes or as unpacked payloads. talk frames one
 * request and feeds it to the unit, ask unpacks what comes back, and programRun plays the
 * program's side of a programming run by answering block requests until something else arrives.
 * The first group of tests covers normal behaviour, the second the faults the unit can be told to
 * show. A unit keeps its chip and its run state between calls, so the order of requests within a
 * test matters.
 */
#include "unitsim.h"

#include "link/reply.h"
#include "link/test_bytes.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The unit's answer to one request frame, as bytes on the line.
Bytes talk(ProgrammerUnit& unit, const Bytes& request) {
    // The unit takes single bytes, so what each one yields is joined; a request that gets no
    // answer leaves the result empty.
    Bytes line;
    for (uint8_t b : SE_BuildFrame(request.data(), static_cast<unsigned>(request.size()))) {
        const Bytes out = unit.receive(b);
        line.insert(line.end(), out.begin(), out.end());
    }
    return line;
}

// Shows only frames that unpack correctly. Noise and damaged frames vanish here, so a test about
// those has to look at the raw bytes from talk.
std::vector<Bytes> ask(ProgrammerUnit& unit, const Bytes& request) { return payloadsIn(talk(unit, request)); }

// Both requests cover the whole chip: address 0x0000, then the count 0x0800 = 2048, high byte
// first.
const Bytes kReadAll = {0x04, 0x00, 0x00, 0x08, 0x00};
const Bytes kProgramAll = {0x03, 0x00, 0x00, 0x08, 0x00};

// The i >> 7 term alters the pattern from one run of 128 bytes to the next: with salt 0, byte 0 is
// 0x00 and byte 128 is 0x80 ^ 0x01 = 0x81. Different salts give different images.
void pattern(uint8_t* image, unsigned salt) {
    for (unsigned i = 0; i < kChipSize; ++i) image[i] = static_cast<uint8_t>((i * 31 + salt) ^ (i >> 7));
}

// Runs a programming exchange as the program answers it, with the program's own block builder.
// The replies that are not block requests with a count (the last is the one that ended it).
std::vector<Bytes> programRun(ProgrammerUnit& unit, const uint8_t* image, unsigned& blocks) {
    blocks = 0;
    std::vector<Bytes> replies = ask(unit, kProgramAll);
    // Goes on while the unit sends a single block request with a count. The order of the tests
    // matters: an unanswered request leaves replies empty, and replies with other codes can be
    // shorter than the five bytes needed to look at the count.
    while (replies.size() == 1 && replies[0][0] == 0x83 && replies[0][4] != 0) {
        const Bytes& request = replies[0];
        uint8_t block[2048];
        const unsigned n =
            buildDataBlock(image, request[1] * 256u + request[2], request[4], request.data(), block);
        // For a request that reaches outside the image the builder returns 0. The refused request
        // is then the result, which is how the tests see a bad address or count, and blocks holds
        // the number answered before it.
        if (n == 0) return replies;
        ++blocks;
        // request refers into replies, so it must not be used after this assignment.
        replies = ask(unit, Bytes(block, block + n));
    }
    return replies;
}

TEST(UnitSimulator, AnswersVersionTypeAndBlank) {
    UnitConfig config;
    config.versionMajor = 3;
    config.versionMinor = 14;
    ProgrammerUnit unit(config);
    EXPECT_EQ(ask(unit, {0x01}), std::vector<Bytes>{(Bytes{0x81, 3, 14})});
    EXPECT_EQ(ask(unit, {0x06, 0x01}), std::vector<Bytes>{(Bytes{0x86, 0x01})});
    EXPECT_EQ(ask(unit, {0x02}), std::vector<Bytes>{(Bytes{0x82, 0xFF, 0xFF})});
    unit.chip()[0x1F0] = 0xFE;
    // Two bytes are now not blank, and the answer must name the lower one, 0x1F0.
    unit.chip()[0x7FF] = 0x00;
    EXPECT_EQ(ask(unit, {0x02}), std::vector<Bytes>{(Bytes{0x82, 0x01, 0xF0})});
}

TEST(UnitSimulator, UnknownRequestsGetNoAnswer) {
    ProgrammerUnit unit{UnitConfig{}};
    // talk is used rather than ask, so stray bytes would show as well. The three requests are an
    // unknown code, an empty payload and a read that stops before its address is complete.
    EXPECT_TRUE(talk(unit, {0x07}).empty());
    EXPECT_TRUE(talk(unit, {}).empty());
    EXPECT_TRUE(talk(unit, {0x04, 0x00}).empty());
}

TEST(UnitSimulator, ReadSendsTheChipInBlocksTheProgramAccepts) {
    ProgrammerUnit unit{UnitConfig{}};
    pattern(unit.chip().data(), 7);
    unit.chip()[0x10] = 0x10;  // stuffing on the way
    const std::vector<Bytes> blocks = ask(unit, kReadAll);
    // (2048 + 13) / 14 = 147 data blocks, the last with 4 bytes, and one empty block that closes
    // the read.
    ASSERT_EQ(blocks.size(), (kChipSize + kReadBlock - 1) / kReadBlock + 1);
    uint8_t image[kChipSize];
    std::memset(image, 0xFF, sizeof image);
    unsigned expectedAddress = 0;
    for (size_t i = 0; i < blocks.size(); ++i) {
        const Bytes& b = blocks[i];
        ASSERT_LE(b.size(), kMaxPayload);
        ASSERT_EQ(b[1] * 256u + b[2], expectedAddress) << i;
        const ReplyEffect effect = interpretReply(b.data(), static_cast<unsigned>(b.size()), image);
        if (i + 1 < blocks.size()) {
            ASSERT_FALSE(effect.ended) << i;
            // Advancing by the progress that the program's own interpreter reports ties each
            // block's address to the bytes accepted so far; the closing block must then stand at
            // 2048.
            expectedAddress += effect.progress;
        } else {
            EXPECT_EQ(effect.end, ReplyEnd::ReadComplete);
        }
    }
    EXPECT_EQ(expectedAddress, kChipSize);
    EXPECT_EQ(0, std::memcmp(image, unit.chip().data(), kChipSize));
}

TEST(UnitSimulator, PartialReadCoversWhatWasAskedFor) {
    ProgrammerUnit unit{UnitConfig{}};
    const std::vector<Bytes> blocks = ask(unit, {0x04, 0x07, 0xF0, 0x01, 0x00});  // runs past the chip
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks[0].size(), 5u + 14u);
    // 0x07F0 is 2032, so 16 of the 256 bytes asked for exist: 14 in the first block and 2 at
    // 0x07FE. The closing block carries the address just past the chip.
    EXPECT_EQ((Bytes(blocks[1].begin(), blocks[1].begin() + 5)), (Bytes{0x84, 0x07, 0xFE, 0x00, 0x02}));
    EXPECT_EQ(blocks[2], (Bytes{0x84, 0x08, 0x00, 0x00, 0x00}));
}

TEST(UnitSimulator, ProgrammingWritesTheImageBlockByBlock) {
    // Neither 14 nor 5 divides 2048, so those runs end with a short block. The three sizes take
    // 147, 410 and 2048 blocks.
    for (unsigned blockSize : {14u, 5u, 1u}) {
        SCOPED_TRACE(blockSize);
        UnitConfig config;
        config.programBlock = blockSize;
        ProgrammerUnit unit(config);
        uint8_t image[kChipSize];
        pattern(image, blockSize);
        unsigned blocks;
        const std::vector<Bytes> last = programRun(unit, image, blocks);
        ASSERT_EQ(last.size(), 1u);
        EXPECT_EQ(last[0], (Bytes{0x83, 0x08, 0x00, 0x00, 0x00}));
        EXPECT_EQ(blocks, (kChipSize + blockSize - 1) / blockSize);
        EXPECT_EQ(0, std::memcmp(image, unit.chip().data(), kChipSize));
        // Reading the flag clears it, so a run is reported once.
        EXPECT_TRUE(unit.takeProgramRunEnded());
        EXPECT_FALSE(unit.takeProgramRunEnded());
    }
}

TEST(UnitSimulator, AutoloadPutsInABlankChipForTheNextRadioOnly) {
    for (bool autoload : {false, true}) {
        SCOPED_TRACE(autoload);
        UnitConfig config;
        config.autoload = autoload;
        ProgrammerUnit unit(config);
        uint8_t image[kChipSize];
        pattern(image, 7);
        // The chip that came loaded stays until a programming run has been on it.
        unit.chip()[5] = 0x00;
        ask(unit, {0x06, 0x01});
        EXPECT_EQ(unit.chip()[5], 0x00);
        // Programming can only clear bits, so the byte zeroed above has to be blank again before
        // the run. The image wants 0xA2 there, and the run would otherwise end in an error at
        // address 5.
        unit.chip()[5] = 0xFF;
        unsigned blocks;
        programRun(unit, image, blocks);
        // The read-back of the same radio sees the programmed chip.
        ask(unit, kReadAll);
        EXPECT_EQ(0, std::memcmp(image, unit.chip().data(), kChipSize));
        ask(unit, {0x06, 0x01});
        // Setting the type after a run stands for the next radio. The chip is blank again only
        // with autoload, so the comparison must equal the switch.
        EXPECT_EQ(ask(unit, {0x02}) == std::vector<Bytes>{(Bytes{0x82, 0xFF, 0xFF})}, autoload);
    }
}

TEST(UnitSimulator, BitsOnlyGoFromOneToZero) {
    ProgrammerUnit unit{UnitConfig{}};
    uint8_t image[kChipSize];
    std::memset(image, 0x30, sizeof image);
    std::memset(unit.chip().data(), 0xF0, kChipSize);  // 0x30 fits under 0xF0 everywhere...
    unit.chip()[0x123] = 0x20;                         // ...but not here
    unsigned blocks;
    const std::vector<Bytes> last = programRun(unit, image, blocks);
    ASSERT_EQ(last.size(), 1u);
    // 0x30 needs bit 4 set where the chip holds 0x20, so byte 0x123 cannot be programmed. That is
    // 291, in the block that starts at 280: its first 11 bytes are written, and what follows the
    // bad byte keeps 0xF0.
    EXPECT_EQ(last[0], (Bytes{0x85, 0x01, 0x23}));
    for (unsigned a = 0; a < kChipSize; ++a)
        ASSERT_EQ(unit.chip()[a], a < 0x123 ? 0x30 : a == 0x123 ? 0x20 : 0xF0) << a;
    // A run that stops on an error counts as ended too.
    EXPECT_TRUE(unit.takeProgramRunEnded());
}

TEST(UnitSimulator, DataBlockMustAnswerTheRequest) {
    const struct {
        const char* what;
        Bytes block;
    } wrong[] = {
        {"other address", {0x05, 0x00, 0x01, 0x00, 0x0E, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"short of data", {0x05, 0x00, 0x00, 0x00, 0x0E, 0, 0, 0}},
        {"header only", {0x05, 0x00, 0x00}},
    };
    for (const auto& w : wrong) {
        ProgrammerUnit unit{UnitConfig{}};
        ASSERT_EQ(ask(unit, kProgramAll), std::vector<Bytes>{(Bytes{0x83, 0x00, 0x00, 0x00, 0x0E})});
        // The error carries the address the unit asked for, 0x0000, even when the block names
        // 0x0001.
        EXPECT_EQ(ask(unit, w.block), std::vector<Bytes>{(Bytes{0x85, 0x00, 0x00})}) << w.what;
    }
    // With no run open there is no requested address, so the error repeats the one in the block,
    // 0x0100.
    ProgrammerUnit idle{UnitConfig{}};
    EXPECT_EQ(ask(idle, {0x05, 0x01, 0x00, 0x00, 0x01, 0x00}), std::vector<Bytes>{(Bytes{0x85, 0x01, 0x00})});
}

TEST(UnitSimulator, FaultsParseFromTheirNames) {
    // A text that does not parse leaves the fault at None. stop-after, corrupt-read and weak-bits
    // need a number that is digits to its end, silence refuses one, and the names are
    // case-sensitive.
    const struct {
        const char* text;
        bool good;
        Fault fault;
        unsigned stopAfter;
        unsigned corruptAt = 0;
    } cases[] = {
        {"silence", true, Fault::Silence, 0},
        {"noise", true, Fault::Noise, 0},
        {"bad-checksum", true, Fault::BadChecksum, 0},
        {"broken-frame", true, Fault::BrokenFrame, 0},
        {"error-reply", true, Fault::ErrorReply, 0},
        {"unknown-reply", true, Fault::UnknownReply, 0},
        {"refuse-type", true, Fault::RefuseType, 0},
        {"stop-after=40", true, Fault::StopAfter, 40},
        {"bad-address", true, Fault::BadAddress, 0},
        {"bad-count", true, Fault::BadCount, 0},
        {"write-lie", true, Fault::WriteLie, 0},
        {"weak-bits", false, Fault::None, 0},
        {"stop-after", false, Fault::None, 0},
        {"stop-after=", false, Fault::None, 0},
        {"stop-after=4x", false, Fault::None, 0},
        {"silence=2", false, Fault::None, 0},
        {"Silence", false, Fault::None, 0},
        {"", false, Fault::None, 0},
        {"corrupt-read=0", true, Fault::CorruptRead, 0, 0},
        {"corrupt-read=3861", true, Fault::CorruptRead, 0, 3861},
        {"corrupt-read", false, Fault::None, 0},
    };
    for (const auto& c : cases) {
        UnitConfig config;
        EXPECT_EQ(parseFault(c.text, config), c.good) << c.text;
        EXPECT_EQ(config.fault, c.fault) << c.text;
        EXPECT_EQ(config.stopAfter, c.stopAfter) << c.text;
        EXPECT_EQ(config.corruptAt, c.corruptAt) << c.text;
    }
    // One help entry for each fault name tried in this test: 12 in the table and weak-bits. A new
    // fault changes this number.
    EXPECT_EQ(faultHelp().size(), 13u);
    // Checked apart because the table has no column for weakBytes.
    UnitConfig weak;
    ASSERT_TRUE(parseFault("weak-bits=3", weak));
    EXPECT_EQ(weak.fault, Fault::WeakBits);
    EXPECT_EQ(weak.weakBytes, 3u);
}

ProgrammerUnit faulty(Fault fault, unsigned stopAfter = 0) {
    UnitConfig config;
    config.fault = fault;
    config.stopAfter = stopAfter;
    return ProgrammerUnit(config);
}

TEST(UnitFaults, CorruptReadChangesOneByteOfTheReadOnly) {
    ProgrammerUnit plain(UnitConfig{});
    const Bytes good = talk(plain, kReadAll);
    // The first byte, one further in and the last of the read. The position counts bytes of the
    // read alone: the 8 bytes of the type reply sent before it do not shift it.
    for (unsigned at : {0u, 100u, unsigned(good.size() - 1)}) {
        UnitConfig config;
        config.fault = Fault::CorruptRead;
        config.corruptAt = at;
        ProgrammerUnit unit(config);
        EXPECT_EQ(ask(unit, {0x06, 0x01}), std::vector<Bytes>{Bytes({0x86, 0x01})})
            << "other replies stay whole";
        const Bytes line = talk(unit, kReadAll);
        ASSERT_EQ(line.size(), good.size());
        for (size_t i = 0; i < line.size(); ++i) EXPECT_EQ(line[i] != good[i], i == at) << at << " at " << i;
    }
}

TEST(UnitFaults, FramingFaultsLeaveNoValidReply) {
    for (Fault fault : {Fault::Silence, Fault::BadChecksum, Fault::BrokenFrame}) {
        ProgrammerUnit unit = faulty(fault);
        const Bytes line = talk(unit, {0x01});
        EXPECT_TRUE(payloadsIn(line).empty()) << int(fault);
        // Silence puts nothing on the line, while the other two faults send bytes that form no
        // valid frame, so the raw line tells them apart.
        EXPECT_EQ(line.empty(), fault == Fault::Silence) << int(fault);
    }
}

TEST(UnitFaults, NoiseComesBeforeRepliesThatStillArrive) {
    ProgrammerUnit unit = faulty(Fault::Noise);
    for (int i = 0; i < 20; ++i) {
        const Bytes line = talk(unit, {0x06, 0x01});
        ASSERT_GT(line.size(), 8u);
        // The reply is the last 8 bytes. The noise before it must not contain the byte that opens
        // a frame, or a receiver could take it for the start of one.
        EXPECT_EQ(std::count(line.begin(), line.end() - 8, kSyn), 0);
        EXPECT_EQ(payloadsIn(line), std::vector<Bytes>{(Bytes{0x86, 0x01})});
    }
}

TEST(UnitFaults, RefusedType) {
    ProgrammerUnit unit = faulty(Fault::RefuseType);
    EXPECT_EQ(ask(unit, {0x06, 0x01}), std::vector<Bytes>{(Bytes{0x86, 0x00})});
    // Other requests keep their normal answers, here the default version 1.2.
    EXPECT_EQ(ask(unit, {0x01}), std::vector<Bytes>{(Bytes{0x81, 1, 2})});
}

TEST(UnitFaults, FailedRequestsAnswerWithTheirCode) {
    for (uint8_t code : {uint8_t(0x85), uint8_t(0x87)}) {
        ProgrammerUnit unit = faulty(code == 0x85 ? Fault::ErrorReply : Fault::UnknownReply);
        SCOPED_TRACE(int(code));
        // Version and blank check name no address, so the failure reports 0 for them. Setting the
        // type still works.
        EXPECT_EQ(ask(unit, {0x01}), std::vector<Bytes>{(Bytes{code, 0, 0})});
        EXPECT_EQ(ask(unit, {0x02}), std::vector<Bytes>{(Bytes{code, 0, 0})});
        EXPECT_EQ(ask(unit, {0x06, 0x01}), std::vector<Bytes>{(Bytes{0x86, 0x01})});
        const std::vector<Bytes> read = ask(unit, kReadAll);
        // The blocks at 0, 14 and 28 arrive first; the fourth, due at 42 = 0x2A, is replaced by
        // the failure, which also ends the answer.
        ASSERT_EQ(read.size(), 4u);
        EXPECT_EQ(read[3], (Bytes{code, 0x00, 0x2A}));
        uint8_t image[kChipSize] = {};
        unsigned blocks;
        const std::vector<Bytes> last = programRun(unit, image, blocks);
        EXPECT_EQ(blocks, 3u);
        EXPECT_EQ(last, std::vector<Bytes>{(Bytes{code, 0x00, 0x2A})});
    }
}

TEST(UnitFaults, BadAddressLiesBeyondTheChip) {
    ProgrammerUnit unit = faulty(Fault::BadAddress);
    const std::vector<Bytes> read = ask(unit, kReadAll);
    ASSERT_GE(read.size(), 4u);
    // The fourth block should stand at 0x2A and has the chip size added: 0x800 + 0x2A = 0x82A.
    // When programming, the builder refuses that address, so programRun stops with the request
    // after three blocks.
    EXPECT_EQ((Bytes(read[3].begin(), read[3].begin() + 5)), (Bytes{0x84, 0x08, 0x2A, 0x00, 0x0E}));
    uint8_t image[kChipSize] = {};
    unsigned blocks;
    EXPECT_EQ(programRun(unit, image, blocks), std::vector<Bytes>{(Bytes{0x83, 0x08, 0x2A, 0x00, 0x0E})});
    EXPECT_EQ(blocks, 3u);
}

TEST(UnitFaults, BadCountClaimsMoreThanThereIs) {
    ProgrammerUnit unit = faulty(Fault::BadCount);
    const std::vector<Bytes> read = ask(unit, kReadAll);
    ASSERT_GE(read.size(), 4u);
    // The header claims 15 bytes while 14 follow.
    EXPECT_EQ((Bytes(read[3].begin(), read[3].begin() + 5)), (Bytes{0x84, 0x00, 0x2A, 0x00, 0x0F}));
    EXPECT_EQ(read[3].size(), 5u + 14u);
    uint8_t image[kChipSize] = {};
    unsigned blocks;
    // 2048 = 146 x 14 + 4: the last request asks for 5 bytes at 0x7FC.
    EXPECT_EQ(programRun(unit, image, blocks), std::vector<Bytes>{(Bytes{0x83, 0x07, 0xFC, 0x00, 0x05})});
    // An excessive count in the middle of the chip still lies inside the image and is answered.
    // The unit moves on by 14 each time, so the first request to reach past the image is the one
    // at the end of the chip.
    EXPECT_EQ(blocks, 146u);
}

TEST(UnitFaults, WeakBitsKeepOneBitOfEachOfTheFirstBytesYetAnswerOk) {
    UnitConfig config;
    config.fault = Fault::WeakBits;
    config.weakBytes = 3;
    ProgrammerUnit unit(config);
    uint8_t image[kChipSize];
    // A byte of 0xFF has no bits to program and does not count among the weak ones, so the first
    // three that do are 0x010, 0x1A4 and 0x410.
    std::memset(image, 0xFF, sizeof image);
    image[0x010] = 0x3C;  // a weak byte keeps bit 0 of its lost bits 0, 1, 6, 7
    image[0x1A4] = 0x00;
    image[0x410] = 0xFE;
    image[0x411] = 0x12;  // one too many: programmed right
    unsigned blocks;
    EXPECT_EQ(programRun(unit, image, blocks), std::vector<Bytes>{(Bytes{0x83, 0x08, 0x00, 0x00, 0x00})});
    for (unsigned a = 0; a < kChipSize; ++a) {
        // The lowest bit that should have gone to 0 stays 1: 0x3C becomes 0x3D, 0x00 becomes 0x01
        // and 0xFE becomes 0xFF.
        const uint8_t expected = a == 0x010 ? 0x3D : a == 0x1A4 ? 0x01 : a == 0x410 ? 0xFF : image[a];
        ASSERT_EQ(unit.chip()[a], expected) << a;
    }
    programRun(unit, image, blocks);
    EXPECT_EQ(unit.chip()[0x411], 0x12);
    EXPECT_EQ(unit.chip()[0x010], 0x3D) << "programming again meets the same weak cells";
}

TEST(UnitFaults, WriteLieAcceptsEveryBlockAndWritesNothing) {
    for (uint8_t held : {uint8_t(0xFF), uint8_t(0x00)}) {  // even bits that could not be programmed
        ProgrammerUnit unit = faulty(Fault::WriteLie);
        unit.chip().fill(held);
        uint8_t image[kChipSize];
        pattern(image, 3);
        unsigned blocks;
        // With the chip held at 0x00 a unit without the fault would answer 0x85 at the first bit
        // it cannot raise. Here the run ends as complete after 147 blocks, whatever the chip
        // holds.
        EXPECT_EQ(programRun(unit, image, blocks), std::vector<Bytes>{(Bytes{0x83, 0x08, 0x00, 0x00, 0x00})});
        EXPECT_EQ(blocks, (kChipSize + kReadBlock - 1) / kReadBlock);
        EXPECT_TRUE(
            std::all_of(unit.chip().begin(), unit.chip().end(), [held](uint8_t b) { return b == held; }));
    }
}

TEST(UnitFaults, StopAfterCutsTheOutput) {
    ProgrammerUnit whole{UnitConfig{}};
    const Bytes full = talk(whole, kReadAll);
    // The limit of 40 covers what the unit sends in total, not one answer: 8 bytes go to the type
    // reply, the read gets the other 32, and the version request after it gets nothing.
    ProgrammerUnit unit = faulty(Fault::StopAfter, 40);
    const Bytes first = talk(unit, {0x06, 0x01});
    const Bytes rest = talk(unit, kReadAll);
    EXPECT_EQ(first.size(), 8u);
    ASSERT_EQ(rest.size(), 32u);
    EXPECT_TRUE(std::equal(rest.begin(), rest.end(), full.begin()));
    EXPECT_TRUE(talk(unit, {0x01}).empty());
}

}  // namespace
