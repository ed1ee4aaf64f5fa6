// The programmer operations on the screen: the Communications dialog that runs each exchange
// with the unit, the type and port dialogs, and the host that runs an operation on the screen.
#pragma once

#include <functional>
#include <string>

#include "link/epromflow.h"
#include "shell/dialogs.h"
#include "shell/filedlg.h"

// The screen's file dialog for the file an operation asks for: a file to write has the Save As
// topic, a file to read the Open topic; both remember image names.
FileDialogSpec fileDialogFor(const FileDialogRequest& request);

// Every operation places its dialog here.
constexpr Bounds kCommsBounds{12, 4, 60, 11};
constexpr const char* kCommsTitle = "Communications";

class TComms : public TModalDialog {
public:
    // Starts the time-out clock of link and clears its time-out flag.
    TComms(Link& link, const Bounds& bounds, int phase, const std::string& title);
    ~TComms() override;

    // Runs the dialog for one exchange whose request has gone out: every pass of its loop
    // polls the link, until a reply, the time-out, ESC or Cancel ends it.
    void runExchange();

protected:
    void onShow(finalcut::FShowEvent* ev) override;

private:
    void pass();
    void finish();
    void showProgress();

    Link& link;
    int phase;
    finalcut::FLabel* progressLine = nullptr;
    unsigned shownProgress = 0;
    bool progressDrawn = false;
    PassOutcome outcome = PassOutcome::Running;
    bool finished = false;
};

// Runs an operation of the Eprom menu, the port choice or a printout against the screen, the
// files and the link.
void runOnScreen(const std::function<void(EpromHost&)>& operation);
