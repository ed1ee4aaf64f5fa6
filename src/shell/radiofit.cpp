/*
 * Compares an image with the radio type in use and, if it fits the other one better, lets the user
 * decide; only a Yes leads to a switch.
 */
#include "shell/radiofit.h"

#include "data/data.h"
#include "data/typefit.h"
#include "link/epromflow.h"
#include "shell/cmdtable.h"
#include "shell/dialogs.h"
#include "shell/msgbox.h"

namespace {

const char* fitQuestion(uint8_t radioType) {
    return radioType == RT85 ? "This image looks like an RT 85 image. Open it as RT 85?"
                             : "This image looks like a Z-273 image. Open it as Z-273?";
}

// Discards the loaded data and the file name along with the old type; the refresh comes last so
// that windows redraw from the finished state.
void switchRadioType(uint8_t radioType) {
    DT_InitAllData();
    currentFileName.clear();
    DataChanged = 0;
    selectRadioType(radioType);
    applyRadioTypeRule(currentEprom);
    broadcastRefresh();
}

}  // namespace

uint8_t askImageRadioType(const uint8_t* image) {
    const uint8_t fitting = DT_FittingRadioType(image, currentEprom);
    // A fitting type equal to the current one skips the question; No and Cancel both keep the
    // current type.
    if (fitting == currentEprom || askYesNo(MsgKind::Warning, fitQuestion(fitting)) != Answer::Yes)
        return currentEprom;
    return fitting;
}

void takeImageAsItsRadio(const uint8_t* image) {
    const uint8_t radioType = askImageRadioType(image);
    if (radioType != currentEprom) switchRadioType(radioType);
}
