// tarvo-cli batch: a fleet of radios, each with its own heading, over one or more programmer
// units at once.
#pragma once

#include "cli/cliargs.h"

// Each port runs its radios in a process of its own (the link's state is the process's), and
// this process hands out the radios, asks for the chips, draws the progress and sums up.
int runBatch(const Arguments& args);
