#include "editors/options.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>
#include <optional>
#include <vector>

#include "data/data.h"
#include "editors/dlgparts.h"
#include "editors/overview.h"
#include "rules/rt85bits.h"
#include "shell/commands.h"
#include "shell/helpctxs.h"

using finalcut::FKey;
using finalcut::FPoint;
using finalcut::FSize;
using finalcut::FString;

namespace {

// A heading word: its hot key focuses the invisible button, a double click goes to its window.
class THeadingLabel : public finalcut::FLabel {
public:
    THeadingLabel(finalcut::FWidget* parent, const std::string& tildeText)
        : FLabel(hotText(tildeText), parent) {}

    // The linked button would otherwise report its own end to a label that is gone.
    ~THeadingLabel() override {
        if (auto* button = getAccelWidget()) button->delCallback(this);
    }

    // Drawn highlighted while its button has the focus.
    void highlight(bool on) {
        if (hasEmphasis() == on) return;
        setEmphasis(on);
        redraw();
    }

    void onMouseDoubleClick(finalcut::FMouseEvent* ev) override {
        auto* window = getParentWidget();
        if (window == nullptr) return;
        finalcut::FMouseEvent forwarded(finalcut::Event::MouseDoubleClick,
                                        window->termToWidgetPos(ev->getTermPos()), ev->getTermPos(),
                                        ev->getButton());
        finalcut::FApplication::sendEvent(window, &forwarded);
    }
};

// What a heading label's hot key selects: a focus stop without size that issues its command
// on Enter or Space.
class TInvisibleButton : public finalcut::FWidget {
public:
    TInvisibleButton(finalcut::FWidget* parent, int cmd) : FWidget(parent), command(cmd) {
        setGeometry(FPoint{1, 1}, FSize{0, 0}, false);
        unsetVisibleCursor();
    }

    void onKeyPress(finalcut::FKeyEvent* ev) override {
        const FKey key = ev->key();
        if (!finalcut::isEnterKey(key) && key != FKey::Space) return;
        ev->accept();
        if (isEnabled()) postCommand(command);
    }

private:
    int command;
};

// The printable character of a key typed alone or with Alt, in lower case; 0 for other keys.
char typedLetter(FKey key) {
    auto code = static_cast<uint32_t>(key);
    const auto meta = static_cast<uint32_t>(FKey::Meta_offset);
    if (code >= meta) code -= meta;
    if (code < 0x21 || code > 0x7E) return '\0';
    return static_cast<char>(std::tolower(static_cast<int>(code)));
}

// A fixed text of an overview window; with a command it is a heading word that runs it.
struct OverviewText {
    const char* text;
    int column;
    int row;
    int command;  // 0 for a plain text
};

// In insertion order, which is the Tab order of the heading words.
const std::vector<OverviewText> kOptionsTexts{
    {"~H~eading", 1, 1, cmHeadingInput},
    {"Model:", 1, 2, 0},
    {"S/N:", 1, 3, 0},
    {"Cust. 1:", 1, 4, 0},
    {"Cust. 2:", 1, 5, 0},
    {"Date:", 1, 6, 0},
    {"Func ~2~", 1, 7, cmFunctionCodes2},
    {"PRI MON:", 1, 8, 0},
    {"SCAN MODE:", 1, 9, 0},
    {"Func ~1~", 20, 1, cmFunctionCodes1},
    {"BCLO:", 20, 2, 0},
    {"TX TOT:", 20, 3, 0},
    {"INT A:", 20, 4, 0},
    {"INT B:", 20, 5, 0},
    {"SCAN HOLD RX:", 20, 6, 0},
    {"SCAN HOLD TX:", 20, 7, 0},
};

const std::vector<OverviewText> kChannelsTexts{
    {"~B~and", 1, 1, cmBand},
    {"~M~odifier", 1, 4, cmModifierCodes},
    {"Cen~T~er Freq", 1, 7, cmCentreFrequency},
    {"RX :", 1, 8, 0},
    {"TX :", 1, 9, 0},
    {"Step:", 1, 10, 0},
};

std::vector<class TOverviewWindow*>& overviewWindows() {
    static std::vector<TOverviewWindow*> windows;
    return windows;
}

class TOverviewWindow : public TFixedWindow {
public:
    using ValueTexts = std::vector<ValueText> (*)();

    TOverviewWindow(const std::string& title, const Bounds& at, unsigned helpCtx, Overview which,
                    const std::vector<OverviewText>& fixedTexts, ValueTexts texts)
        : TFixedWindow(title, at, helpCtx), kind(which), valueTexts(texts) {
        overviewWindows().push_back(this);
        for (const OverviewText& t : fixedTexts) {
            if (t.command != 0)
                addHeading(t.text, t.column, t.row, t.command);
            else
                addStaticText(this, t.text, textBounds(t.column, t.row, t.text));
        }
        drawIt();
    }

    ~TOverviewWindow() override {
        auto& windows = overviewWindows();
        windows.erase(std::remove(windows.begin(), windows.end(), this), windows.end());
    }

