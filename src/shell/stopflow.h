// Stopping on SIGTERM, SIGINT, SIGQUIT or SIGHUP, done from the event loop's pass.
#pragma once

// Once a stop signal was caught: closes the link, writes unsaved changes to a recovery image
// and ends every event loop, modal ones included. True from then on, so that nothing else
// runs in the passes that remain.
bool stopOnSignal();

// After the program object is gone and the terminal restored: when a stop signal ended the
// program, prints the recovery image's line on standard error and gives the signal's exit
// code; otherwise gives exitCode.
int finishStop(int exitCode);
