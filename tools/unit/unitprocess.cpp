/*
 * Starts a program as a child process and reports success once the path passed as its link exists.
 * The pid is the only state: start ends an earlier child first, and signal reaps the child and
 * clears the pid, so a repeated stop just returns -1.
 */
#include "unitprocess.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>

extern char** environ;

namespace {

constexpr int kLinkPatienceMs = 10000;  // a bound on the wait, never a measured time
constexpr int kLinkRecheckMs = 5;

bool waitForPath(const std::string& path) {
    for (int waited = 0; waited < kLinkPatienceMs; waited += kLinkRecheckMs) {
        if (access(path.c_str(), F_OK) == 0) return true;
        poll(nullptr, 0, kLinkRecheckMs);
    }
    return false;
}

}  // namespace

bool UnitProcess::start(const std::string& program, const std::string& link,
                        const std::vector<std::string>& options, const std::string& outputPath) {
    stop();
    std::vector<std::string> args = {program, "--link", link};
    args.insert(args.end(), options.begin(), options.end());
    // These pointers lead into the strings of args, so args must stay unchanged until posix_spawn
    // returns.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed) {
        pid = -1;
        return false;
    }
    // On a timeout the child still runs and pid stays set, so stop or the destructor can end it.
    return waitForPath(link);
}

int UnitProcess::signal(int sig) {
    if (pid <= 0) return -1;
    kill(pid, sig);
    int status = 0;
    // An interrupted waitpid has reaped nothing, hence the retry.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    pid = -1;
    return status;
}

int UnitProcess::stop() { return signal(SIGTERM); }