    // Puts the current values of the model into the value texts.
    void drawIt() {
        const std::vector<ValueText> texts = valueTexts();
        if (values.empty())
            for (const ValueText& t : texts)
                values.push_back(addStaticText(this, "", {t.column, t.row, t.column + t.width, t.row + 1}));
        for (std::size_t i = 0; i < texts.size() && i < values.size(); ++i)
            values[i]->setText(FString(texts[i].text));
        redraw();
    }

    // Redrawn at the end of the pass, once for all the changes it made.
    void refreshData() override { updated = 1; }

    // Focus changes do not always come with focus events, so the labels follow the focus here.
    void showFocusedHeading() {
        for (const Heading& h : headings) h.label->highlight(h.button->hasFocus());
    }

    // A heading's hot letter, alone or with Alt, focuses its button. Taken here, where the keys
    // of the focused window arrive first: Alt with a digit would otherwise switch windows.
    void onKeyPress(finalcut::FKeyEvent* ev) override {
        if (auto* button = headingButtonFor(ev->key())) {
            finalcut::setWidgetFocus(button);
            showFocusedHeading();
            ev->accept();
            return;
        }
        TFixedWindow::onKeyPress(ev);
    }

    // A left double click on a heading word runs its command, enabled or not.
    void onMouseDoubleClick(finalcut::FMouseEvent* ev) override {
        bool onHeading = false;
        passLeftButton(ev, [this, &onHeading](finalcut::FMouseEvent* e) {
            const FPoint at = e->getTermPos() - getTermPos();
            const int cmd = overviewHotSpot(kind, at.getY(), at.getX());
            onHeading = cmd != 0;
            if (onHeading) postCommand(cmd);
        });
        if (!onHeading) TFixedWindow::onMouseDoubleClick(ev);
    }

private:
    // TV-style labels keep one blank column before their text, where the heading's hot spot
    // starts; the text is placed there.
    void addHeading(const std::string& tildeText, int column, int row, int cmd) {
        auto* button = new TInvisibleButton(this, cmd);
        auto* label = new THeadingLabel(this, tildeText);
        place(*label, textBounds(column + 1, row, tildeText));
        label->setAccelWidget(button);
        bindings.push_back(std::make_unique<CommandBinding>(*button, cmd));
        headings.push_back({hotLetterOf(tildeText), label, button});
    }

    struct Heading {
        char hotLetter;
        THeadingLabel* label;
        TInvisibleButton* button;
    };

    TInvisibleButton* headingButtonFor(FKey key) const {
        const char letter = typedLetter(key);
        for (const Heading& h : headings)
            if (letter != '\0' && letter == h.hotLetter && h.button->isEnabled()) return h.button;
        return nullptr;
    }

    Overview kind;
    ValueTexts valueTexts;
    std::vector<Heading> headings;
    std::vector<finalcut::FLabel*> values;
    std::vector<std::unique_ptr<CommandBinding>> bindings;
};

class TOptions : public TOverviewWindow {
public:
    explicit TOptions(const Bounds& at)
        : TOverviewWindow("Options", at, hcOptions, Overview::Options, kOptionsTexts, optionsValueTexts) {}
};

class TChannels : public TOverviewWindow {
public:
    explicit TChannels(const Bounds& at)
        : TOverviewWindow("Channels", at, hcChannels, Overview::Channels, kChannelsTexts,
                          channelsValueTexts) {}
};

// ---- RT 85 dialogs ----

const std::vector<std::string> kRtOptionTexts{
    "CTCSS UNIT",      "Busy Lamp Delay",   "Sel - Call Unit",  "Status Control Function",
    "Busy TX Inhibit", "Silent TX Inhibit", "Silent SW Inhibit"};
const std::vector<std::string> kTimeOutTexts{"Infintite", "0 secs",   "30 secs",  "60 secs", "90 secs",
                                             "120 secs",  "150 secs", "180 secs", "210 secs"};
const std::vector<std::string> kCarrierReleaseTexts{"0 ms",   "50 ms",  "100 ms", "150 ms",
                                                    "200 ms", "250 ms", "300 ms", "350 ms"};
const std::vector<std::string> kHoldTimerTexts{"1.3 sec", "2.5 sec", "5.0 sec", "7.5 sec"};
const std::vector<std::string> kHoldConditionTexts{"Tone Detected", "Busy", "Home Chn Tone Detected"};
const std::vector<std::string> kIntervalTexts{"0.2 sec/ch", "0.4 sec/ch"};

}  // namespace

void refreshOverviews() {
    const bool stale = updated != 0;
    updated = 0;
    for (TOverviewWindow* window : overviewWindows()) {
        if (stale) window->drawIt();
        window->showFocusedHeading();
    }
}

TFixedWindow* buildOptionsOverview(const Bounds& onDesktop) {
    auto* window = new TOptions(onDesktop);
    updated = 0;
    return window;
}

