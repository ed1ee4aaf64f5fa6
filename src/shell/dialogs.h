// The program's views on FINAL CUT: modal dialogs, the fixed windows of the desktop, lists,
// and placing controls by the layouts' (left, top, right, bottom) bounds.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <final/final.h>

#include "shell/bounds.h"
#include "shell/cmdtable.h"
#include "shell/helpctx.h"
#include "shell/hotletters.h"
#include "shell/leftbutton.h"

// Any text for the toolkit, which drops a whole text it cannot decode: here a byte that is no
// UTF-8 shows as '?' and the rest stays.
finalcut::FString screenString(const std::string& text);

// The terminal's columns, and its rows between menu bar and status line.
int screenColumns();
int desktopRows();

// "~O~K" -> "&OK": the layouts mark the hot letter with tildes, FINAL CUT with '&'.
finalcut::FString hotText(const std::string& tildeText);
// The same text as the dialog with parent shows it: a hot letter that an earlier control of
// the dialog has taken loses its marks.
finalcut::FString dialogHotText(finalcut::FWidget* parent, const std::string& tildeText);

// Geometry of a control inside a dialog or window.
finalcut::FRect controlRect(const Bounds& b);
void place(finalcut::FWidget& w, const Bounds& b);
// Geometry of a window on the desktop, and the top-left corner that centres one there.
finalcut::FRect desktopRect(const Bounds& b);
// Geometry of a window that ignores the desktop's padding: b counts from the screen's corner.
finalcut::FRect screenRect(const Bounds& b);
finalcut::FPoint centredOnDesktop(int width, int height);

// Controls laid out by bounds. A button's bounds include its shadow (one column, one row),
// as in the layouts. Labels focus their control on Alt+hot letter.
finalcut::FLabel* addStaticText(finalcut::FWidget* parent, const std::string& text, const Bounds& b);
finalcut::FLabel* addLabel(finalcut::FWidget* parent, const std::string& tildeText, const Bounds& b,
                           finalcut::FWidget* link);

// Test aid: with a stand-in set, no modal run waits for keys; the stand-in sees each dialog
// as built and gives the command that ends it (a message box then ends as with ESC).
using ModalStandIn = std::function<int(finalcut::FDialog&)>;
void setModalStandIn(ModalStandIn standIn);
// The stand-in's command for dialog, or nothing when none is set.
std::optional<int> standInRun(finalcut::FDialog& dialog);

class TModalDialog;

// Alt+1 .. Alt+9 are hot keys of the window they are typed in (labels, radio buttons), never
// "go to window n" as FINAL CUT has them. Passes such a key to the window's own hot key and
// takes it; false for any other key.
bool takeDigitHotKey(finalcut::FWidget& window, finalcut::FKeyEvent* ev);

// Frame with the title in its top row; only left presses (after the reversal) reach it.
class TFramedDialog : public LeftButtonOnly<finalcut::FDialog>, public HelpContext {
public:
    TFramedDialog(const std::string& title, finalcut::FWidget* parent);
    ~TFramedDialog() override;

    // A modal window is going: the window that gets the keyboard back stays the active one
    // (FINAL CUT would otherwise hand the activation to some other window on the way out).
    static void keepActivationOnClose(finalcut::FDialog& closing);

    // The hot letters of the dialog's controls, claimed as they are built.
    HotLetterClaims& hotLetters() { return claims; }

    void onKeyPress(finalcut::FKeyEvent* ev) override;
    void onWindowActive(finalcut::FEvent* ev) override;
    void onWindowInactive(finalcut::FEvent* ev) override;

protected:
    void draw() override;

private:
    void drawTitleRow();

    HotLetterClaims claims;
};

// Wraps every modal run of the program: counts the depth, keeps the menu bar shut while it runs,
// knows the innermost dialog (null for message boxes and other framework dialogs) and, when the
// run ends, gives the keyboard back: to the dialog still running below it, else to the desktop
// window last in use, which is drawn active again with its control focused.
class ModalRun {
public:
    explicit ModalRun(TModalDialog* dialog = nullptr);
    ~ModalRun();
    ModalRun(const ModalRun&) = delete;
    ModalRun& operator=(const ModalRun&) = delete;

private:
    ModalScope scope;
};

