#include "platform/printer.h"

#include "platform/appendfile.h"
#include "platform/stopsignal.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <poll.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace {

const char* const kDefaultDestination = "|lp";
const char* const kShell = "/bin/sh";
// How often a print held up by its command looks for a stop signal.
constexpr int kStopCheckMs = 50;

bool isCommand(const std::string& destination) { return !destination.empty() && destination[0] == '|'; }

PrinterStatus statusFromOpenError(int error) {
    switch (error) {
    case EIO: return PrinterStatus::IoError;
    case ENOSPC: return PrinterStatus::OutOfPaper;
    default: return PrinterStatus::NotResponding;
    }
}

// Only a printer port answers the ioctl. For a regular file, a full file system stands for an
// empty paper tray, and whatever else could be opened counts as ready.
PrinterStatus statusOfOpenFd(int fd) {
    int bits = 0;
    if (ioctl(fd, LPGETSTATUS, &bits) == 0) return statusFromLpBits(bits);
    struct stat st {};
    struct statvfs fs {};
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && fstatvfs(fd, &fs) == 0 && fs.f_bavail == 0)
        return PrinterStatus::OutOfPaper;
    return PrinterStatus::Ready;
}

PrinterStatus pathStatus(const std::string& path) {
    const int fd = openAppendDescriptor(path);
    // errno is read before another call can change it.
    if (fd < 0) return statusFromOpenError(errno);
    const PrinterStatus status = statusOfOpenFd(fd);
    ::close(fd);
    return status;
}

// Runs the shell with the arguments; stdin from inFd (or as it is), output discarded.
bool spawnShell(const char* const* args, int inFd, pid_t& pid) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The duplicate on standard input loses the close-on-exec flag, so the child keeps it while
    // the pipe's own descriptors vanish at the exec.
    if (inFd >= 0) posix_spawn_file_actions_adddup2(&actions, inFd, STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const int result = posix_spawn(&pid, kShell, &actions, nullptr, const_cast<char* const*>(args), environ);
    posix_spawn_file_actions_destroy(&actions);
    return result == 0;
}

bool waitSucceeded(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A stop signal abandons the print: nothing in it may wait any longer.
bool stopCame() { return caughtStopSignal() != 0; }

// Waits for room in the pipe; false when a stop signal came first.
bool roomOrStop(int fd) {
    pollfd pipe{fd, POLLOUT, 0};
    while (!stopCame())
        if (poll(&pipe, 1, kStopCheckMs) > 0) return true;
    return false;
}

// The stream's writes into the command's pipe (non-blocking, so a command that does not read
// holds the print up only until a stop signal). As the stream asks: the bytes taken, 0 on error.
ssize_t writeToCommand(void* cookie, const char* data, size_t size) {
    const int fd = *static_cast<int*>(cookie);
    size_t done = 0;
    while (done < size) {
        const ssize_t written = write(fd, data + done, size - done);
        if (written > 0) {
            done += static_cast<size_t>(written);
            continue;
        }
        if (written < 0 && errno != EAGAIN && errno != EINTR) return 0;
        if (!roomOrStop(fd)) return 0;
    }
    return static_cast<ssize_t>(done);
}

int closeCommandPipe(void* cookie) {
    int* fd = static_cast<int*>(cookie);
    const int result = ::close(*fd);
    *fd = -1;
    return result;
}

// The command's end; false when it failed or a stop signal came first (the print is then
// abandoned without waiting for the command).
bool commandSucceeded(pid_t pid) {
    for (;;) {
        int status = 0;
        const pid_t ended = waitpid(pid, &status, WNOHANG);
        if (ended == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (ended < 0 && errno != EINTR) return false;
        if (stopCame()) return false;
        poll(nullptr, 0, kStopCheckMs);
    }
}

// The name goes to the shell as an argument, never as part of the script.
bool commandExists(const std::string& name) {
    if (name.empty()) return false;
    // "sh" fills $0, so that the name arrives as $1.
    const char* const args[] = {kShell, "-c", "command -v -- \"$1\"", "sh", name.c_str(), nullptr};
    pid_t pid;
    return spawnShell(args, -1, pid) && waitSucceeded(pid);
}

}  // namespace

std::string printerDestination() {
    const char* value = std::getenv("TARVO_PRN");
    return value && *value ? value : kDefaultDestination;
}

PrinterStatus statusFromLpBits(int bits) {
    // The order decides when several bits apply: paper out together with a low error line gives
    // IoError, and a deselected printer hides both.
    if (!(bits & LP_PSELECD)) return PrinterStatus::NotResponding;
    if (!(bits & LP_PERRORP))  // the error line is active low
        return PrinterStatus::IoError;
    if (bits & LP_POUTPA) return PrinterStatus::OutOfPaper;
    return PrinterStatus::Ready;
}

std::string printerCommandName(const std::string& command) {
    // For "|  lp -d x" begin is 3 and end is 5, which gives "lp". A text of only blanks and bars
    // gives an empty name, which commandExists() rejects.
    const std::string::size_type begin = command.find_first_not_of(" \t|");
    if (begin == std::string::npos) return {};
    const std::string::size_type end = command.find_first_of(" \t\n;&|<>()", begin);
    return command.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

PrinterStatus printerStatus() {
    const std::string destination = printerDestination();
    if (isCommand(destination))
        return commandExists(printerCommandName(destination)) ? PrinterStatus::Ready
                                                              : PrinterStatus::NotResponding;
    return pathStatus(destination);
}

PrinterJob::~PrinterJob() { close(); }

bool PrinterJob::open() {
    close();
    const std::string destination = printerDestination();
    return isCommand(destination) ? startCommand(destination.substr(1)) : openPath(destination);
}

bool PrinterJob::openPath(const std::string& path) {
    out = openForAppending(path);
    return out != nullptr;
}

bool PrinterJob::startCommand(const std::string& command) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return false;
    const char* const args[] = {kShell, "-c", command.c_str(), nullptr};
    const bool started = spawnShell(args, ends[0], child);
    ::close(ends[0]);
    if (!started) {
        child = -1;
        ::close(ends[1]);
        return false;
    }
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &savedPipe);
    pipeEnd = ends[1];
    const cookie_io_functions_t toCommand{nullptr, writeToCommand, nullptr, closeCommandPipe};
    const int flags = fcntl(pipeEnd, F_GETFL);
    if (flags >= 0 && fcntl(pipeEnd, F_SETFL, flags | O_NONBLOCK) == 0)
        out = fopencookie(&pipeEnd, "w", toCommand);
    if (!out) {
        ::close(pipeEnd);
        pipeEnd = -1;
        close();
    }
    return out != nullptr;
}

bool PrinterJob::close() {
    bool good = true;
    if (out) {
        good = fflush(out) == 0 && !ferror(out);
        good = fclose(out) == 0 && good;
        out = nullptr;
    }
    if (child >= 0) {
        good = commandSucceeded(child) && good;
        child = -1;
        sigaction(SIGPIPE, &savedPipe, nullptr);
    }
    return good;
}