TFixedWindow* buildChannelsOverview(const Bounds& onDesktop) { return new TChannels(onDesktop); }

namespace {

// Transfer records of the three dialogs.
std::array<uint8_t, 2> portRec{};
std::array<uint8_t, 4> txCarrierRec{};
std::array<uint8_t, 6> scanIntRec{};

}  // namespace

void runRTOptions() {
    toRecord(portRec, optionsWordOf(RTdata[0]));
    TModalDialog dialog("RT 85 Eprom Options", Bounds{15, 2, 54, 15});
    dialog.setHelpCtx(hcRtOptions);
    finalcut::FButton* ok = addOkCancel(dialog, 10, 23, 10);
    auto* options = new TCheckBoxes(&dialog, kRtOptionTexts, {2, 2, 33, 9});
    addLabel(&dialog, "RT 85 ~O~ptions", textBounds(3, 1, "RT 85 ~O~ptions"), options);
    options->setValue(fromRecord<uint16_t>(portRec));
    ok->setFocus();
    if (dialog.execute() != cmOK) return;
    toRecord(portRec, options->value());
    enterOptionsWord(fromRecord<uint16_t>(portRec));
}

namespace {

// One group of radio buttons with its label.
struct RadioGroup {
    const char* label;
    int labelColumn;
    int labelRow;
    const std::vector<std::string>& texts;
    Bounds at;
};

// A dialog of radio groups: the groups and the OK and Cancel buttons in Tab order, the focus on
// the first group.
struct RadioDialog {
    const char* title;
    Bounds at;
    unsigned helpCtx;
    std::vector<RadioGroup> groups;
    std::size_t buttonsAfter;  // groups before the OK and Cancel buttons
    int okColumn;
    int cancelColumn;
    int buttonsRow;
};

// The choice of each group, or nothing when the dialog is cancelled.
std::optional<std::vector<uint16_t>> runRadioDialog(const RadioDialog& layout,
                                                    const std::vector<uint16_t>& values) {
    TModalDialog dialog(layout.title, layout.at);
    dialog.setHelpCtx(layout.helpCtx);
    std::vector<TRadioButtons*> groups;
    for (const RadioGroup& group : layout.groups) {
        if (groups.size() == layout.buttonsAfter)
            addOkCancel(dialog, layout.okColumn, layout.cancelColumn, layout.buttonsRow);
        groups.push_back(addLabelledRadios(&dialog, group.label, group.labelColumn, group.labelRow,
                                           group.texts, group.at));
    }
    for (std::size_t i = 0; i < groups.size(); ++i) groups[i]->setValue(values[i]);
    groups.front()->setFocus();
    if (dialog.execute() != cmOK) return std::nullopt;
    std::vector<uint16_t> chosen;
    for (const TRadioButtons* group : groups) chosen.push_back(group->value());
    return chosen;
}

const RadioDialog kTxCarrierDialog{"RT 85 Eprom TX Carrier",
                                   {10, 2, 56, 17},
                                   hcTxCarrier,
                                   {{"~T~ime Out", 22, 1, kTimeOutTexts, {22, 2, 40, 11}},
                                    {"TX ~C~arrier Release", 1, 1, kCarrierReleaseTexts, {2, 2, 17, 10}}},
                                   1,
                                   12,
                                   25,
                                   12};

const RadioDialog kScanIntervalDialog{"RT 85 Eprom Scan Interval",
                                      {15, 2, 56, 16},
                                      hcScanInterval,
                                      {{"Scan Hold ~T~imer", 19, 1, kHoldTimerTexts, {20, 2, 35, 6}},
                                       {"Scan Hold ~C~ondition", 1, 6, kHoldConditionTexts, {2, 7, 32, 10}},
                                       {"Scan ~I~nterval", 1, 1, kIntervalTexts, {2, 2, 18, 4}}},
                                      2,
                                      12,
                                      25,
                                      11};

}  // namespace

void runRTTxCarrier() {
    toRecord(txCarrierRec, txCarrierOf(RTdata[1]));
    const auto rec = fromRecord<TxCarrierRecord>(txCarrierRec);
    const auto chosen = runRadioDialog(kTxCarrierDialog, {rec.timeOut, rec.carrierRelease});
    if (!chosen) return;
    toRecord(txCarrierRec, TxCarrierRecord{(*chosen)[0], (*chosen)[1]});
    enterTxCarrier(fromRecord<TxCarrierRecord>(txCarrierRec));
}

void runRTScanInt() {
    toRecord(scanIntRec, scanIntervalOf(RTdata[2]));
    const auto rec = fromRecord<ScanIntervalRecord>(scanIntRec);
    const auto chosen = runRadioDialog(kScanIntervalDialog, {rec.holdTimer, rec.holdCondition, rec.interval});
    if (!chosen) return;
    toRecord(scanIntRec, ScanIntervalRecord{(*chosen)[0], (*chosen)[1], (*chosen)[2]});
    enterScanInterval(fromRecord<ScanIntervalRecord>(scanIntRec));
}
