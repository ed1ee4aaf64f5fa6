// The application object: start-up, menus, status line, gadgets and command dispatch.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include <final/final.h>

class TClockView;
class TDateView;
class TETypeView;
class TChangeView;
class TFileView;
class TStatusLine;
class TMenuBar;

class TVDemo : public finalcut::FApplication {
public:
    TVDemo(int argc, char** argv);
    ~TVDemo() override;

    // False after an invalid command line: the program then ends with exit code 255.
    bool startedOk() const { return started; }

    // Runs the handler of a command as the command table says (the RT 85 refusals included).
    // Callers from the menu and the status line check first that the command is enabled.
    void handleCommand(int cmd);

    // The plain widget that covers the terminal: parent of windows and dialogs.
    finalcut::FWidget* desk() const { return root; }

    // ---- Command handlers ----
    void aboutDlgBox();
    void openFile(const std::string& pattern);
    void shell();
    void mouse();
    void colors();
    void saveStoredData();
    bool saveAsStoredData();  // true when a file was written
    void printDetails();
    void printHexDetails();
    void getEpromType();
    void getEpromBlankCheck();
    void getEpromProgramCheck();
    void getEpromAutoCheck();
    void getEpromVerify();
    void getEpromRead();
    void getEpromVersion();
    void setComPort();
    void setBand();
    void setModifierCode();
    void setCenterProgrammed();
    void functions1Input();
    void functions2Input();
    void headingInput();
    void RTOptions();
    void RTTxCarrier();
    void RTScanInt();
    void manualEditFunc();

    // ---- The five desktop windows, built once at start-up ----
    void setupData();
    void setupDataScrollA();
    void setupDataScrollB();
    void setupDataOptions();
    void setupChannels();

    // Transfer records of the settings dialogs, one block per dialog.
    std::array<uint8_t, 35> headingRec{};
    std::array<uint8_t, 12> func1Rec{};
    std::array<uint8_t, 4> func2Rec{};
    std::array<uint8_t, 2> bandRec{};
    std::array<uint8_t, 2> modifierRec{};
    std::array<uint8_t, 2> centreRec{};
    std::array<uint8_t, 2> portRec{};
    std::array<uint8_t, 6> scanIntRec{};
    std::array<uint8_t, 4> txCarrierRec{};

    // Gadgets on the menu-bar and status-line rows.
    TFileView* fileView = nullptr;
    TClockView* clockView = nullptr;
    TDateView* dateView = nullptr;
    TETypeView* eTypeView = nullptr;
    TChangeView* changeView = nullptr;

protected:
    void processExternalUserEvent() override;

private:
    void startUp(int argc, char** argv);
    void buildDesktopWindows();
    void firstPass();
    void loadStartupFile();
    void quitCommand();
    void runHelp();
    void statusCommand(int cmd);
    void runPostedCommand();
    void updateGadgets();
    bool anyModalRunning() const;
    bool deferredWorkWaits() const;
    bool commandDue() const;
    void waitForNextEvent();
    std::chrono::milliseconds untilNextTimer() const;
    bool dispatchOwnCommand(int cmd);
    bool dispatchSettingsCommand(int cmd);
    bool dispatchEpromCommand(int cmd);

    finalcut::FWidget* root = nullptr;
    TMenuBar* menuBar = nullptr;
    TStatusLine* statusLine = nullptr;
    std::string startupFile;
    bool started = false;
    bool firstPassDone = false;
};

// The one application object.
TVDemo* app();

// Runs once on every pass of every event loop, modal loops included (the link uses it for
// its fast passes). An empty function removes the hook.
void setPassHook(std::function<void()> hook);

// Opens the menu bar as F10 does.
void activateMenuBar();

// "Not enough memory available to complete operation."
void outOfMemory();
