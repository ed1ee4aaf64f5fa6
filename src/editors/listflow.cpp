/*
 * Picks the list's next command; a refusal outranks the pressed button, even Previous.
 */
#include "editors/listflow.h"

#include "shell/commands.h"

int followUpCommand(bool refused, int pressed) {
    if (refused || pressed == cmNextItem) return cmNextItem;
    if (pressed == cmPrevItem) return cmPrevItem;
    return 0;
}
