// The keys the views claim, as every common terminal sends them.
//
// A terminal's description does not always match what it sends: tmux sends ESC [ 1 ~ and
// ESC [ 4 ~ for Home and End whatever TERM says, and the Linux console ESC [ [ A for F1. A
// sequence that the description lacks would reach the views as a stray ESC and letters. The
// common sequences of these keys are added to the framework's key table where the terminal's
// own description does not use them already.
#pragma once

#include <string>
#include <vector>

#include <final/final.h>

struct TerminalKey {
    finalcut::FKey key;
    const char* sequence;
};

// Alt-Backspace: terminals send ESC DEL for it, which FINAL CUT has no key for.
constexpr finalcut::FKey kKeyAltBackspace = static_cast<finalcut::FKey>(0x01700000);

// Home, End, PgUp, PgDn, the arrows, F1 to F10 and Alt-Backspace as xterm, the Linux console,
// screen and tmux send them.
const std::vector<TerminalKey>& commonTerminalKeys();

// The common sequences that none of the described ones is.
std::vector<TerminalKey> missingTerminalKeys(const std::vector<std::string>& described);

// Adds the missing sequences to the framework's key table (once the terminal is set up).
void addTerminalKeys();
