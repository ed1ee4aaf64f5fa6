// Undo and Redo of the File menu. Every command that changes the data or makes another file
// current becomes one step of the history, recorded around the command's run: the model and
// the file name are copied before it and compared after it, so no editor needs to know about
// the history.
#pragma once

#include <functional>
#include <string>

#include "data/undo.h"

// The name a command's steps have, as the command table gives it; a command without one makes
// "Change" steps.
void setUndoStepName(int cmd, const std::string& name);

// The menu's name for the step a command made: "Channel 5", "Scan A Entry 3", "Band Change";
// a step that made another file current names it too: "Open c.dat".
std::string undoStepName(int cmd, const UndoStep& step);

// Runs a command; when the data differs afterwards, or another file is current, the change is
// one step. A step recorded inside the run (the hex editor records each of its saves) is not
// recorded again. Undo and Redo themselves run unrecorded.
void runAsUndoStep(int cmd, const std::function<void()>& run);

// The data on screen was saved to the current file: no step, though the name may have changed.
// The commands running go on from that file, so that undoing a load after the save (Open's
// offer to save first) returns to the saved file.
void currentFileSaved();

// Greys or names the menu entries as the history stands (at start-up: nothing to undo).
void showUndoHistory();

// Puts back the data before the newest step, or after the oldest undone one, with its current
// file when the step changed that; the windows show it and it counts as unsaved.
void undoCommand();
void redoCommand();

// What the menu entry of cmUndo or cmRedo adds to its text: " Channel 5", or nothing when
// there is nothing to undo or redo. Empty for any other command.
std::string undoEntrySuffix(int cmd);
