/*
 * Shows a text in a modal message box and, for the questions, turns the button pressed into an
 * Answer. Each call builds its box on the stack, runs it once and destroys it on return. The text
 * is cut to the screen's size at that moment, before FINAL CUT's box receives it.
 */
#include "shell/msgbox.h"

#include <algorithm>

#include <final/final.h>

#include "shell/dialogs.h"
#include "shell/screentext.h"

using finalcut::FMessageBox;
using ButtonType = FMessageBox::ButtonType;

namespace {

// FINAL CUT makes a box four columns wider and eight rows taller than its text; its shadow
// takes one more of each, and one column stays free at the left.
constexpr int kBoxColumns = 6;
constexpr int kBoxRows = 9;

// On an 80-column screen the text gets 74 columns. The lower bound of 1 keeps a tiny screen from
// giving a negative number that the cast would make huge.
std::string fittedText(const std::string& text) {
    const auto columns = static_cast<std::size_t>(std::max(1, screenColumns() - kBoxColumns));
    const auto rows = static_cast<std::size_t>(std::max(1, desktopRows() - kBoxRows));
    std::string fitted;
    for (const std::string& row : messageRows(text, columns, rows)) fitted += row + "\n";
    // Drops the newline after the last row; messageRows returns at least one row even for empty
    // text, so there is always one to drop.
    fitted.pop_back();
    return fitted;
}

// FINAL CUT's message box, with only left presses acting on it.
class TMessageBox final : public LeftButtonOnly<FMessageBox> {
public:
    TMessageBox(MsgKind kind, const std::string& text, ButtonType b1, ButtonType b2, ButtonType b3)
        : LeftButtonOnly{
              caption(kind), screenString(fittedText(text)), b1, b2, b3, finalcut::FWidget::getMainWidget()} {
        unsetTitlebarButtonVisibility();
        if (kind == MsgKind::Error) {
            setForegroundColor(finalcut::FColor::White);
            setBackgroundColor(finalcut::FColor::Red);
        }
    }

    ~TMessageBox() override { TFramedDialog::keepActivationOnClose(*this); }

    ButtonType run() {
        // A run that is stood in for never reaches exec(); its Reject becomes Cancel in toAnswer.
        if (standInRun(*this)) return ButtonType::Reject;
        // Lives until exec() has returned, so it spans the whole modal loop.
        ModalRun modal;
        return exec();
    }

    // Digit hot keys get the first look; only a key they don't take reaches FINAL CUT's own
    // handling.
    void onKeyPress(finalcut::FKeyEvent* ev) override {
        if (!takeDigitHotKey(*this, ev)) FMessageBox::onKeyPress(ev);
    }

private:
    static finalcut::FString caption(MsgKind kind) {
        switch (kind) {
        case MsgKind::Warning: return "Warning";
        case MsgKind::Error: return "Error";
        case MsgKind::Information: break;
        }
        return "Information";
    }
};

// Reject, which also fills the unused button slots, ends up as Cancel, so askYesNo can return
// Cancel without having such a button.
Answer toAnswer(ButtonType pressed) {
    switch (pressed) {
    case ButtonType::Yes: return Answer::Yes;
    case ButtonType::No: return Answer::No;
    default: return Answer::Cancel;
    }
}

}  // namespace

void showMessage(MsgKind kind, const std::string& text) {
    TMessageBox box{kind, text, ButtonType::Ok, ButtonType::Reject, ButtonType::Reject};
    box.run();
}

Answer askYesNo(MsgKind kind, const std::string& text) {
    TMessageBox box{kind, text, ButtonType::Yes, ButtonType::No, ButtonType::Reject};
    return toAnswer(box.run());
}

Answer askYesNoCancel(MsgKind kind, const std::string& text) {
    TMessageBox box{kind, text, ButtonType::Yes, ButtonType::No, ButtonType::Cancel};
    return toAnswer(box.run());
}
