// Full-chip read, full-chip programming and programming with its verify against tarvo-unit
// pacing at 9600 baud, driven the way the Communications dialog drives them. Prints each run's
// time over the line-time floor: every byte both sides put on the wire, at 10 bits a byte, at
// 9600 baud; and what the link trace adds to the programming with verify.
#include "data/data.h"
#include "link/pcserial.h"
#include "link/serprtcl.h"
#include "link/tarvotest.h"
#include "unitprocess.h"

#include <poll.h>
#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kLineBytesPerSecond = 9600.0 / 10.0;
constexpr unsigned kTimeoutSecs = 5;
constexpr int kPassWaitUs = 500;
constexpr unsigned char kSetType = 5, READ = 2, PROGRAM = 3;

Link benchLink;

// One exchange as the dialog runs it: a pass waits about half a millisecond for the link,
// then takes every waiting byte up to the reply that ends the exchange.
bool exchange(unsigned char option, uint8_t* image = FileBuffer) {
    beginExchange(benchLink, option, image);
    pollfd wake{serialEventFd(benchLink), POLLIN, 0};
    const timespec passWait{0, kPassWaitUs * 1000};
    for (;;) {
        ppoll(&wake, 1, &passWait, nullptr);
        const uint32_t now = linkClock();
        if (now - benchLink.Start > kTimeoutSecs) return false;
        if (checkWaitingMessages(benchLink, now)) return true;
    }
}

struct Run {
    double seconds = 0;
    unsigned long wireBytes = 0;
    bool good = false;
};

// The exchanges of an operation on one open link; good when each ended as it should.
template <typename Exchanges>
Run timed(Exchanges exchanges) {
    Run run;
    SE_Init(benchLink, 1);
    const auto begin = Clock::now();
    benchLink.Start = linkClock();
    run.good = exchange(kSetType) && benchLink.replyEnd == ReplyEnd::TypeSet && exchanges();
    run.seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    const SerialCounts counts = serialCounts(benchLink);
    run.wireBytes = counts.sent + counts.received;
    SE_Close(benchLink);
    return run;
}

Run operation(unsigned char option) {
    return timed([option] { return exchange(option); });
}

// Programs FileBuffer, then reads the chip back into a buffer of its own and compares.
Run programWithVerify() {
    return timed([] {
        uint8_t back[kImageSize];
        std::memset(back, 0xFF, sizeof back);
        return exchange(PROGRAM) && benchLink.replyEnd == ReplyEnd::ProgramComplete && exchange(READ, back) &&
               benchLink.replyEnd == ReplyEnd::ReadComplete && benchLink.readCoverage.whole() &&
               std::memcmp(back, FileBuffer, kImageSize) == 0;
    });
}

void fillPattern(uint8_t* image, unsigned salt) {
    for (unsigned i = 0; i < kImageSize; ++i) image[i] = static_cast<uint8_t>((i * 29 + salt) ^ (i >> 5));
}

bool writeFile(const std::string& path, const uint8_t* bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes), kImageSize);
    return bool(out);
}

bool fileEquals(const std::string& path, const uint8_t* bytes) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return got.size() == kImageSize && std::memcmp(got.data(), bytes, kImageSize) == 0;
}

void report(const char* name, const Run& run, bool verified) {
    const double floor = run.wireBytes / kLineBytesPerSecond;
    std::printf("%-18s %5lu bytes on the wire, floor %.3f s, took %.3f s, ratio %.3f%s\n", name,
                run.wireBytes, floor, run.seconds, run.seconds / floor,
                run.good && verified ? "" : "  (FAILED)");
}

}  // namespace

int main() {
    char pattern[] = "/tmp/tarvo-bench-XXXXXX";
    if (!mkdtemp(pattern)) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string dir = pattern;
    const std::string source = dir + "/source.dat";
    const std::string chip = dir + "/chip.dat";
    uint8_t image[kImageSize];
    bool allGood = true;

    fillPattern(image, 3);
    const std::string link = dir + "/com1";
    UnitProcess unit;
    if (!writeFile(source, image) || !unit.start(TARVO_UNIT, link, {"--load", source})) {
        std::fprintf(stderr, "link_bench: cannot start %s\n", TARVO_UNIT);
        return 1;
    }
    setenv("TARVO_COM1", link.c_str(), 1);
    std::memset(FileBuffer, 0xFF, kImageSize);
    const Run read = operation(READ);
    const bool readVerified = read.good && benchLink.replyEnd == ReplyEnd::ReadComplete &&
                              std::memcmp(FileBuffer, image, kImageSize) == 0;
    report("full-chip read", read, readVerified);
    unit.stop();
    allGood = allGood && readVerified;

    fillPattern(FileBuffer, 11);
    if (!unit.start(TARVO_UNIT, link, {"--save", chip})) {
        std::fprintf(stderr, "link_bench: cannot start %s\n", TARVO_UNIT);
        return 1;
    }
    const Run program = operation(PROGRAM);
    unit.stop();  // the unit writes its chip on the way out
    const bool programVerified =
        program.good && benchLink.replyEnd == ReplyEnd::ProgramComplete && fileEquals(chip, FileBuffer);
    report("full-chip program", program, programVerified);
    allGood = allGood && programVerified;

    // Programming with verify, untraced and traced, each on a fresh blank chip.
    Run runs[2];
    const std::string trace = dir + "/link.trace";
    for (int traced = 0; traced < 2; ++traced) {
        if (traced) setenv("TARVO_TRACE", trace.c_str(), 1);
        if (!unit.start(TARVO_UNIT, link, {})) {
            std::fprintf(stderr, "link_bench: cannot start %s\n", TARVO_UNIT);
            return 1;
        }
        runs[traced] = programWithVerify();
        unit.stop();
        allGood = allGood && runs[traced].good;
    }
    unsetenv("TARVO_TRACE");
    report("program + verify", runs[0], true);
    report("  the same, traced", runs[1], true);
    std::printf("%-18s %+.2f %% of the untraced time\n", "trace cost",
                100.0 * (runs[1].seconds / runs[0].seconds - 1));

    std::remove(trace.c_str());
    std::remove(source.c_str());
    std::remove(chip.c_str());
    rmdir(dir.c_str());
    return allGood ? 0 : 1;
}
