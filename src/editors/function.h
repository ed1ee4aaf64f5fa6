// The heading, function-code, band, modifier and centre-channel dialogs; their rules are in
// headrules, funcrules and modrules.
#pragma once

#include <string>

// The question before band or modifier throw the data away: asked only while the data has
// unsaved changes; true when the user goes on.
bool confirmDataLoss(const std::string& question);

// The dialogs of the Options and Channels menus, each taking its choice into the model.
void runHeadingInput();
void runFunctions1Input();
void runFunctions2Input();
void runBandDialog();
void runModifierDialog();
void runCentreDialog();
