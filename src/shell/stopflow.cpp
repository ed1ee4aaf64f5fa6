#include "shell/stopflow.h"

#include <cstdio>
#include <string>

#include <final/final.h>

#include "data/data.h"
#include "link/serprtcl.h"
#include "platform/fileops.h"
#include "platform/stopsignal.h"

namespace {

int stopSignal = 0;
std::string notice;

// The safe save, to the first recovery name that takes it.
std::string saveRecoveryImage() {
    std::string tried;
    for (const std::string& name : recoveryFileNames(currentFileName)) {
        tried = name;
        const SaveResult result = FL_SaveModelFile(name);
        if (result == SaveResult::Saved) return recoveryNotice(name, true);
        if (result == SaveResult::EncodeFailed) break;  // no other name can help
    }
    return recoveryNotice(tried, false);
}

}  // namespace

bool stopOnSignal() {
    if (stopSignal != 0) return true;
    stopSignal = caughtStopSignal();
    if (stopSignal == 0) return false;
    closeOpenLinkOnStop();
    if (DataChanged) notice = saveRecoveryImage();
    // Every event loop ends on this, and no dialog opens any more (FDialog::show): whatever
    // the program was waiting in ends as if cancelled, and main gets the program back.
    finalcut::FApplication::exit(stopExitCode(stopSignal));
    return true;
}

int finishStop() {
    if (stopSignal == 0) return 0;
    if (!notice.empty()) std::fprintf(stderr, "%s\n", notice.c_str());
    return stopExitCode(stopSignal);
}
