// The help window: the topic of a help context from the help file, in a scrollable window.
#pragma once

#include <string>

#include "shell/helpfile.h"

constexpr const char* kHelpFileName = "TARVOHELP.HLP";
// Columns of topic text the help window shows without scrolling sideways.
constexpr int kHelpTextWidth = 62;

// The help file in the current directory, else the one in exeDir, else the installed one in
// the data folder beside exeDir's (exeDir/../share/tarvo); empty when none can be read.
std::string locateHelpFile(const std::string& exeDir);
// The folder that holds the running program.
std::string executableDir();

// The help key: opens the help window on the topic of ctx, or "Could not open help file".
// Does nothing while a help window is open.
void showHelp(unsigned ctx);
