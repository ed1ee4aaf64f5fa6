/*
 * Records commands as undo steps by comparing the model and the current file name before and after
 * each run. runAsUndoStep keeps a Recording on a stack while the command runs, and recordIfChanged
 * pushes a named step only when something differs. undoCommand and redoCommand take a step from
 * the history and hand one side of it to putBack. historyChanged must follow each change to the
 * history, or the menu entries no longer match it.
 */
#include "shell/undo.h"

#include <cstring>
#include <map>
#include <vector>

#include "data/undo.h"
#include "shell/cmdtable.h"
#include "shell/commands.h"
#include "shell/dialogs.h"
#include "shell/filedlg.h"

namespace {

// The names the command table gives the steps of its commands.
std::map<int, std::string>& stepNames() {
    static std::map<int, std::string> names;
    return names;
}

// Any other command that changes the data.
constexpr const char* kOtherChange = "Change";

// With no difference the result is 0, the same as for a change in the first element. A change at
// index 4 of scanA names the step "Scan A Entry 5".
template <typename T, std::size_t N>
int firstDifference(const T (&a)[N], const T (&b)[N]) {
    for (std::size_t i = 0; i < N; ++i)
        if (std::memcmp(&a[i], &b[i], sizeof a[i]) != 0) return static_cast<int>(i);
    return 0;
}

// The list editors name the row they changed as their dialogs show it: channels from 0, scan
// entries from 1.
std::string listStepName(int cmd, const ModelSnapshot& before, const ModelSnapshot& after) {
    switch (cmd) {
    case cmEditChannel: return "Channel " + std::to_string(firstDifference(before.channels, after.channels));
    case cmEditScanA: return "Scan A Entry " + std::to_string(firstDifference(before.scanA, after.scanA) + 1);
    case cmEditScanB: return "Scan B Entry " + std::to_string(firstDifference(before.scanB, after.scanB) + 1);
    default: return {};
    }
}

UndoHistory& history() {
    static UndoHistory steps;
    return steps;
}

struct Recording {
    int cmd;
    ModelSnapshot before;
    std::string fileBefore;
};

// The recordings now running, outermost first.
std::vector<Recording*>& recordings() {
    static std::vector<Recording*> running;
    return running;
}

// Holds a pointer to the caller's local Recording, so the destructor has to take it off the stack
// even when the command throws.
class RunningRecording {
public:
    explicit RunningRecording(Recording& r) { recordings().push_back(&r); }
    ~RunningRecording() { recordings().pop_back(); }
    RunningRecording(const RunningRecording&) = delete;
    RunningRecording& operator=(const RunningRecording&) = delete;
};

// The menu entries follow the history: greyed with nothing to do, named after the step.
void historyChanged() {
    setCommandEnabled(cmUndo, history().canUndo());
    setCommandEnabled(cmRedo, history().canRedo());
    // Announced as well, since a new step can change an entry's name while its enabled state stays
    // the same.
    announceCommandChange(cmUndo);
    announceCommandChange(cmRedo);
}

void recordIfChanged(const Recording& r) {
    UndoStep step{{}, r.before, DT_CaptureModel(), r.fileBefore, currentFileName};
    if (!step.changesAnything()) return;
    step.name = undoStepName(r.cmd, step);
    // The recordings around this one go on from here, so that no change is recorded twice.
    for (Recording* outer : recordings()) {
        outer->before = step.after;
        outer->fileBefore = step.fileAfter;
    }
    history().push(std::move(step));
    historyChanged();
}

void putBack(const ModelSnapshot& model, const std::string& file, bool fileChanged) {
    DT_RestoreModel(model);
    // A step that did not change the file name leaves the present one, which a save may have
    // changed since.
    if (fileChanged) currentFileName = file;
    DataChanged = 1;
    applyRadioTypeRule(currentEprom);
    applyCentreFrequencyRule(currentEprom, freqStorage[0], freqStorage[1]);
    broadcastRefresh();
    historyChanged();
}

std::string commandStepName(int cmd, const ModelSnapshot& before, const ModelSnapshot& after) {
    const std::string listName = listStepName(cmd, before, after);
    if (!listName.empty()) return listName;
    const auto named = stepNames().find(cmd);
    return named != stepNames().end() ? named->second : kOtherChange;
}

}  // namespace

void setUndoStepName(int cmd, const std::string& name) { stepNames()[cmd] = name; }

std::string undoStepName(int cmd, const UndoStep& step) {
    const std::string name = commandStepName(cmd, step.before, step.after);
    return step.changesFile() && !step.fileAfter.empty() ? name + " " + filedlg::baseName(step.fileAfter)
                                                         : name;
}

void runAsUndoStep(int cmd, const std::function<void()>& run) {
    // Undo and redo move through the history; if they were recorded, their own changes would be
    // pushed as new steps.
    if (cmd == cmUndo || cmd == cmRedo) {
        run();
        return;
    }
    Recording recording{cmd, DT_CaptureModel(), currentFileName};
    {
        // The block ends before recordIfChanged, so that the stack then holds only the enclosing
        // recordings, whose before state moves up to this step's after.
        RunningRecording running{recording};
        run();
    }
    recordIfChanged(recording);
}

void currentFileSaved() {
    // Makes the saved name the starting point of the running commands, so that saving under a new
    // name does not count as a file change in their steps.
    for (Recording* running : recordings()) running->fileBefore = currentFileName;
}

void showUndoHistory() { historyChanged(); }

void undoCommand() {
    if (const UndoStep* step = history().undo()) putBack(step->before, step->fileBefore, step->changesFile());
}

void redoCommand() {
    if (const UndoStep* step = history().redo()) putBack(step->after, step->fileAfter, step->changesFile());
}

std::string undoEntrySuffix(int cmd) {
    const std::string name = cmd == cmUndo   ? history().undoName()
                             : cmd == cmRedo ? history().redoName()
                                             : std::string{};
    // The leading space lets the suffix be appended directly to a label; with no step it stays
    // empty.
    return name.empty() ? name : " " + name;
}
