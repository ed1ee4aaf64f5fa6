// tarvo-cli: the image, report, channel-plan and programmer commands for scripts and batches.
#pragma once

// The whole program on its argument vector (argv[0] is the program's name); the exit code.
int cliMain(int argc, char** argv);
