/*
 * Finds candidate serial devices by the names in a few folders and asks a chosen one for the
 * unit's version. Listing sends nothing on a line: it reads folders and links and queries the
 * modem lines of ttyS nodes. Probing opens a full link, runs one version exchange pass by pass and
 * closes it again. Folder errors shorten the list instead of failing, and a probe's result is a
 * plain value that probeText puts into words.
 */
#include "link/portlist.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "data/data.h"
#include "link/exchange.h"
#include "link/serprtcl.h"
#include "platform/clock.h"
#include "platform/stopsignal.h"

namespace fs = std::filesystem;

namespace {

constexpr long kProbePassNs = 20'000'000;

std::vector<std::string> sortedEntries(const fs::path& folder, const std::string& prefix) {
    std::vector<std::string> names;
    std::error_code error;
    // With an error code, a missing folder gives an empty list, and an error on the way keeps the
    // names found so far.
    for (fs::directory_iterator it{folder, error}, end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) == 0) names.push_back(it->path().string());
    }
    // Directory order is unspecified. The sort is by characters, so ttyUSB10 comes before ttyUSB2.
    std::sort(names.begin(), names.end());
    return names;
}

// A link in by-id is relative to its folder ("../../ttyUSB0"); the device it names is taken
// one step only, so that a test folder's devices keep their names.
std::string namedDevice(const fs::path& link) {
    std::error_code error;
    const fs::path target = fs::read_symlink(link, error);
    if (error) return {};
    // Works on the text alone: /dev/serial/by-id/x with target ../../ttyUSB0 becomes /dev/ttyUSB0,
    // and a further link there is not followed.
    return (target.is_absolute() ? target : link.parent_path() / target).lexically_normal().string();
}

// A built-in port whose hardware is missing still has its node; only one with a line answers.
bool answersModemQuery(const std::string& path) {
    // O_NONBLOCK keeps the open from waiting for a carrier, and O_NOCTTY keeps the port from
    // becoming the controlling terminal.
    const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno == EBUSY;  // held in exclusive mode: it is there
    int lines = 0;
    const bool answers = ioctl(fd, TIOCMGET, &lines) == 0;
    close(fd);
    return answers;
}

}  // namespace

std::string deviceRoot() {
    const char* root = std::getenv("TARVO_DEV_ROOT");
    return root && *root ? root : "/dev";
}

std::vector<SerialDevice> listSerialDevices(const std::string& root) {
    std::vector<SerialDevice> devices;
    for (const std::string& link : sortedEntries(fs::path(root) / "serial" / "by-id", ""))
        devices.push_back({link, namedDevice(link)});
    for (const char* prefix : {"ttyUSB", "ttyACM"})
        for (const std::string& path : sortedEntries(root, prefix)) devices.push_back({path, ""});
    for (const std::string& path : sortedEntries(root, "ttyS"))
        if (answersModemQuery(path)) devices.push_back({path, ""});
    return devices;
}

ProbeResult probeUnit(const std::string& device) {
    // Taken before the port is opened, so the opening uses up part of the second too.
    const long long deadline = steadyMilliseconds() + kProbeWaitMs;
    Link link;
    const LinkOpening opening = SE_InitDevice(link, device, device);
    if (opening.inUse) return {ProbeAnswer::InUse, ""};
    uint8_t unused[kImageSize];
    openExchangeClock(link);
    startExchange(link, kOptionVersion, unused);
    link.timeoutSecs = kProbeWaitMs / 1000;  // as the trace is to say it
    PassOutcome outcome = PassOutcome::Running;
    while (outcome == PassOutcome::Running && steadyMilliseconds() < deadline && !caughtStopSignal()) {
        waitForLink(link, -1, kProbePassNs);
        outcome = exchangePass(link);
    }
    // The loop can also end with the exchange still running, at the deadline or on a stop signal;
    // that is closed as a time-out before the result is collected.
    if (outcome != PassOutcome::ReplyEnded) endExchangeByTimeOut(link);
    const ExchangeResult result = finishExchange(link);
    SE_Close(link);
    // Another ending, even an error reply from a unit, counts as no answer.
    if (result.end != ReplyEnd::Version) return {ProbeAnswer::NoAnswer, ""};
    return {ProbeAnswer::Unit, result.text};
}

std::string probeText(const ProbeResult& result) {
    switch (result.answer) {
    case ProbeAnswer::Unit: return result.version;
    case ProbeAnswer::NoAnswer: return "no answer";
    case ProbeAnswer::InUse: return "in use by another program";
    }
    return {};
}
