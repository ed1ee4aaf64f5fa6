/*
 * Moves the channel plan between the data on screen and CSV files. Export turns the model into
 * text and saves it under a name proposed from the current image file. Import applies the text to
 * the live model at once, so it takes a snapshot first and uses snapshots to go back while the
 * user decides about rows that do not fit. Only a change that remains at the end sets DataChanged
 * and refreshes the windows.
 */
#include "editors/csvflow.h"

#include "data/csv.h"
#include "data/data.h"
#include "platform/fileops.h"
#include "rules/imagecheck.h"
#include "shell/commands.h"
#include "shell/dialogs.h"
#include "shell/filedlg.h"
#include "shell/fileflows.h"
#include "shell/helpctxs.h"
#include "shell/msgbox.h"
#include "shell/screentext.h"

namespace {

constexpr const char* kPlanPattern = "*.csv";
// Plans keep a name history of their own, apart from the images'.
constexpr int kPlanHistory = 101;

FileDialogSpec planDialog(const std::string& title, FileButton button, const std::string& proposed = {}) {
    return {kPlanPattern, title, button, hcPlanFileDialog, kPlanHistory, proposed};
}

// A channel counts as programmed by its RX frequency alone; one with only a TX frequency is not
// counted.
int programmedChannels() {
    int count = 0;
    for (const ChannelRecord& channel : channelData)
        if (channel.rxFreq != 0) ++count;
    return count;
}

// Any size up to kMaxPlanBytes will do. The size is given only for a file over that limit; other
// failures show just the first line.
bool readPlan(const std::string& path, std::string& text) {
    const FileRead read = FL_ReadWholeFile(path, text, kMaxPlanBytes);
    if (read.status == FileRead::Read) return true;
    std::string why = "Problem opening file";
    if (read.status == FileRead::TooLarge)
        why += "\nFile is " + std::to_string(read.size) + " bytes, a channel plan has at most " +
               std::to_string(kMaxPlanBytes);
    showWarning(why);
    return false;
}

std::string importedText(const CsvImportResult& result, const std::string& name) {
    std::string text = "Imported " + channelsText(result.channels) + " from " + name;
    for (const std::string& warning : result.warnings) text += "\n" + warning;
    return text;
}

constexpr int kProblemsWidth = 78;
constexpr int kProblemsHeight = 18;

// Enter goes on to the dialog's default button; the list keeps the keys that move through it.
class TSkippedRowList final : public TListBox {
public:
    using TListBox::TListBox;
    void onKeyPress(finalcut::FKeyEvent* ev) override {
        // Ignoring the event passes it on to the dialog; handled by the list, Enter would not
        // reach the default button.
        if (ev->key() == finalcut::FKey::Return || ev->key() == finalcut::FKey::Enter)
            ev->ignore();
        else
            TListBox::onKeyPress(ev);
    }
};

// The rows a plan leaves out, a line each, with the choice of taking the others.
class TPlanProblems final : public TModalDialog {
public:
    TPlanProblems(const std::string& name, const CsvImportResult& result)
        : TModalDialog{"Import CSV", kProblemsWidth, kProblemsHeight} {
        setHelpCtx(hcImportCsvEntry);
        addStaticText(this,
                      name + ": " + std::to_string(result.channels) + " of " + std::to_string(result.rows) +
                          " rows fit",
                      {2, 1, kProblemsWidth - 2, 2});
        auto* list = new TSkippedRowList{this};
        place(*list, {2, 2, kProblemsWidth - 2, kProblemsHeight - 4});
        for (const std::string& line : result.skipped) list->insert(screenString(line));
        // The tildes mark the hot key: "Take the 12 rows that fit" becomes "~T~ake the 12 rows
        // that fit".
        const std::string take = "~" + takeRowsText(result.channels).insert(1, "~");
        // The button grows with its text. For 12 rows the marked text has 27 characters, tildes
        // included, so the button runs from 2 to 31 and Cancel from 33 to 45.
        const int takeRight = 2 + static_cast<int>(take.size()) + 2;
        addButton(take, cmOK, {2, kProblemsHeight - 3, takeRight, kProblemsHeight - 1}, true);
        addButton("~C~ancel", cmCancel,
                  {takeRight + 2, kProblemsHeight - 3, takeRight + 14, kProblemsHeight - 1});
        list->setFocus();
    }
};

bool askToTakeRows(const std::string& name, const CsvImportResult& result) {
    TPlanProblems dialog{name, result};
    // Any way of closing the dialog other than cmOK counts as a refusal.
    return dialog.execute() == cmOK;
}

}  // namespace

