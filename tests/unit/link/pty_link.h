// A pseudo-terminal standing in for the programmer unit's line: the program opens the slave
// as COM1, the test reads and writes the master side.
#pragma once

#include "link/pcserial.h"
#include "link/test_link.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <vector>

class PtyLink : public ::testing::Test {
protected:
    static constexpr int kPatienceMs = 5000;  // bound on every wait, never a measured time

    void SetUp() override {
        char name[256];
        ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
        fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
        slavePath = name;
        setenv("TARVO_COM1", name, 1);
    }

    void TearDown() override {
        closeSerial(testLink);
        close(master);
        close(slave);
        unsetenv("TARVO_COM1");
    }

    void openLink() {
        ASSERT_EQ(setSerial(testLink, 1, 9600, kParityNone, 8, 1), 0);
        initSerial(testLink);
    }

    void send(const std::vector<uint8_t>& bytes) {
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = write(master, bytes.data() + done, bytes.size() - done);
            if (n > 0) {
                done += static_cast<size_t>(n);
                continue;
            }
            pollfd out{master, POLLOUT, 0};
            ASSERT_GT(poll(&out, 1, kPatienceMs), 0) << "line blocked";
        }
    }

    // Exactly n bytes from the line, or what came before the wait ran out.
    std::vector<uint8_t> receive(size_t n) {
        std::vector<uint8_t> got;
        uint8_t chunk[256];
        while (got.size() < n) {
            pollfd in{master, POLLIN, 0};
            if (poll(&in, 1, kPatienceMs) <= 0) break;
            const ssize_t r = read(master, chunk, std::min(sizeof chunk, n - got.size()));
            if (r > 0) got.insert(got.end(), chunk, chunk + r);
        }
        return got;
    }

    // Waits until the receiver has moved `count` bytes into (or past) the ring.
    bool waitForReceived(unsigned long count) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatienceMs);
        while (std::chrono::steady_clock::now() < deadline) {
            const SerialCounts c = serialCounts(testLink);
            if (c.received + c.dropped >= count) return true;
            poll(nullptr, 0, 1);
        }
        return false;
    }

    int master = -1;
    int slave = -1;  // kept open so the line stays up while the program closes and reopens it
    std::string slavePath;
};
