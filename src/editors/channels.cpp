/*
 * Lists the channels and edits one at a time in a modal dialog, driven by posted commands instead
 * of nested calls. Opening a row posts cmEditChannel; handling it runs the dialog, checks and
 * stores the input, and may post a follow-up command. Next and Previous move the focus and post
 * cmEditChannel again, so each round starts after the previous dialog is destroyed. The globals
 * currentChannel, channelInvalid and choice carry the state between these commands, and refused
 * keeps rejected texts until the next dialog shows them.
 */
#include "editors/channels.h"

#include "editors/listflow.h"
#include "rules/listrows.h"
#include "shell/commands.h"
#include "shell/helpctxs.h"
#include "shell/msgbox.h"
#include "shell/numinp.h"

int16_t currentChannel = 0;
uint8_t channelInvalid = 0;
uint16_t choice = 0;

namespace {

constexpr Bounds kChannelDialog{2, 2, 70, 12};
constexpr int kFrequencyLength = 10;
constexpr int kAuxLength = 8;
constexpr int hiRxAux = 10;
constexpr int hiTxFreq = 11;
constexpr int hiTxAux = 12;
constexpr int hiRxFreq = 13;

// The record's fields in the insertion order of the dialog's input lines.
constexpr double ChannelDialogRecord::*kRecordFields[] = {
    &ChannelDialogRecord::rxAux, &ChannelDialogRecord::txFreq, &ChannelDialogRecord::txAux,
    &ChannelDialogRecord::rxFreq};

}  // namespace

// ---- The list ----

TTestList::TTestList(TDataWindow* window) : TDataList(window, kNumChannels) {
    currentChannel = 0;
    // SetUpList fills progFreq, which getText reads, so it has to run before the rows are
    // reloaded.
    SetUpList();
    reloadRows();
}

std::string TTestList::getText(int item, std::size_t maxChars) const {
    return rowText(progFreq, kNumChannels, item, maxChars);
}

void TTestList::openFocused() {
    // Opening from the list starts afresh: texts refused earlier may belong to another channel.
    channelInvalid = 0;
    refused.reset();
    currentChannel = static_cast<int16_t>(focusedItem());
    putEvent(cmEditChannel);
}

void TTestList::receiveCommand(int cmd) {
    switch (cmd) {
    case cmEditChannel: editChannel(); break;
    case cmNextItem:
        choice = 0;
        // After a refused input the same channel opens again.
        if (!channelInvalid) focusItem(nextChannel(focusedItem()));
        reopen();
        break;
    case cmPrevItem:
        choice = 0;
        // Previous leaves the channel even after a refusal, so its texts must go, or runDialog
        // would show them over another channel's values.
        refused.reset();
        focusItem(previousChannel(focusedItem()));
        reopen();
        break;
    case cmRefreshData:
        SetUpList();
        reloadRows();
        break;
    default: break;
    }
}

// Unlike openFocused, this keeps refused, so that runDialog can show the rejected texts again.
// channelInvalid is cleared only here, after cmNextItem has used it to decide whether to move on.
void TTestList::reopen() {
    currentChannel = static_cast<int16_t>(focusedItem());
    channelInvalid = 0;
    putEvent(cmEditChannel);
}

void TTestList::editChannel() {
    if (const auto typed = runDialog()) {
        checkAndStore(*typed);
        currentChannel = static_cast<int16_t>(focusedItem());
    }
    // choice was set by stepPressed while the dialog ran. It is read here and then zeroed, so that
    // a later OK or Cancel does not inherit an old Next or Previous. A follow-up of 0 ends the
    // round.
    const int followUp = followUpCommand(channelInvalid != 0, choice);
    choice = 0;
    if (followUp != 0) putEvent(followUp);
}

// The dialog is gone before any message shows, so the list keeps the focus. A refused input
// is shown once more, as typed; Cancel drops it.
std::optional<TypedChannel> TTestList::runDialog() {
    TVChan dialog(kChannelDialog, "Channel Settings");
    // The stored values go in first; refused texts then replace them, since what was typed exists
    // only as text and was never stored.
    dialog.setData(toDialogRecord(channelData[currentChannel]));
    if (refused) dialog.retype(refused->texts, refused->field);
    refused.reset();
    if (dialog.execute() == cmCancel) return std::nullopt;
    return TypedChannel{fromDialogRecord(dialog.getData()), dialog.texts()};
}

