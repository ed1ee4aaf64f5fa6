#include "link/pcserial.h"

#include "link/ring.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <thread>

namespace {

constexpr int kSendWaitMs = 1000;
constexpr int kCtsRecheckMs = 1;

bool speedFor(int baud, speed_t& speed) {
    static const struct {
        int baud;
        speed_t speed;
    } rates[] = {
        {50, B50},     {75, B75},       {110, B110},     {134, B134},     {150, B150},       {200, B200},
        {300, B300},   {600, B600},     {1200, B1200},   {1800, B1800},   {2400, B2400},     {4800, B4800},
        {9600, B9600}, {19200, B19200}, {38400, B38400}, {57600, B57600}, {115200, B115200},
    };
    for (const auto& r : rates) {
        if (r.baud == baud) {
            speed = r.speed;
            return true;
        }
    }
    return false;
}

bool formatValid(int parity, int dataBits, int stopBits) {
    return dataBits >= 5 && dataBits <= 8 && (stopBits == 1 || stopBits == 2) &&
           (parity == kParityNone || parity == kParityOdd || parity == kParityEven);
}

bool programLine(int fd, speed_t speed, int parity, int dataBits, int stopBits) {
    termios tio{};
    if (tcgetattr(fd, &tio) != 0) return false;
    cfmakeraw(&tio);
    // CTS is watched by hand; DTR and RTS stay raised when the port is closed (no HUPCL).
    tio.c_cflag &= ~(CSIZE | CSTOPB | PARENB | PARODD | CRTSCTS | HUPCL);
    tio.c_cflag |= CLOCAL | CREAD | lineFormatFlags(parity, dataBits, stopBits);
    tio.c_cc[VMIN] = 1;
    tio.c_cc[VTIME] = 0;
    cfsetispeed(&tio, speed);
    cfsetospeed(&tio, speed);
    return tcsetattr(fd, TCSANOW, &tio) == 0;
}

void closeFd(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
}

void signalFd(int fd) {
    const uint64_t one = 1;
    ssize_t written = write(fd, &one, sizeof one);
    (void)written;  // an eventfd counter cannot overflow at these rates
}

void drainFd(int fd) {
    uint64_t value;
    ssize_t got = read(fd, &value, sizeof value);
    (void)got;  // EAGAIN only says it was not signalled
}

void storeReceived(Link& link, const uint8_t* bytes, ssize_t n) {
    for (ssize_t i = 0; i < n; ++i) {
        if (link.serialbuf.push(bytes[i])) link.receivedCount.fetch_add(1, std::memory_order_relaxed);
    }
}

// Stands for the receive interrupt: blocks on the device and moves every byte into the ring.
// Of the link it touches the ring and the received count only.
void receive(Link& link, int fd, int stop, int data) {
    pollfd fds[2] = {{fd, POLLIN, 0}, {stop, POLLIN, 0}};
    for (;;) {
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (fds[1].revents) return;
        if (fds[0].revents & POLLIN) {
            uint8_t chunk[512];
            const ssize_t n = read(fd, chunk, sizeof chunk);
            if (n > 0) {
                storeReceived(link, chunk, n);
                signalFd(data);
                continue;
            }
            if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
        }
        // The line is gone (hang-up or error); wait only for the stop.
        fds[0].fd = -1;
    }
}

void stopReceiver(Link& link) {
    if (!link.receiver.joinable()) return;
    signalFd(link.stopFd);
    link.receiver.join();
}

// The port may be a console or another program's line: it is left as it was found. The lock
// goes with the descriptor; the exclusive mode stays with the device and is lifted by hand.
void closeDevice(Link& link) {
    int& fd = link.deviceFd;
    if (fd >= 0) {
        tcsetattr(fd, TCSANOW, &link.lineAtOpen);
        ioctl(fd, TIOCNXCL);
    }
    closeFd(fd);
}

// Opens the device for this program alone: a lock that every opener of it takes, and the
// terminal's exclusive mode, which refuses later openers (but the superuser) at open. Another
// program's port is closed again at once, untouched.
int openExclusive(const std::string& path) {
    const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno == EBUSY ? kPortInUse : -1;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        close(fd);
        return kPortInUse;
    }
    return fd;
}

void shutDown(Link& link) {
    stopReceiver(link);
    closeDevice(link);
    closeFd(link.stopFd);
    closeFd(link.dataFd);
}

bool ctsAsserted(int fd) {
    int lines = 0;
    if (ioctl(fd, TIOCMGET, &lines) != 0) return true;  // no modem lines, as on a pseudo-terminal
    return (lines & TIOCM_CTS) != 0;
}

using Clock = std::chrono::steady_clock;

