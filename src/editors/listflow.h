// Walking a data list with the Next and Previous buttons of its editor dialog.
#pragma once

// The command a list posts to itself after its editor dialog is gone: cmNextItem after Next
// or after a refused input (which reopens the same row), cmPrevItem after Previous, else 0.
int followUpCommand(bool refused, int pressed);
