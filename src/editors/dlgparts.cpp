/*
 * Builds the small pieces the settings dialogs have in common: label bounds, labelled radio
 * groups, text lines and the button pair. Each helper creates its widgets in the given parent or
 * dialog and returns the one the caller goes on to use.
 */
#include "editors/dlgparts.h"

#include "shell/commands.h"
#include "shell/numinp.h"

namespace {

constexpr int kButtonWidth = 10;
constexpr int kButtonHeight = 2;

}  // namespace

// The tildes around a hot key take no column: "~D~ay" at column 2, row 11 has 3 + 1 columns and
// gives {2, 11, 6, 12}.
Bounds textBounds(int column, int row, const std::string& tildeText) {
    const int width = static_cast<int>(plainText(tildeText).size()) + 1;
    return {column, row, column + width, row + 1};
}

TRadioButtons* addLabelledRadios(finalcut::FWidget* parent, const std::string& label, int labelColumn,
                                 int labelRow, const std::vector<std::string>& choices, const Bounds& group) {
    // The group comes first because the label needs it as its target.
    auto* radios = new TRadioButtons(parent, choices, group);
    addLabel(parent, label, textBounds(labelColumn, labelRow, label), radios);
    return radios;
}

IntInputLine* addTextLine(finalcut::FWidget* parent, const Bounds& at, std::size_t maxChars,
                          const std::string& text) {
    // The length argument counts the terminating zero of the line's text.
    auto* line = new IntInputLine(parent, static_cast<int>(maxChars) + 1, numinput::kAnyCharacter);
    place(*line, at);
    line->unsetShadow();
    line->setText(finalcut::FString{text});
    return line;
}

// Columns 15 and 28 put OK on 15 to 24 and Cancel on 28 to 37.
finalcut::FButton* addOkCancel(TModalDialog& dialog, int okColumn, int cancelColumn, int row) {
    finalcut::FButton* ok =
        dialog.addButton("~O~K", cmOK, {okColumn, row, okColumn + kButtonWidth, row + kButtonHeight}, true);
    dialog.addButton("Cancel", cmCancel,
                     {cancelColumn, row, cancelColumn + kButtonWidth, row + kButtonHeight});
    return ok;
}
