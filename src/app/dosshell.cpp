// The DOS shell command: the terminal is handed to the operator's command interpreter and
// taken back afterwards.
#include <csignal>
#include <cstdio>

#include <termios.h>

#include <final/final.h>

#include "app/tarvomain.h"
#include "platform/cmdinterp.h"

namespace {

// The terminal modes FINAL CUT switches on: the alternate screen and the keypad's
// application mode.
const char leaveProgramScreen[] = "\033[?1l\033>\033[0m\033[?1049l";
const char enterProgramScreen[] = "\033[?1049h\033[?1h\033=";
const char clearWholeScreen[] = "\033[H\033[2J";

void writeTerminal(const char* sequence) {
    std::fputs(sequence, stdout);
    std::fflush(stdout);
}

// While it lives, the terminal is as the program found it at start-up.
class SuspendedScreen {
public:
    SuspendedScreen() : programModes(finalcut::FTermios::getTTY()) {
        auto output = finalcut::FVTerm::getFOutput();
        finalcut::FMouseControl::getInstance().disable();
        output->showCursor();
        output->flush();
        writeTerminal(leaveProgramScreen);
        finalcut::FTermios::restoreTTYsettings();
    }

    ~SuspendedScreen() {
        finalcut::FTermios::setTTY(programModes);
        writeTerminal(enterProgramScreen);
        auto output = finalcut::FVTerm::getFOutput();
        output->hideCursor();
        finalcut::FMouseControl::getInstance().enable();
        writeTerminal(clearWholeScreen);
        output->flush();
        // FINAL CUT sends only the cells it changed since it last drew; what the interpreter
        // left on the screen is unknown to it. A resize notice makes it draw every cell anew.
        std::raise(SIGWINCH);
    }

    SuspendedScreen(const SuspendedScreen&) = delete;
    SuspendedScreen& operator=(const SuspendedScreen&) = delete;

private:
    termios programModes;
};

}  // namespace

void TVDemo::shell() {
    SuspendedScreen suspended;
    runCommandInterpreter(stdout);
}
