/*
 * Chooses a command interpreter from the environment and runs it as a child process while this one
 * waits. runAndWait ignores the keyboard signals before it forks and restores them when it
 * returns; the child sets them back to default before it replaces itself with the program. Exit
 * status 127 carries a failed start back from the child to waitForChild.
 */
#include "platform/cmdinterp.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const char clearScreen[] = "\033[H\033[2J";
const char returnPrompt[] = "Type EXIT to return...";

bool isSet(const char* value) { return value != nullptr && *value != '\0'; }

// Like system(), the waiting program ignores the keyboard's interrupt and quit signals.
class IgnoredInterrupts {
public:
    IgnoredInterrupts() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGINT, &ignore, &savedInt);
        sigaction(SIGQUIT, &ignore, &savedQuit);
    }
    ~IgnoredInterrupts() {
        sigaction(SIGINT, &savedInt, nullptr);
        sigaction(SIGQUIT, &savedQuit, nullptr);
    }
    IgnoredInterrupts(const IgnoredInterrupts&) = delete;
    IgnoredInterrupts& operator=(const IgnoredInterrupts&) = delete;

private:
    struct sigaction savedInt {};
    struct sigaction savedQuit {};
};

[[noreturn]] void execInChild(const std::string& program) {
    // An ignored signal stays ignored across exec, so without this the interpreter would start
    // with both signals ignored.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGQUIT, SIG_DFL);
    char* const argv[] = {const_cast<char*>(program.c_str()), nullptr};
    execvp(program.c_str(), argv);
    // Reached only when execvp fails; _exit leaves the stdio buffers copied from the parent
    // unwritten.
    _exit(127);
}

bool waitForChild(pid_t child) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return false;
    }
    // A program that itself exits with 127 also counts as not started; one ended by a signal
    // counts as started.
    return !(WIFEXITED(status) && WEXITSTATUS(status) == 127);
}

}  // namespace

std::string interpreterPath(const char* comspec, const char* shell) {
    if (isSet(comspec)) return comspec;
    if (isSet(shell)) return shell;
    return {};
}

std::string interpreterFromEnvironment() {
    return interpreterPath(std::getenv("COMSPEC"), std::getenv("SHELL"));
}

bool runAndWait(const std::string& program) {
    IgnoredInterrupts quiet;
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) execInChild(program);
    return waitForChild(child);
}

void runCommandInterpreter(std::FILE* out) {
    std::fputs(clearScreen, out);
    std::fputs(returnPrompt, out);
    std::fflush(out);
    const std::string interpreter = interpreterFromEnvironment();
    if (!interpreter.empty()) runAndWait(interpreter);
}