std::string planNameFor(const std::string& imagePath) {
    if (imagePath.empty()) return {};
    // Without a slash rfind gives npos, and adding 1 wraps it to 0, the start of a bare name.
    const std::size_t nameStart = imagePath.rfind('/') + 1;
    const std::size_t dot = imagePath.rfind('.');
    // The dot must lie inside the name and not begin it. "/a.b/fleet" has its dot at 2, before the
    // name at 5, and becomes "/a.b/fleet.csv"; ".dat" becomes ".dat.csv".
    const bool hasExtension = dot != std::string::npos && dot > nameStart;
    return (hasExtension ? imagePath.substr(0, dot) : imagePath) + ".csv";
}

std::string problemListText(const std::vector<std::string>& problems, std::size_t shown) {
    std::string text;
    // The line break goes before every problem but the first, so the text does not end in an empty
    // line. With 7 problems and 5 shown, the last line counts the other 2; with exactly 5 there is
    // no such line.
    for (std::size_t i = 0; i < problems.size() && i < shown; ++i) text += (i ? "\n" : "") + problems[i];
    if (problems.size() > shown) text += "\n" + moreText(problems.size() - shown);
    return text;
}

std::string channelsText(int count) {
    return std::to_string(count) + (count == 1 ? " channel" : " channels");
}

std::string takeRowsText(int rows) {
    return "Take the " + std::to_string(rows) + (rows == 1 ? " row that fits" : " rows that fit");
}

void exportCsvCommand() {
    std::string path;
    // Leaving the file dialog without a choice ends the export before anything is written.
    if (!chooseFileToWrite(planDialog("Export CSV", FileButton::OK, planNameFor(currentFileName)), path))
        return;
    const std::string plan = DT_ExportCsv(false);
    const SaveResult result = FL_SaveFile(path, plan.data(), plan.size());
    if (result != SaveResult::Saved) {
        showSaveFailure(result);
        return;
    }
    showInformation("Exported " + channelsText(programmedChannels()) + " to " + filedlg::baseName(path));
}

void importCsvCommand() {
    std::string path, text;
    if (!runFileDialog(planDialog("Import CSV", FileButton::Open), path) || !readPlan(path, text)) return;
    const std::string name = filedlg::baseName(path);
    // Must be taken before DT_ImportCsv, which changes the live model; both the way back and the
    // test for a change rely on it.
    const ModelSnapshot before = DT_CaptureModel();
    CsvImportOptions options;
    options.partial = true;
    const CsvImportResult result = DT_ImportCsv(text, name, options, planChannelProblems, scanListProblems);
    if (result.channels == 0) {
        // Nothing fits: the plan is refused, its problems listed one each as a whole import has them.
        const CsvImportResult refused =
            result.errors.empty() ? DT_ImportCsv(text, name, {}, planChannelProblems, scanListProblems)
                                  : result;
        showWarning(problemListText(refused.errors));
        return;
    }
    if (!result.skipped.empty()) {
        // The rows that fit wait aside while the question is open; Cancel leaves the data as it was.
        const ModelSnapshot taken = DT_CaptureModel();
        DT_RestoreModel(before);
        // The early return leaves the earlier model in place, with DataChanged untouched and no
        // refresh needed.
        if (!askToTakeRows(name, result)) return;
        DT_RestoreModel(taken);
    }
    // The windows show the plan before the box tells of it.
    if (!DT_SameModel(before, DT_CaptureModel())) {
        // A plan equal to the data on screen skips this, so it does not mark the data changed, yet
        // the import is still reported.
        DataChanged = 1;
        broadcastRefresh();
    }
    showInformation(importedText(result, name));
}
