#include "platform/stopsignal.h"

#include <atomic>
#include <csignal>

namespace {

constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGQUIT, SIGHUP};
constexpr const char* kRecoverySuffix = ".save";
constexpr const char* kRecoveryFallback = "tarvo.save";

std::atomic<int> caught{0};
static_assert(std::atomic<int>::is_always_lock_free, "the handler may only touch lock-free data");

// Async-signal-safe: one lock-free store. A later signal does not replace the first, which
// already started the stop.
void recordStopSignal(int signal) {
    int none = 0;
    caught.compare_exchange_strong(none, signal);
}

}  // namespace

void catchStopSignals() {
    struct sigaction action {};
    action.sa_handler = recordStopSignal;
    // File writes in progress go on; the event loop's waits end on the signal anyway.
    action.sa_flags = SA_RESTART;
    action.sa_mask = stopSignals();
    for (int signal : kStopSignals) sigaction(signal, &action, nullptr);
}

int caughtStopSignal() { return caught.load(); }

sigset_t stopSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    for (int signal : kStopSignals) sigaddset(&signals, signal);
    return signals;
}

int stopExitCode(int signal) { return 128 + signal; }

std::vector<std::string> recoveryFileNames(const std::string& currentFile) {
    std::vector<std::string> names;
    if (!currentFile.empty()) names.push_back(currentFile + kRecoverySuffix);
    if (names.empty() || names.front() != kRecoveryFallback) names.push_back(kRecoveryFallback);
    return names;
}

std::string recoveryNotice(const std::string& path, bool written) {
    if (written) return "tarvo: unsaved changes saved to " + path;
    return "tarvo: unsaved changes could not be saved to " + path;
}
