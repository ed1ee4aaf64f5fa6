// The undo history: one step per change of the data, each kept as whole-model copies taken
// before and after it, so that undoing needs no inverse of any editor.
#pragma once

#include <cstddef>
#include <deque>
#include <string>

#include "data/data.h"

struct UndoStep {
    std::string name;  // what the menu shows after "Undo" and "Redo"
    ModelSnapshot before;
    ModelSnapshot after;
    // The current file before and after: a step that loaded or reset the data also changed it.
    std::string fileBefore;
    std::string fileAfter;

    bool changesFile() const { return fileBefore != fileAfter; }
    // A command is a step when it changed the data or made another file current: opening a
    // file equal to the screen is undone as any other change is.
    bool changesAnything() const { return changesFile() || !DT_SameModel(before, after); }
};

class UndoHistory {
public:
    static constexpr std::size_t kDefaultDepth = 100;
    explicit UndoHistory(std::size_t depth = kDefaultDepth);

    // A new step drops every undone one (there is no redo past it) and, beyond the depth,
    // the oldest.
    void push(UndoStep step);

    bool canUndo() const;
    bool canRedo() const;
    // Empty when there is nothing to undo or redo.
    std::string undoName() const;
    std::string redoName() const;

    // Steps back over the newest done step and returns it (its `before` is the model to put
    // back); null when there is none.
    const UndoStep* undo();
    // Steps forward over the oldest undone step and returns it (its `after` is the model to
    // put back); null when there is none.
    const UndoStep* redo();

    std::size_t size() const { return steps.size(); }

private:
    std::size_t depth;
    std::deque<UndoStep> steps;
    std::size_t done = 0;  // steps[0..done) are done, the rest undone
};
