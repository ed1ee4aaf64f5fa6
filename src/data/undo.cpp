/*
 * Moves one mark, done, through a single list of steps: those before it can be undone and those
 * from it on redone.
 */
#include "data/undo.h"

#include <utility>

UndoHistory::UndoHistory(std::size_t maxSteps) : depth(maxSteps) {}

void UndoHistory::push(UndoStep step) {
    // With A, B and C stored and C undone, pushing D leaves A, B, D and done at 3.
    steps.erase(steps.begin() + static_cast<std::ptrdiff_t>(done), steps.end());
    steps.push_back(std::move(step));
    while (steps.size() > depth) steps.pop_front();
    done = steps.size();
}

bool UndoHistory::canUndo() const { return done > 0; }

bool UndoHistory::canRedo() const { return done < steps.size(); }

std::string UndoHistory::undoName() const { return canUndo() ? steps[done - 1].name : std::string{}; }

std::string UndoHistory::redoName() const { return canRedo() ? steps[done].name : std::string{}; }

// The pointer leads into the history itself, so use it before the next push, which may destroy
// that step.
const UndoStep* UndoHistory::undo() {
    if (!canUndo()) return nullptr;
    return &steps[--done];
}

const UndoStep* UndoHistory::redo() {
    if (!canRedo()) return nullptr;
    return &steps[done++];
}
