// The tarvo-cli commands about the bench and its record: the serial ports and the units on
// them, and the operations log.
#pragma once

#include "cli/cliargs.h"

// The serial devices present, what COM1 and COM2 map to; --probe asks each for a unit.
int runPorts(const Arguments& args);
// The operations of the log as a table, newest last; --serial and --since choose lines.
int runLog(const Arguments& args);
