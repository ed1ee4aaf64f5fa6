// The operator's command interpreter, run in the terminal while the program has handed it back.
#pragma once

#include <cstdio>
#include <string>

// The interpreter to run: COMSPEC, or where that is unset or empty the platform's kShell;
// empty when neither names one.
std::string interpreterPath(const char* comspec, const char* shell);
std::string interpreterFromEnvironment();

// Starts the program (searched on PATH when it holds no '/') with no arguments and waits for
// it. The name is never handed to a shell, so it cannot smuggle in further commands. Keyboard
// interrupts reach the interpreter only, as with the C library's system. False when it could
// not be started.
bool runAndWait(const std::string& program);

// Clears the screen, writes "Type EXIT to return..." without a line end and runs the
// interpreter of the environment, if there is one, until it ends.
void runCommandInterpreter(std::FILE* out = stdout);
