// tarvo-unit: a programmer unit on a pseudo-terminal, for trying and testing the program without one.
#include "unitsim.h"

#include "link/trace.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <iostream>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

constexpr unsigned kLineBaud = 9600;
// At 10 bits a byte, 9600 baud carries 960 bytes a second, about 1.04 ms for each.
constexpr unsigned kBitsPerByte = 10;

// What the command line sets. An empty path means that the file or link is not wanted; unit goes
// as a whole to the ProgrammerUnit.
struct Options {
    UnitConfig unit;
    std::string linkPath;
    std::string loadPath;
    std::string savePath;
    std::string tracePath;
    bool pacing = true;
};

volatile sig_atomic_t stopRequested = 0;

// A signal handler may do very little, so it only sets the flag; serve() sees it at the top of its
// loop once ppoll returns.
void requestStop(int) { stopRequested = 1; }

void printHelp() {
    std::cout << "Usage: tarvo-unit [options]\n"
                 "Emulates the Tarvo EPROM programmer unit on a pseudo-terminal and prints its path.\n"
                 "Point the program at it with TARVO_COM1=PATH (or TARVO_COM2).\n\n"
                 "  --link PATH          also make PATH a symbolic link to the pseudo-terminal\n"
                 "  --load FILE          start with the chip holding FILE (2048 bytes); default blank\n"
                 "  --save FILE          write the chip to FILE after every programming run and on exit\n"
                 "  --no-pacing          answer at once instead of at 9600 baud (10 bits a byte)\n"
                 "  --autoload           a blank chip at the first set-type request after each\n"
                 "                       programming run, as an autoloader changes chips\n"
                 "  --unit-version M.N   version the unit reports (default 1.2)\n"
                 "  --block N            bytes asked for per programming block, 1 to 14 (default 14)\n"
                 "  --trace FILE         append every frame on the line to FILE, one line each\n"
                 "  --fault NAME         misbehave, NAME one of:\n";
    // Names are padded to 16 columns; the test on the size keeps the unsigned subtraction from
    // wrapping, and a longer name gets one space.
    for (const auto& [name, help] : faultHelp())
        std::cout << "      " << name << std::string(name.size() < 16 ? 16 - name.size() : 1, ' ') << help
                  << "\n";
    std::cout << "  --help               this text\n"
                 "Ends cleanly on SIGTERM or SIGINT.\n";
}

// Takes plain decimal digits only, so a sign or a space is refused. The limit of five digits keeps
// stoul from throwing on a huge number. value is written before the range test, so it holds the
// refused number after a false return, as 300 does against a high of 255.
bool parseNumber(const std::string& text, unsigned low, unsigned high, unsigned& value) {
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    value = static_cast<unsigned>(std::stoul(text));
    return value >= low && value <= high;
}

// Splits at the first dot: "1.2" gives 1 and 2, while "1.2.3" fails because "2.3" is no number.
// The unit is changed only when both halves are good, and the limit of 255 makes each fit its
// byte.
bool parseVersion(const std::string& text, UnitConfig& unit) {
    const std::string::size_type dot = text.find('.');
    unsigned major, minor;
    if (dot == std::string::npos || !parseNumber(text.substr(0, dot), 0, 255, major) ||
        !parseNumber(text.substr(dot + 1), 0, 255, minor))
        return false;
    unit.versionMajor = static_cast<uint8_t>(major);
    unit.versionMinor = static_cast<uint8_t>(minor);
    return true;
}

// 0 to go on, otherwise the exit code.
int parseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help") {
            printHelp();
            // main() turns a negative code into exit code 0, since 0 here means go on.
            return -1;
        }
        if (arg == "--no-pacing") {
            options.pacing = false;
            continue;
        }
        if (arg == "--autoload") {
            options.unit.autoload = true;
            continue;
        }
        // Options from here on take a value, so an unknown word at the end of the line is caught
        // here too; elsewhere it first takes the next word as its value and fails below.
        if (i + 1 >= argc) {
            std::cerr << "tarvo-unit: unknown option or missing value: " << arg << " (see --help)\n";
            return 2;
        }
        const std::string value = argv[++i];
        bool good = true;
        if (arg == "--link")
            options.linkPath = value;
        else if (arg == "--load")
            options.loadPath = value;
        else if (arg == "--save")
            options.savePath = value;
        else if (arg == "--trace")
            options.tracePath = value;
        else if (arg == "--fault")
            good = parseFault(value, options.unit);
        else if (arg == "--unit-version")
            good = parseVersion(value, options.unit);
        else if (arg == "--block")
            good = parseNumber(value, 1, kReadBlock, options.unit.programBlock);
        else
            good = false;
        if (!good) {
            std::cerr << "tarvo-unit: bad option " << arg << " " << value << " (see --help)\n";
            return 2;
        }
    }
    return 0;
}

