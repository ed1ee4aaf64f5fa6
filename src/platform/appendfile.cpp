/*
 * Opens files for appending and writes lines to them without blocking. LineAppender checks the
 * kind of file, sends each line with its line end in one write call and counts the failures, while
 * openForAppending gives an ordinary blocking stream.
 */
#include "platform/appendfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

namespace {

bool lineFileKind(mode_t mode) { return S_ISREG(mode) || S_ISFIFO(mode); }

// A device or a folder is refused before it is opened, as opening one may have effects of its own.
bool mayOpenForLines(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) == 0) return lineFileKind(st.st_mode);
    // A missing file is fine, as open creates it; any other failure of stat refuses the path.
    return errno == ENOENT;
}

}  // namespace

int openAppendDescriptor(const std::string& path) {
    return ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
}

std::FILE* openForAppending(const std::string& path) {
    const int fd = openAppendDescriptor(path);
    if (fd < 0) return nullptr;
    // Non-blocking mode was needed only for the open, where a FIFO without a reader fails at once;
    // stdio would take a full pipe for a write error.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::FILE* stream = fdopen(fd, "a");
    if (!stream) ::close(fd);
    return stream;
}

bool LineAppender::open(const std::string& path) {
    close();
    lost = 0;
    if (!mayOpenForLines(path)) return false;
    fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    struct stat st {};
    // Checked again on the descriptor, since the path may have come to name something else after
    // the first check. close sets fd to -1, which makes the result false.
    if (fd >= 0 && (fstat(fd, &st) != 0 || !lineFileKind(st.st_mode))) close();
    return fd >= 0;
}

bool LineAppender::write(const std::string& line) {
    const std::string text = line + '\n';
    // Stays -1 when no file is open, so the line counts as lost.
    ssize_t written = -1;
    if (fd >= 0) {
        do {
            written = ::write(fd, text.data(), text.size());
        } while (written < 0 && errno == EINTR);
    }
    if (written == static_cast<ssize_t>(text.size())) return true;
    ++lost;
    return false;
}

void LineAppender::close() {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

std::string linesLostText(const std::string& problem, unsigned long lost) {
    return problem + ": " + std::to_string(lost) + (lost == 1 ? " line lost" : " lines lost");
}
