#include "editors/function.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <vector>

#include "data/data.h"
#include "editors/dlgparts.h"
#include "rules/funcrules.h"
#include "rules/headrules.h"
#include "rules/modrules.h"
#include "shell/cmdtable.h"
#include "shell/commands.h"
#include "shell/helpctxs.h"
#include "shell/msgbox.h"
#include "shell/numinp.h"

namespace {

// A group index as its 16-bit record value; no button is a value that marks none.
uint16_t buttonValue(int button) { return static_cast<uint16_t>(button); }

// ---- Heading ----

// The texts of the heading's lines, in the order of HeadingField.
using HeadingTexts = std::array<std::string, kHeadingFields>;

// A refused heading: the dialog reopens with these texts, on the first bad field.
struct RefusedHeading {
    HeadingTexts texts;
    HeadingField field;
};

template <std::size_t N>
void loadField(IntInputLine& line, const char (&field)[N]) {
    line.setText(finalcut::FString(std::string(field, strnlen(field, N))));
}

// Characters outside ASCII cannot be stored and are kept as '?', which the checks refuse.
template <std::size_t N>
void readField(const IntInputLine& line, char (&field)[N]) {
    std::memset(field, 0, N);
    const finalcut::FString text = line.getText();
    const std::size_t count = std::min({text.getLength(), line.getMaxLength(), N - 1});
    for (std::size_t i = 0; i < count; ++i) field[i] = text[i] < 0x80 ? static_cast<char>(text[i]) : '?';
}

class THeadingDialog : public TModalDialog {
public:
    // The model number comes last in the Tab cycle, after OK and Cancel.
    THeadingDialog() : TModalDialog("EPROM Heading", Bounds{18, 4, 60, 21}) {
        setHelpCtx(hcHeading);
        serial = line("Unit ~S~erial Number", 2, 5, {3, 6, 14, 7}, 8);
        cust1 = line("Unit ~C~ustomer Number", 2, 8, {3, 9, 9, 10}, 3);
        cust2 = addTextLine(this, {15, 9, 25, 10}, 7);
        day = line("~D~ay", 2, 11, {3, 12, 8, 13}, 2);
        month = line("~M~onth", 10, 11, {11, 12, 16, 13}, 2);
        year = line("~Y~ear", 18, 11, {19, 12, 24, 13}, 2);
        addOkCancel(*this, 15, 28, 14);
        model = line("~U~nit Model Number", 2, 2, {3, 3, 10, 4}, 4);
        serial->setFocus();
    }

    void load(const HeadingRecord& h) {
        forEachField(h, [](IntInputLine& line, const auto& field) { loadField(line, field); });
    }

    HeadingRecord read() const {
        HeadingRecord h;
        forEachField(h, [](const IntInputLine& line, auto& field) { readField(line, field); });
        return h;
    }

    HeadingTexts texts() const { return typedTexts(linesInOrder()); }

    // Shows the texts typed before and puts the focus on the given field.
    void retype(const HeadingTexts& typed, HeadingField focus) {
        retypeTexts(linesInOrder(), typed, static_cast<std::size_t>(focus));
    }

private:
    // The lines in the order of HeadingField.
    std::array<IntInputLine*, kHeadingFields> linesInOrder() const {
        return {model, serial, cust1, cust2, day, month, year};
    }

    // Each line with its field of the record.
    template <typename Record, typename Visit>
    void forEachField(Record& h, Visit visit) const {
        visit(*serial, h.serialNo);
        visit(*cust1, h.cust1No);
        visit(*cust2, h.cust2No);
        visit(*day, h.day);
        visit(*month, h.month);
        visit(*year, h.year);
        visit(*model, h.modelNo);
    }

    IntInputLine* line(const std::string& label, int labelColumn, int labelRow, const Bounds& at,
                       std::size_t length) {
        auto* input = addTextLine(this, at, length);
        addLabel(this, label, textBounds(labelColumn, labelRow, label), input);
        return input;
    }