bool loadChip(const std::string& path, std::array<uint8_t, kChipSize>& chip) {
    std::ifstream in(path, std::ios::binary);
    char bytes[kChipSize + 1];
    in.read(bytes, sizeof bytes);  // one byte more shows a file that is too long
    // A good file also ends in a failed read, as one byte more than the chip holds was asked for,
    // so the count decides and not the stream's fail state. The chip is untouched unless the
    // length is right.
    if (in.bad() || in.gcount() != kChipSize) return false;
    std::copy(bytes, bytes + kChipSize, chip.begin());
    return true;
}

// Written beside the target and renamed over it, so a reader never sees half a chip.
bool saveChip(const std::string& path, const std::array<uint8_t, kChipSize>& chip) {
    const std::string temp = path + ".tmp";
    FILE* out = std::fopen(temp.c_str(), "wb");
    if (!out) return false;
    const bool written = std::fwrite(chip.data(), 1, chip.size(), out) == chip.size();
    // Buffered bytes may only be written out in fclose, so its result counts as well.
    const bool closed = std::fclose(out) == 0;
    if (!written || !closed || std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

// A failed save is reported and the unit carries on; the chip stays in memory for the next save,
// if there is one.
void saveIfWanted(const Options& options, const std::array<uint8_t, kChipSize>& chip) {
    if (!options.savePath.empty() && !saveChip(options.savePath, chip))
        std::cerr << "tarvo-unit: cannot write " << options.savePath << ": " << std::strerror(errno) << "\n";
}

bool makeRaw(int fd) {
    termios tio{};
    if (tcgetattr(fd, &tio) != 0) return false;
    // Without raw mode the terminal would echo the unit's answers back to the master as if the
    // program had sent them, and would alter some control bytes.
    cfmakeraw(&tio);
    cfsetispeed(&tio, B9600);
    cfsetospeed(&tio, B9600);
    return tcsetattr(fd, TCSANOW, &tio) == 0;
}

struct Pty {
    int master = -1;
    int slave = -1;  // held open so the line survives the program closing and reopening its port
    std::string path;
};

bool openPty(Pty& pty) {
    // Non-blocking, so a full line makes writeLine() give up instead of stalling serve(). The
    // slave can be opened only after grantpt and unlockpt.
    pty.master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (pty.master < 0 || grantpt(pty.master) != 0 || unlockpt(pty.master) != 0) return false;
    const char* name = ptsname(pty.master);
    if (!name) return false;
    pty.path = name;
    pty.slave = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    return pty.slave >= 0 && makeRaw(pty.slave);
}

bool makeLink(const std::string& linkPath, const std::string& target) {
    struct stat st {};
    // lstat looks at the link itself, so a link left by an earlier run is found and replaced even
    // when its target is gone.
    if (lstat(linkPath.c_str(), &st) == 0) {
        if (!S_ISLNK(st.st_mode)) {
            errno = EEXIST;
            return false;  // never replace anything but an old link
        }
        unlink(linkPath.c_str());
    }
    return symlink(target.c_str(), linkPath.c_str()) == 0;
}

struct Timed {
    uint8_t byte;
    Clock::time_point due;
};

// Both directions of the line at 10 bits a byte: a byte the program wrote counts as received
// when its transmission would have ended, and each answer byte leaves when the line is free.
class PacedLine {
public:
    // The time for a byte is 10 x 1000000000 / 9600 = 1041666 ns. Without pacing it is zero, so
    // bytes fall due at the moment they arrive and are answered in the same pass of serve().
    PacedLine(ProgrammerUnit& unit, bool pacing)
        : unit(unit),
          byteTime(pacing ? std::chrono::nanoseconds(1000000000ull * kBitsPerByte / kLineBaud)
                          : Clock::duration::zero()) {}

    // On an idle line the first byte starts now; the rest queue behind it. Three bytes read
    // together at 0 ms are due at about 1.04, 2.08 and 3.12 ms.
    void arrived(const uint8_t* bytes, ssize_t n, Clock::time_point now) {
        for (ssize_t i = 0; i < n; ++i) {
            rxFree = std::max(now, rxFree) + byteTime;
            incoming.push_back({bytes[i], rxFree});
        }
    }

    void run(Clock::time_point now) {
        while (!incoming.empty() && incoming.front().due <= now) {
            const Timed in = incoming.front();
            incoming.pop_front();
            for (uint8_t b : unit.receive(in.byte)) {
                // Counted from when the request byte ended, not from now, so a late wake-up adds
                // no delay. If it ended at 10 ms, two answer bytes fall due at about 11.04 and
                // 12.08 ms on an idle line.
                txFree = std::max(in.due, txFree) + byteTime;
                outgoing.push_back({b, txFree});
            }
        }
    }

    // Bytes whose time has come.
    std::vector<uint8_t> due(Clock::time_point now) {
        std::vector<uint8_t> bytes;
        while (!outgoing.empty() && outgoing.front().due <= now) {
            bytes.push_back(outgoing.front().byte);
            outgoing.pop_front();
        }
        return bytes;
    }

    // When the next byte is due; false while nothing is pending.
    bool nextDue(Clock::time_point& when) const {
        if (incoming.empty() && outgoing.empty()) return false;
        when = Clock::time_point::max();
        if (!incoming.empty()) when = incoming.front().due;
        if (!outgoing.empty()) when = std::min(when, outgoing.front().due);
        return true;
    }

private:
    ProgrammerUnit& unit;
    Clock::duration byteTime;
    Clock::time_point rxFree{};
    Clock::time_point txFree{};
    std::deque<Timed> incoming;
    std::deque<Timed> outgoing;
};

timespec untilDue(Clock::time_point when) {
    // A time already past becomes zero, because ppoll refuses a negative wait and serve() would
    // then end.
    const auto left = std::max(Clock::duration::zero(), when - Clock::now());
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
    return {static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
}

void writeLine(int master, const std::vector<uint8_t>& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(master, bytes.data() + done, bytes.size() - done);
        if (n <= 0) return;  // nobody takes the line's bytes: they are lost, as on a wire
        done += static_cast<size_t>(n);
    }
}

// Steady clock time has no tie to the time of day but never steps back; the trace header gets the
// wall clock time separately.
double seconds(Clock::time_point t) { return std::chrono::duration<double>(t.time_since_epoch()).count(); }

void serve(const Pty& pty, ProgrammerUnit& unit, const Options& options, const sigset_t& waitMask,
           LinkTrace& trace) {
    PacedLine line(unit, options.pacing);
    while (!stopRequested) {
        pollfd in{pty.master, POLLIN, 0};
        Clock::time_point when;
        timespec wait{};
        const bool timed = line.nextDue(when);
        if (timed) wait = untilDue(when);
        // waitMask lets the stop signals in for the wait alone. With nothing pending, the null
        // timeout waits until bytes or a signal come.
        const int ready = ppoll(&in, 1, timed ? &wait : nullptr, &waitMask);
        if (ready < 0 && errno != EINTR) return;
        // One reading of the clock serves the whole pass, so that bytes without pacing, due
        // exactly now, go out at once.
        const Clock::time_point now = Clock::now();
        if (ready > 0 && (in.revents & POLLIN)) {
            uint8_t chunk[512];
            const ssize_t n = read(pty.master, chunk, sizeof chunk);
            if (n > 0) {
                line.arrived(chunk, n, now);
                trace.received(chunk, size_t(n), seconds(now));
            }
        }
        line.run(now);
        const std::vector<uint8_t> out = line.due(now);
        writeLine(pty.master, out);
        trace.sent(out.data(), out.size(), seconds(now));
        if (unit.takeProgramRunEnded()) saveIfWanted(options, unit.chip());
    }
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (const int code = parseOptions(argc, argv, options)) return code < 0 ? 0 : code;

    // The stop signals are taken only inside ppoll, so none is lost between checks; one that
    // comes before the link exists still ends the unit cleanly.
    sigset_t stopSignals, waitMask;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    sigprocmask(SIG_BLOCK, &stopSignals, &waitMask);
    struct sigaction onStop {};
    onStop.sa_handler = requestStop;
    sigaction(SIGTERM, &onStop, nullptr);
    sigaction(SIGINT, &onStop, nullptr);
    // Writing to a pipe with no reader then fails with an error instead of ending the unit before
    // its final save.
    signal(SIGPIPE, SIG_IGN);

    ProgrammerUnit unit(options.unit);
    if (!options.loadPath.empty() && !loadChip(options.loadPath, unit.chip())) {
        std::cerr << "tarvo-unit: " << options.loadPath << " is not a 2048-byte image\n";
        return 1;
    }
    Pty pty;
    if (!openPty(pty)) {
        std::cerr << "tarvo-unit: cannot open a pseudo-terminal: " << std::strerror(errno) << "\n";
        return 1;
    }
    if (!options.linkPath.empty() && !makeLink(options.linkPath, pty.path)) {
        std::cerr << "tarvo-unit: cannot make the link " << options.linkPath << ": " << std::strerror(errno)
                  << "\n";
        return 1;
    }

    // A trace that cannot be written is said once; the unit serves the line all the same.
    LinkTrace trace;
    if (!options.tracePath.empty() &&
        !trace.open(options.tracePath, traceHeader(std::time(nullptr), "unit", pty.path),
                    seconds(Clock::now())))
        std::cerr << "tarvo-unit: cannot write the trace " << options.tracePath << ": "
                  << std::strerror(errno) << "\n";

    // Printed and flushed once the link stands, so a script that waits for this line can use
    // either path at once.
    std::cout << pty.path << std::endl;
    serve(pty, unit, options, waitMask, trace);
    trace.close();

    // Also reached when ppoll fails, so the save is tried and the link removed either way.
    saveIfWanted(options, unit.chip());
    if (!options.linkPath.empty()) unlink(options.linkPath.c_str());
    return 0;
}
