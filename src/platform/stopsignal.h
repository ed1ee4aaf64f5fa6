// The signals that stop the program (SIGTERM, SIGINT, SIGQUIT, SIGHUP). The handler only
// records which one came; the event loop does the stopping.
#pragma once

#include <csignal>
#include <string>
#include <vector>

// Installs the handler for the four stop signals (replacing any earlier one).
void catchStopSignals();
// The first stop signal caught, 0 while none came.
int caughtStopSignal();
// The four stop signals as a set.
sigset_t stopSignals();

// The exit code of a program that stopped on signal: 128 + its number, as shells report it.
int stopExitCode(int signal);

// Where unsaved work goes when the program is stopped, best first: the current file's name
// with ".save" added, then "tarvo.save" in the working folder.
std::vector<std::string> recoveryFileNames(const std::string& currentFile);

// The line for standard error after writing the recovery image to path, or failing to (path
// is then the last name tried).
std::string recoveryNotice(const std::string& path, bool written);