int msLeft(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

bool waitForCts(int fd, Clock::time_point deadline) {
    while (!ctsAsserted(fd)) {
        if (msLeft(deadline) == 0) return false;
        poll(nullptr, 0, kCtsRecheckMs);
    }
    return true;
}

bool writeByte(int fd, uint8_t byte, Clock::time_point deadline) {
    for (;;) {
        const ssize_t n = write(fd, &byte, 1);
        if (n == 1) return true;
        if (n < 0 && errno != EAGAIN && errno != EINTR) return false;
        const int left = msLeft(deadline);
        if (left == 0) return false;
        pollfd out{fd, POLLOUT, 0};
        poll(&out, 1, left);
    }
}

}  // namespace

unsigned long lineFormatFlags(int parity, int dataBits, int stopBits) {
    static const tcflag_t sizes[] = {CS5, CS6, CS7, CS8};
    tcflag_t flags = sizes[dataBits - 5];
    if (stopBits == 2) flags |= CSTOPB;
    if (parity != kParityNone) flags |= PARENB;
    if (parity == kParityOdd) flags |= PARODD;
    return flags;
}

std::string serialDevicePath(int port) {
    const char* variable = port == 1 ? "TARVO_COM1" : port == 2 ? "TARVO_COM2" : nullptr;
    if (!variable) return {};
    const char* value = std::getenv(variable);
    if (value && *value) return value;
    return port == 1 ? "/dev/ttyS0" : "/dev/ttyS1";
}

int setSerial(Link& link, int port, int baud, int parity, int dataBits, int stopBits) {
    return setSerialDevice(link, serialDevicePath(port), baud, parity, dataBits, stopBits);
}

int setSerialDevice(Link& link, const std::string& path, int baud, int parity, int dataBits, int stopBits) {
    shutDown(link);
    speed_t speed;
    if (path.empty() || !speedFor(baud, speed) || !formatValid(parity, dataBits, stopBits)) return -1;
    const int fd = openExclusive(path);
    if (fd < 0) return fd;
    if (!isatty(fd) || tcgetattr(fd, &link.lineAtOpen) != 0) {
        close(fd);
        return -1;
    }
    ioctl(fd, TIOCEXCL);
    link.deviceFd = fd;
    if (!programLine(fd, speed, parity, dataBits, stopBits)) {
        closeDevice(link);
        return -1;
    }
    return 0;
}

void initSerial(Link& link) {
    stopReceiver(link);
    link.serialbuf.clear();
    link.receivedCount.store(0, std::memory_order_relaxed);
    link.sentCount = 0;
    Initialize(link);
}

void Initialize(Link& link) {
    const int deviceFd = link.deviceFd;
    int& stopFd = link.stopFd;
    int& dataFd = link.dataFd;
    if (deviceFd < 0 || link.receiver.joinable()) return;
    const int modemLines = TIOCM_DTR | TIOCM_RTS;
    ioctl(deviceFd, TIOCMBIS, &modemLines);  // fails harmlessly where there are no modem lines
    tcflush(deviceFd, TCIFLUSH);             // nothing from before this operation is taken as a reply
    if (stopFd < 0) stopFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (dataFd < 0) dataFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (stopFd < 0 || dataFd < 0)
        return;  // a receiver that could not be stopped is not started; the exchange times out
    drainFd(stopFd);
    // Signals go to the thread that runs the program's loop, whose waits they must end; the
    // receiver starts with all of them held.
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &before);
    link.receiver = std::thread(receive, std::ref(link), deviceFd, stopFd, dataFd);
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

int getccb(Link& link) {
    int byte = link.serialbuf.pop();
    if (byte < 0 && link.dataFd >= 0) {
        // Clear the wake-up before looking again, so a byte stored meanwhile signals anew.
        drainFd(link.dataFd);
        byte = link.serialbuf.pop();
    }
    return byte;
}

int serialOut(Link& link, int byte) {
    const int fd = link.deviceFd;
    if (fd < 0) return -1;
    const auto deadline = Clock::now() + std::chrono::milliseconds(kSendWaitMs);
    if (!waitForCts(fd, deadline) || !writeByte(fd, static_cast<uint8_t>(byte), deadline)) return -1;
    ++link.sentCount;
    return 0;
}

void closeSerial(Link& link) { shutDown(link); }

unsigned serialWaiting(const Link& link) { return link.serialbuf.waiting(); }

int serialEventFd(const Link& link) { return link.receiver.joinable() ? link.dataFd : -1; }

SerialCounts serialCounts(const Link& link) {
    return {link.receivedCount.load(std::memory_order_relaxed), link.sentCount, link.serialbuf.dropped()};
}
