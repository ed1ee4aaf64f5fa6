#include "editors/scanview.h"

#include "editors/dlgparts.h"
#include "editors/listflow.h"
#include "rules/listrows.h"
#include "shell/commands.h"
#include "shell/helpctxs.h"
#include "shell/msgbox.h"
#include "shell/numinp.h"

namespace {

constexpr Bounds kScanDialog{5, 12, 45, 19};
constexpr std::size_t kEntryTextLength = 2;

}  // namespace

TFixedWindow* buildScanWindow(const ScanListLayout& layout, const Bounds& onDesktop) {
    auto* window = new TDataWindow(layout.title, onDesktop, hcScanWindow, "Scan No.  Chn");
    new TScanList(window, layout);
    return window;
}

// ---- The list ----

TScanList::TScanList(TDataWindow* window, const ScanListLayout& listLayout)
    : TDataList(window, kScanSlots), layout(listLayout) {
    layout.setUpRows();
    reloadRows();
    updateInputState();
}

std::string TScanList::getText(int item, std::size_t maxChars) const {
    return rowText(layout.rows, kScanSlots, item, maxChars);
}

// Worked out on each call and not cached, because the radio type in currentEprom can change while
// the window exists.
ScanListRules TScanList::rules() const { return scanRulesFor(layout.id, currentEprom); }

bool TScanList::acceptsInput() const { return !scanListInert(rules()); }

void TScanList::openFocused() {
    *layout.focus = static_cast<uint16_t>(focusedItem());
    // An entry beyond the editable range is ignored silently here; one that breaks the
    // fill-in-order rule gets its error message later, in editEntry.
    if (scanEntryOpens(rules(), *layout.focus)) putEvent(layout.editCommand);
}

void TScanList::receiveCommand(int cmd) {
    // Refresh comes before the input check so that an inert list still updates, and can accept
    // input again after a change of radio type.
    if (cmd == cmRefreshData) {
        layout.setUpRows();
        updateInputState();
        reloadRows();
        return;
    }
    if (!acceptsInput()) return;
    if (cmd == layout.editCommand) {
        editEntry();
    } else if (cmd == cmNextItem) {
        *layout.choice = 0;
        stepTo(nextScanEntry(rules(), *layout.focus));
    } else if (cmd == cmPrevItem) {
        *layout.choice = 0;
        stepTo(previousScanEntry(*layout.focus));
    }
}

// Saves the new index before posting the edit command, since editEntry reads the entry from the
// saved focus. From index 3, Next arrives here with 4 and the dialog opens for scan number 5.
void TScanList::stepTo(int entry) {
    if (entry < 0) return;  // no wrap-around: the dialog stays closed
    focusItem(entry);
    *layout.focus = static_cast<uint16_t>(entry);
    putEvent(layout.editCommand);
}

// The dialog is gone before any message shows, so the list keeps the focus.
std::optional<std::string> TScanList::runDialog(int entry) const {
    TVScan dialog(layout, scanEntryText(layout.entries[entry]));
    // Cancel needs a result of its own, because an empty text is a valid answer that asks to empty
    // the entry.
    if (dialog.execute() == cmCancel) return std::nullopt;
    return dialog.text();
}

void TScanList::editEntry() {
    const int entry = *layout.focus;
    if (!scanEntryAccessible(rules(), layout.entries, entry)) {
        showError(kScanAccessMessage);
        return;
    }
    if (const auto text = runDialog(entry)) {
        const ScanEditResult result = applyScanText(layout.entries, entry, text->c_str());
        // A refusal does not end the step: the follow-up below is still worked out from the button
        // pressed.
        if (const char* refusal = scanEditMessage(result)) showError(refusal);
        layout.setUpRows();
        reloadRows();
    }
    // The choice is read first and then cleared, so an old Next or Previous cannot be repeated by
    // a later edit.
    const int followUp = followUpCommand(false, *layout.choice);
    *layout.choice = 0;
    if (followUp != 0) putEvent(followUp);
}

// ---- The entry dialog ----

TVScan::TVScan(const ScanListLayout& layout, const std::string& text)
    : TStepDialog(layout.title, kScanDialog), choice(layout.choice) {
    setHelpCtx(hcScanDialog);
    auto* next = addButton("~N~ext", cmNextItem, {2, 4, 12, 6});
    addButton("~P~revious", cmPrevItem, {14, 4, 25, 6});
    addButton("~O~K", cmOK, {25, 1, 35, 3}, true);
    addButton("~C~ancel", cmCancel, {25, 3, 35, 5});
    addStaticText(this, "Scan", {3, 1, 7, 2});
    line = addTextLine(this, {11, 2, 16, 3}, kEntryTextLength, text);
    addLabel(this, "~C~hannel", {10, 1, 18, 2}, line);
    // The focus must already hold the entry when the dialog is built; index 0 is shown as 1.
    addStaticText(this, std::to_string(*layout.focus + 1), {3, 2, 5, 3});
    next->setFocus();
}

std::string TVScan::text() const { return line->getText().toString(); }

// The command is kept in 8 bits, so the step commands must not exceed 255 if they are to be posted
// again unchanged.
void TVScan::stepPressed(int cmd) { *choice = static_cast<uint8_t>(cmd); }
