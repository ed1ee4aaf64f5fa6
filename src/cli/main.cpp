// tarvo-cli's entry; the program is cliMain, which tests and the fuzz target call too.
#include "cli/climain.h"

int main(int argc, char** argv) { return cliMain(argc, argv); }
