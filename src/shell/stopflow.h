// Stopping on SIGTERM, SIGINT, SIGQUIT or SIGHUP, done from the event loop's pass.
// One of the event loop's guards; their order and why each is there: src/app/tarvomain.cpp.
#pragma once

// Once a stop signal was caught: closes the link, writes unsaved changes to a recovery image
// and ends every event loop, modal ones included. True from then on, so that nothing else
// runs in the passes that remain.
bool stopOnSignal();

// The program's exit code, once the program object is gone and the terminal restored: 0
// after a quit; after a stop signal its code, with the recovery image's line printed on
// standard error.
int finishStop();