    IntInputLine* serial;
    IntInputLine* cust1;
    IntInputLine* cust2;
    IntInputLine* day;
    IntInputLine* month;
    IntInputLine* year;
    IntInputLine* model;
};

// ---- Function codes ----

const std::vector<std::string> kBcloChoices{"No Function", "B.C.L.O. without alert", "B.C.L.O. with alert"};
const std::vector<std::string> kTxTimeOutChoices{
    "No Function",         "30 secs with alert",  "60 secs with alert",  "90 secs with alert",
    "120 secs with alert", "150 secs with alert", "180 secs with alert", "210 secs with alert"};
const std::vector<std::string> kIntervalAChoices{"25 milliseconds", "50 milliseconds", "75 milliseconds",
                                                 "100 milliseconds", "12.5 milliseconds"};
const std::vector<std::string> kIntervalBChoices{"100 milliseconds", "200 milliseconds", "300 milliseconds",
                                                 "400 milliseconds"};
const std::vector<std::string> kScanHoldChoices{"0.3 seconds", "2.5 seconds", "5.0 seconds", "Infinite"};
const std::vector<std::string> kPriorityChoices{"No Function", "4 channels/1 sec", "8 channels/1 sec",
                                                "4 channels/2 sec", "8 channels/2 sec"};
const std::vector<std::string> kScanModeChoices{
    "Normal - Noise Squelch/Busy",   "Normal - CTCSS/CDCSS/Busy",      "Normal - Noise Squelch/Open",
    "Normal - CTCSS/CDCSS/Open",     "Modified - Noise Squelch/Busy",  "Modified - CTCSS/CDCSS/Busy",
    "Modified - Noise Squelch/Open", "Modified - CTCSS/CDCSS/Open",    "Secondary - Noise Squelch/Busy",
    "Secondary - CTCSS/CDCSS/Busy",  "Secondary - Noise Squelch/Open", "Secondary - CTCSS/CDCSS/Open"};

// A group whose label sits one row above it, one column right of its left edge.
TRadioButtons* addGroupBelowLabel(finalcut::FWidget* parent, const std::string& label,
                                  const std::vector<std::string>& choices, const Bounds& group) {
    return addLabelledRadios(parent, label, group.left + 1, group.top - 1, choices, group);
}

class TFunctions1Dialog : public TModalDialog {
public:
    TFunctions1Dialog() : TModalDialog("Radio Functions - Part 1", Bounds{4, 0, 75, 23}) {
        setHelpCtx(hcFunctions1);
        txTimeOut = addGroupBelowLabel(this, "~T~X Time Out Timer", kTxTimeOutChoices, {2, 7, 28, 15});
        intA = addGroupBelowLabel(this, "Interval ~A~", kIntervalAChoices, {2, 17, 24, 22});
        intB = addGroupBelowLabel(this, "Interval ~B~", kIntervalBChoices, {40, 2, 65, 6});
        holdRx = addGroupBelowLabel(this, "Scan Hold Timer (~S~quelch)", kScanHoldChoices, {40, 8, 60, 12});
        holdTx = addGroupBelowLabel(this, "Scan Hold Timer (~P~TT)", kScanHoldChoices, {40, 14, 60, 18});
        addOkCancel(*this, 35, 48, 20);
        bclo = addGroupBelowLabel(this, "~B~usy Channel Lockout", kBcloChoices, {2, 2, 31, 5});
        txTimeOut->setFocus();
    }

    void load(const Func1Indices& rec) {
        txTimeOut->setValue(rec.txTimeOut);
        intA->setValue(rec.intA);
        intB->setValue(rec.intB);
        holdRx->setValue(rec.scanHoldRx);
        holdTx->setValue(rec.scanHoldTx);
        bclo->setValue(rec.bclo);
    }

    Func1Indices read() const {
        return {txTimeOut->value(), intA->value(),   intB->value(),
                holdRx->value(),    holdTx->value(), bclo->value()};
    }

private:
    TRadioButtons* txTimeOut;
    TRadioButtons* intA;
    TRadioButtons* intB;
    TRadioButtons* holdRx;
    TRadioButtons* holdTx;
    TRadioButtons* bclo;
};

class TFunctions2Dialog : public TModalDialog {
public:
    TFunctions2Dialog() : TModalDialog("Radio Functions - Part 2", Bounds{4, 2, 75, 19}) {
        priority = addLabelledRadios(this, "~P~riority Monitor", 43, 2, kPriorityChoices, {43, 3, 68, 8});
        addOkCancel(*this, 43, 57, 14);
        scanMode = addLabelledRadios(this, "~S~can Mode", 5, 2, kScanModeChoices, {2, 3, 40, 15});
        priority->setFocus();
    }