// On a fault channelData stays untouched, and channelInvalid makes the next cmNextItem reopen this
// channel. On success storeChannel writes the values before reloadRows refreshes the list.
void TTestList::checkAndStore(const TypedChannel& typed) {
    if (const auto fault = firstChannelFault(typed.values)) {
        channelInvalid = 1;
        refused = RefusedInput{typed.texts, fault->field};
        showInformation(channelFaultText(*fault, typed.values));
        redraw();
        return;
    }
    channelInvalid = 0;
    storeChannel(currentChannel, typed.values);
    reloadRows();
}

// ---- The dialog ----

TVChan::TVChan(const Bounds& bounds, const std::string& title) : TStepDialog(title, bounds) {
    setHelpCtx(hcChannelDialog);
    // Insertion order gives the focus to RX Aux and the Tab order; RX Freq comes last.
    lines[0] = addValueLine({25, 3, 34, 4}, kAuxLength, hiRxAux, "RX ~A~ux", {25, 2, 33, 3});
    lines[1] = addValueLine({40, 3, 52, 4}, kFrequencyLength, hiTxFreq, "~T~X Freq", {40, 2, 49, 3});
    lines[2] = addValueLine({55, 3, 64, 4}, kAuxLength, hiTxAux, "TX A~u~x", {55, 2, 63, 3});
    addButton("~O~K", cmOK, {10, 6, 20, 8}, true);
    addButton("~C~ancel", cmCancel, {23, 6, 33, 8});
    addButton("~N~ext", cmNextItem, {36, 6, 46, 8});
    addButton("~P~revious", cmPrevItem, {49, 6, 60, 8});
    addStaticText(this, "Chan", {3, 2, 7, 3});
    lines[3] = addValueLine({10, 3, 22, 4}, kFrequencyLength, hiRxFreq, "~R~X Freq", {10, 2, 19, 3});
    // The number is fixed when the dialog is built, so currentChannel must be set before that. Two
    // columns, 4 to 6, are enough for channels up to 79.
    addStaticText(this, std::to_string(currentChannel), {4, 3, 6, 4});
    lines[0]->setFocus();
}

DoubleInputLine* TVChan::addValueLine(const Bounds& b, int lengthArg, int historyId, const std::string& label,
                                      const Bounds& labelBounds) {
    auto* line = new DoubleInputLine(this, lengthArg, 'f', historyId);
    place(*line, b);
    line->unsetShadow();
    new THistory(this, line);  // places itself right of the line
    addLabel(this, label, labelBounds, line);
    return line;
}

void TVChan::setData(const ChannelDialogRecord& record) {
    // Line i is paired with kRecordFields[i], so a reordering of one needs the same in the other,
    // in getData and in ChannelField.
    for (std::size_t i = 0; i < lines.size(); ++i) lines[i]->setData(&(record.*kRecordFields[i]));
}

ChannelDialogRecord TVChan::getData() const {
    ChannelDialogRecord record{};
    for (std::size_t i = 0; i < lines.size(); ++i) lines[i]->getData(&(record.*kRecordFields[i]));
    return record;
}

ChannelTexts TVChan::texts() const { return typedTexts(lines); }

void TVChan::retype(const ChannelTexts& typed, ChannelField focus) {
    // The enum value is the line's index: RxFreq is 3, and lines[3] is the RX Freq line, although
    // it stands leftmost on screen.
    retypeTexts(lines, typed, static_cast<std::size_t>(focus));
}

void TVChan::stepPressed(int cmd) { choice = static_cast<uint16_t>(cmd); }

// ---- The window ----

TFixedWindow* buildChannelListWindow(const Bounds& onDesktop) {
    auto* window = new TDataWindow("Program Channels", onDesktop, hcChannelWindow,
                                   "Chan   RX Freq      RX Aux     TX Freq       TX Aux");
    new TTestList(window);
    return window;
}
