// The heading, function-code, band, modifier and centre-channel dialogs. They run as the
// TVDemo handlers headingInput, functions1Input, functions2Input, setBand, setModifierCode and
// setCenterProgrammed (declared with the application in shell/tarvomain.h); their rules are in
// headrules, funcrules and modrules.
#pragma once

#include <string>

// The question before band or modifier throw the data away: asked only while the data has
// unsaved changes; true when the user goes on.
bool confirmDataLoss(const std::string& question);
