// Undo and Redo of the File menu. Every command that changes the data becomes one step of the
// history, recorded around the command's run: the model is copied before it and compared after
// it, so no editor needs to know about the history.
#pragma once

#include <functional>
#include <string>

#include "data/data.h"

// The menu's name for the step a command made: "Channel 5", "Scan A Entry 3", "Band Change".
std::string undoStepName(int cmd, const ModelSnapshot& before, const ModelSnapshot& after);

// Runs a command; when the data differs afterwards the change is one step. A step recorded
// inside the run (the hex editor records each of its saves) is not recorded again. Undo and
// Redo themselves run unrecorded.
void runAsUndoStep(int cmd, const std::function<void()>& run);

// Greys or names the menu entries as the history stands (at start-up: nothing to undo).
void showUndoHistory();

// Puts back the data before the newest step, or after the oldest undone one, with its current
// file when the step changed that; the windows show it and it counts as unsaved.
void undoCommand();
void redoCommand();

// What the menu entry of cmUndo or cmRedo adds to its text: " Channel 5", or nothing when
// there is nothing to undo or redo. Empty for any other command.
std::string undoEntrySuffix(int cmd);