// A push button that also presses on the second click of a double click, as every click
// counts; only left presses act (after the reversal).
class TButton : public LeftButtonOnly<finalcut::FButton> {
public:
    TButton(const std::string& tildeText, finalcut::FWidget* parent);
    void onMouseDoubleClick(finalcut::FMouseEvent* ev) override;
};

class TModalDialog : public TFramedDialog {
public:
    // Centred on the desktop.
    TModalDialog(const std::string& title, int width, int height);
    // At the given place on the desktop.
    TModalDialog(const std::string& title, const Bounds& onDesktop);
    ~TModalDialog() override;

    // Runs the dialog modally; the result is the command that ended it (cmOK, cmCancel, ...).
    // ESC ends it with cmCancel.
    int execute();
    void endModal(int cmd);

    // A button that sends cmd to handleCommand when pressed. Enter anywhere in the dialog
    // presses the default button (unless a button has the focus).
    finalcut::FButton* addButton(const std::string& tildeText, int cmd, const Bounds& b,
                                 bool isDefault = false);

    // Button commands, and status-line commands while this dialog is the top one. The default
    // ends the dialog on cmOK, cmCancel, cmYes and cmNo and ignores everything else.
    virtual void handleCommand(int cmd);

    // The innermost dialog running now, or null.
    static TModalDialog* topDialog();
    // The terminal changed its size: every running dialog that opened centred is centred anew
    // (the others keep their places, which fit the least size).
    static void recentreRunning();

    void onKeyPress(finalcut::FKeyEvent* ev) override;
    void onShow(finalcut::FShowEvent* ev) override;

private:
    void setUp(int width, int height);
    void connectInputLines(finalcut::FWidget* w);
    void pressDefault();
    void resumeRun();

    finalcut::FButton* defaultButton = nullptr;
    bool opensCentred = false;
    int endCommand = 0;
    int runs = 0;
};

// One of the permanent windows that tile the desktop: not movable, resizable or closable, ESC
// does not close it, and its title stands in the top frame row, so every row inside the
// bounds below the frame is content.
class TFixedWindow : public TFramedDialog, public CommandReceiver {
public:
    TFixedWindow(const std::string& title, const Bounds& onDesktop, unsigned helpCtx);
    ~TFixedWindow() override;

    // The data model was replaced: rebuild and redraw.
    virtual void refreshData() {}
    // Any other command posted to this window.
    virtual void handleCommand(int cmd);
    // Moves and sizes the window to its place in the desktop's layout for the terminal.
    virtual void setBounds(const Bounds& onDesktop);
    void receiveCommand(int cmd) final;

    // Every fixed window, in the order they were built.
    static const std::vector<TFixedWindow*>& all();
    // The active one, or null.
    static TFixedWindow* active();
    // F6: the next window in building order becomes the active one.
    static void activateNext();

    void setPos(const finalcut::FPoint& pos, bool adjust = true) override;
    void move(const finalcut::FPoint& delta) override;
    void onKeyPress(finalcut::FKeyEvent* ev) override;
    void onWindowActive(finalcut::FEvent* ev) override;

protected:
    void onClose(finalcut::FCloseEvent* ev) override;

private:
    bool placed = false;
};

// Sends cmRefreshData to every desktop window (after the model was replaced).
void broadcastRefresh();

// List box without the right-button marking of FINAL CUT.
class TListBox : public LeftButtonOnly<finalcut::FListBox> {
public:
    using LeftButtonOnly::LeftButtonOnly;
};

// Enables and greys a widget with its command for as long as the binding lives.
class CommandBinding {
public:
    CommandBinding(finalcut::FWidget& widget, int cmd);

private:
    CommandWatch watch;
};
