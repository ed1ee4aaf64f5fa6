// A FIFO whose reader has stopped reading: it is held open for reading and never read, and its
// pipe is full from the start, so any write that waits would wait for ever. The watchdog ends
// the test program instead, so a regression fails rather than hangs.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <string>

class StalledFifo : public ::testing::Test {
protected:
    static constexpr unsigned kWatchdogSecs = 20;  // far beyond anything that does not wait

    void SetUp() override {
        alarm(kWatchdogSecs);
        char name[] = "/tmp/tarvo-stalled-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        folder = name;
        path = folder + "/stalled";
        ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
        reader = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(reader, 0);
        const int filler = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(filler, 0);
        const std::string chunk(4096, 'x');
        while (write(filler, chunk.data(), chunk.size()) > 0) {}
        const int full = errno;
        close(filler);
        ASSERT_EQ(full, EAGAIN) << "the pipe is full";
    }
    void TearDown() override {
        if (reader >= 0) close(reader);
        unlink(path.c_str());
        rmdir(folder.c_str());
        alarm(0);
    }

    std::string folder;
    std::string path;
    int reader = -1;
};
