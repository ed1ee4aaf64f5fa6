// The tarvo-unit program as a child process, for the tests and benchmarks that talk to it.
#pragma once

#include <sys/types.h>
#include <string>
#include <vector>

class UnitProcess {
public:
    UnitProcess() = default;
    UnitProcess(const UnitProcess&) = delete;
    UnitProcess& operator=(const UnitProcess&) = delete;
    ~UnitProcess() { stop(); }

    // Runs program with "--link link" and the options, its standard output going to outputPath,
    // and waits a bounded time for the link to appear; false when the unit did not come up.
    bool start(const std::string& program, const std::string& link, const std::vector<std::string>& options,
               const std::string& outputPath = "/dev/null");
    // Sends the signal and waits for the unit to end; its wait status, -1 when none runs.
    int signal(int sig);
    int stop();

private:
    pid_t pid = -1;
};
