/*
 * Opens files for appending without waiting, then clears O_NONBLOCK for a stream so that its
 * writes block.
 */
#include "platform/appendfile.h"

#include <fcntl.h>
#include <unistd.h>

int openAppendDescriptor(const std::string& path) {
    return ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
}

std::FILE* openForAppending(const std::string& path) {
    const int fd = openAppendDescriptor(path);
    if (fd < 0) return nullptr;
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::FILE* stream = fdopen(fd, "a");
    // fdopen takes over the descriptor only when it succeeds.
    if (!stream) ::close(fd);
    return stream;
}
