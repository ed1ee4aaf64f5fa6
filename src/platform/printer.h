// The printer: the destination named by TARVO_PRN. A text starting with '|' is a command
// that receives the output on its standard input (default "|lp"); anything else is a file
// or device path, written by appending.
#pragma once

#include <sys/types.h>
#include <csignal>
#include <cstdio>
#include <string>

enum class PrinterStatus { Ready, NotResponding, IoError, OutOfPaper };

std::string printerDestination();
// The state of the destination before anything is printed.
PrinterStatus printerStatus();
// A parallel-port status byte (Linux lp driver bits) judged in the order of the printer messages.
PrinterStatus statusFromLpBits(int bits);
// The program a command destination runs: its first word, without a leading '|'.
std::string printerCommandName(const std::string& command);

// One print run. Output is written to stream(); close() reports whether all of it got through.
class PrinterJob {
public:
    PrinterJob() = default;
    PrinterJob(const PrinterJob&) = delete;
    PrinterJob& operator=(const PrinterJob&) = delete;
    ~PrinterJob();

    // False when the destination cannot be opened.
    bool open();
    FILE* stream() const { return out; }
    // False when a write, the close or the command failed, or when a stop signal abandoned
    // the print to a command (its pipe is closed and the command no longer waited for).
    bool close();

private:
    bool startCommand(const std::string& command);
    bool openPath(const std::string& path);

    FILE* out = nullptr;
    int pipeEnd = -1;                 // the command's input, written through out
    pid_t child = -1;                 // the command's process, -1 for a path
    struct sigaction savedPipe = {};  // a command that quits early must not kill the program
};
