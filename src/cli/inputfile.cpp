#include "cli/inputfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "data/csv.h"
#include "data/data.h"

namespace {

// Opens without blocking on a FIFO or a device; only regular files are read.
int openRegular(const std::string& path, off_t& size, std::string& failure) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        failure = path + ": " + std::strerror(errno);
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        failure = path + ": not a regular file";
        ::close(fd);
        return -1;
    }
    size = st.st_size;
    return fd;
}

bool readAll(int fd, char* into, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = ::read(fd, into + done, size - done);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        done += static_cast<std::size_t>(got);
    }
    return true;
}

std::string readInto(const std::string& path, int fd, char* into, std::size_t size) {
    errno = 0;
    const bool ok = readAll(fd, into, size);
    const int error = errno;
    ::close(fd);
    return ok ? std::string() : path + ": " + (error ? std::strerror(error) : "file shrank while read");
}

}  // namespace

std::string loadImage(const std::string& path) {
    off_t size = 0;
    std::string failure;
    const int fd = openRegular(path, size, failure);
    if (fd < 0) return failure;
    if (size != kImageSize) {
        ::close(fd);
        return path + ": " + std::to_string(size) + " bytes; an image has " + std::to_string(kImageSize);
    }
    return readInto(path, fd, reinterpret_cast<char*>(FileBuffer), kImageSize);
}

std::string loadText(const std::string& path, std::string& text) {
    off_t size = 0;
    std::string failure;
    const int fd = openRegular(path, size, failure);
    if (fd < 0) return failure;
    if (static_cast<std::size_t>(size) > kMaxPlanBytes) {
        ::close(fd);
        return path + ": " + std::to_string(size) + " bytes; a channel plan has at most " +
               std::to_string(kMaxPlanBytes);
    }
    text.assign(static_cast<std::size_t>(size), '\0');
    return readInto(path, fd, text.data(), text.size());
}