    void load(const Func2Indices& rec) {
        priority->setValue(rec.priorityMonitor);
        scanMode->setValue(rec.scanMode);
    }

    Func2Indices read() const { return {priority->value(), scanMode->value()}; }

private:
    TRadioButtons* priority;
    TRadioButtons* scanMode;
};

// Fills the record from the model, runs the dialog on it and reads it back after OK; false
// after Cancel. The dialog is gone when this returns, so no warning shows over it.
template <typename Dialog, typename Record, std::size_t N>
bool runOnRecord(std::array<uint8_t, N>& rec, const Record& stored) {
    toRecord(rec, stored);
    Dialog dialog;
    dialog.load(fromRecord<Record>(rec));
    if (dialog.execute() != cmOK) return false;
    toRecord(rec, dialog.read());
    return true;
}

// ---- Band, modifier and centre channel ----

struct BandLayout {
    Bounds dialog;
    int buttonRow;
    Bounds group;
};

BandLayout bandLayout(uint8_t radioType) {
    if (radioType == RT85) return {{15, 4, 60, 14}, 7, {3, 3, 36, 6}};
    return {{15, 2, 60, 13}, 8, {3, 2, 36, 7}};
}

// A dialog whose only choice is one radio group; its buttons come first, so it opens on OK.
class TChoiceDialog : public TModalDialog {
public:
    TChoiceDialog(const std::string& title, const Bounds& at, unsigned helpCtx, int okColumn,
                  int cancelColumn, int buttonRow)
        : TModalDialog(title, at) {
        setHelpCtx(helpCtx);
        addOkCancel(*this, okColumn, cancelColumn, buttonRow)->setFocus();
    }

    void addChoices(const std::string& label, int labelColumn, int labelRow,
                    const std::vector<std::string>& choices, const Bounds& group) {
        radios = addLabelledRadios(this, label, labelColumn, labelRow, choices, group);
    }

    // Loads the group from the record and, after OK, reads it back; false after Cancel.
    bool run(std::array<uint8_t, 2>& rec) {
        uint16_t value = fromRecord<uint16_t>(rec);
        if (radios) radios->setValue(value);
        if (execute() != cmOK) return false;
        if (radios) value = radios->value();
        toRecord(rec, value);
        return true;
    }

private:
    TRadioButtons* radios = nullptr;
};

// Whether a band or modifier choice goes on to the reset: it must call for one, and unsaved
// changes must be given up.
bool resetConfirmed(uint8_t radioType, uint8_t chosen, uint8_t stored, const std::string& question) {
    return choiceResets(radioType, chosen, stored) && confirmDataLoss(question);
}

// Resets the model for the new pair and lets every window show it.
void resetAndRefresh(uint8_t band, uint8_t modifier) {
    resetForBandAndModifier(band, modifier);
    broadcastRefresh();
}

}  // namespace

bool confirmDataLoss(const std::string& question) {
    return !DataChanged || askYesNo(MsgKind::Warning, question) == Answer::Yes;
}

namespace {

// Transfer records of the dialogs, one block per dialog.
std::array<uint8_t, 35> headingRec{};
std::array<uint8_t, 12> func1Rec{};
std::array<uint8_t, 4> func2Rec{};
std::array<uint8_t, 2> bandRec{};
std::array<uint8_t, 2> modifierRec{};
std::array<uint8_t, 2> centreRec{};

// Runs the heading dialog on the stored heading, or on a refused entry as it was typed; after
// OK the record holds the entry and the texts are returned. The dialog is gone on return.
std::optional<HeadingTexts> runHeadingDialog(std::array<uint8_t, sizeof(HeadingRecord)>& rec,
                                             const std::optional<RefusedHeading>& refused) {
    toRecord(rec, storeHeading);
    THeadingDialog dialog;
    dialog.load(fromRecord<HeadingRecord>(rec));
    if (refused) dialog.retype(refused->texts, refused->field);
    if (dialog.execute() != cmOK) return std::nullopt;
    toRecord(rec, dialog.read());
    return dialog.texts();
}

}  // namespace

