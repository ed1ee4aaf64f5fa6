// The application object: start-up, menus, status line, gadgets and command dispatch.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <final/final.h>

#include "shell/cmdtable.h"

class TClockView;
class TDateView;
class TETypeView;
class TChangeView;
class TFileView;
class TStatusLine;
class TMenuBar;
class TFixedWindow;
class TSizeNotice;
struct DeskLayout;

class TVDemo : public finalcut::FApplication {
public:
    TVDemo(int argc, char** argv);
    ~TVDemo() override;

    // False after an invalid command line: the program then ends with exit code 255.
    bool startedOk() const { return started; }

    // The toolkit sets every category of the locale from the environment here; numbers stay C.
    void initTerminal() override;

    // Runs the handler of a command as the command table says (the RT 85 refusals included).
    // Callers from the menu and the status line check first that the command is enabled.
    void handleCommand(int cmd);

    // The menu a command's entry stands in; None for a command with no entry.
    enum class MenuId { None, System, File, Eprom, Channels, Options };
    struct MenuPlace {
        MenuId menu = MenuId::None;
        const char* text = nullptr;      // hot letter between tildes
        const char* shortcut = nullptr;  // shown at the right edge of the menu, or null
        bool lineBefore = false;         // a separator line stands above the entry
    };

    // One row per command: its menu entry, its handler, the help context of its entry, the radio
    // type it is for and the name of the undo step it makes when it changes the data. The menus
    // list their entries in the order of this table.
    struct CommandRow {
        int cmd;
        MenuPlace place;
        void (*handler)();
        unsigned helpCtx;
        RadioRule radio;
        const char* undoName = nullptr;
    };
    static const std::vector<CommandRow>& commandTable();
    static const CommandRow* commandRow(int cmd);  // null for a command of the list views

    // ---- Command handlers of the application itself ----
    void aboutDlgBox();
    void shell();

    // Gadgets on the menu-bar and status-line rows.
    TFileView* fileView = nullptr;
    TClockView* clockView = nullptr;
    TDateView* dateView = nullptr;
    TETypeView* eTypeView = nullptr;
    TChangeView* changeView = nullptr;

protected:
    void processExternalUserEvent() override;
    // The terminal changed its size: the desktop lays itself out for it.
    void onResize(finalcut::FResizeEvent* ev) override;

private:
    void startUp(int argc, char** argv);
    void buildDesktopWindows(const DeskLayout& layout);
    DeskLayout terminalLayout() const;
    void layOut();
    static bool admitsKey(finalcut::FKey key);
    void firstPass();
    void loadStartupFile();
    void quitCommand();
    void runHelp();
    void statusCommand(int cmd);
    void runPostedCommand();
    void updateGadgets();
    void showChanges();
    bool anyModalRunning() const;
    bool deferredWorkWaits() const;
    bool commandDue() const;
    void waitForNextEvent();
    std::chrono::milliseconds untilNextTimer() const;

    finalcut::FWidget* root = nullptr;
    TMenuBar* menuBar = nullptr;
    TStatusLine* statusLine = nullptr;
    TSizeNotice* sizeNotice = nullptr;
    // The desktop windows, each put in its place by the layout.
    TFixedWindow* channelWindow = nullptr;
    TFixedWindow* scanWindowA = nullptr;
    TFixedWindow* scanWindowB = nullptr;
    TFixedWindow* optionsWindow = nullptr;
    TFixedWindow* channelsWindow = nullptr;
    std::string startupFile;
    bool started = false;
    bool firstPassDone = false;
};

// The one application object.
TVDemo* app();

// Tells the command state each command's radio-type rule from the command table (the
// application does it at start-up).
void setUpCommandTable();
// The help context of a command's menu entry; hcNoContext for a command without one.
unsigned commandHelpCtx(int cmd);

// Opens the menu bar as F10 does.
void activateMenuBar();

// "Not enough memory available to complete operation."
void outOfMemory();
