// Files that output is appended to (printer paths, the link trace, the operations log).
// Opening never waits: a FIFO nobody reads or an absent device fails at once.
#pragma once

#include <cstdio>
#include <string>

// A descriptor opened for appending (created when missing), or -1 with errno set.
int openAppendDescriptor(const std::string& path);
// The same as a stream whose writes wait as usual; null when it cannot be opened.
std::FILE* openForAppending(const std::string& path);

// Lines appended to a regular file or a FIFO without ever waiting, so that a reader that stops
// reading cannot stop the program: the file is opened and kept non-blocking, and a line that
// cannot go out whole at once is dropped and counted. A file of another kind (a device, a
// folder) is not opened at all, and every line meant for it is lost.
class LineAppender {
public:
    LineAppender() = default;
    ~LineAppender() { close(); }
    LineAppender(const LineAppender&) = delete;
    LineAppender& operator=(const LineAppender&) = delete;

    // Opens path (created when missing) and starts a new count; false when it cannot be used.
    bool open(const std::string& path);
    // Appends the line and a line end; false, and the line counted as lost, when not written.
    bool write(const std::string& line);
    void close();
    // Lines lost since open, also after close.
    unsigned long linesLost() const { return lost; }

private:
    int fd = -1;
    unsigned long lost = 0;
};

// "Problem writing log: 3 lines lost".
std::string linesLostText(const std::string& problem, unsigned long lost);