// A refused entry shows its warnings and reopens as typed; Cancel drops it.
void runHeadingInput() {
    std::optional<RefusedHeading> refused;
    while (const auto typed = runHeadingDialog(headingRec, refused)) {
        const HeadingRecord entered = fromRecord<HeadingRecord>(headingRec);
        const std::vector<std::string> warnings = enterHeading(entered);
        for (const std::string& warning : warnings) showWarning(warning);
        const std::optional<HeadingField> bad = firstBadHeadingField(entered);
        if (warnings.empty() || !bad) return;
        refused = RefusedHeading{*typed, *bad};
    }
}

void runFunctions1Input() {
    if (runOnRecord<TFunctions1Dialog>(func1Rec, func1IndicesOf(storeFunc1)))
        enterFunc1(fromRecord<Func1Indices>(func1Rec));
}

void runFunctions2Input() {
    if (runOnRecord<TFunctions2Dialog>(func2Rec, func2IndicesOf()))
        enterFunc2(fromRecord<Func2Indices>(func2Rec));
}

void runBandDialog() {
    const uint8_t type = currentEprom;
    const uint8_t stored = freqStorage[0];
    const BandLayout layout = bandLayout(type);
    TChoiceDialog dialog("Frequency Band", layout.dialog, hcBand, 15, 28, layout.buttonRow);
    dialog.addChoices("~B~and Frequency", 3, 1, bandChoices(type), layout.group);
    toRecord(bandRec, buttonValue(bandButtonOf(type, stored)));
    if (!dialog.run(bandRec)) return;
    const uint8_t band = chosenBand(type, fromRecord<uint16_t>(bandRec), stored);
    if (!resetConfirmed(type, band, stored, "You Will Lose Current Data. Continue?")) return;
    if (type != RT85) disableCommand(cmCentreFrequency);
    resetAndRefresh(band, 0);
}

void runModifierDialog() {
    const uint8_t type = currentEprom;
    const uint8_t band = freqStorage[0];
    const uint8_t stored = freqStorage[1];
    const std::vector<ModifierChoice> choices = modifierChoices(type, band);
    // Wide enough for each choice's range and step beside its name.
    TChoiceDialog dialog("Modifier Codes", {14, 2, 66, 14}, hcModifier, 15, 28, 9);
    if (!choices.empty())
        dialog.addChoices("~M~odifier Code", 3, 1, modifierTexts(type, band, choices),
                          {3, 2, 49, 2 + static_cast<int>(choices.size())});
    toRecord(modifierRec, buttonValue(modifierButtonOf(choices, stored)));
    if (!dialog.run(modifierRec)) return;
    const uint8_t modifier = chosenModifier(choices, fromRecord<uint16_t>(modifierRec), stored);
    if (!resetConfirmed(type, modifier, stored, "You Will Lose All Data Except Band. Continue?")) return;
    applyCentreFrequencyRule(type, band, modifier);
    resetAndRefresh(band, modifier);
}

void runCentreDialog() {
    const uint8_t modifier = freqStorage[1];
    switch (centreAccess(currentEprom, freqStorage[0], modifier)) {
    case CentreAccess::NotForThisEprom: showInformation("Not Available For this EPROM"); return;
    case CentreAccess::WrongBandOrModifier: showInformation("Incorrect Band and/or Modifier Codes"); return;
    case CentreAccess::Open: break;
    }
    TChoiceDialog dialog("Center Channel", {10, 5, 60, 16}, hcCentre, 15, 28, 8);
    addStaticText(&dialog, "High Band Wide Band model radios ONLY!", {5, 1, 45, 2});
    dialog.addChoices("~B~and Frequencies", 2, 3, centreChoiceTexts(modifier), {3, 4, 48, 7});
    toRecord(centreRec, uint16_t{centerVal.centerBand});
    if (!dialog.run(centreRec)) return;
    updated = 1;
    DataChanged = 1;
    DT_SetCenterValues(fromRecord<uint16_t>(centreRec));
}
