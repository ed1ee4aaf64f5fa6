// The help window: the topic of a help context from the help file, in a scrollable window.
#pragma once

#include <map>
#include <string>
#include <vector>

// The help file's own format: a line ".topic N" (or ".topic N,M,...") opens the topic of those
// help contexts, and the lines up to the next ".topic" are its text. Lines before the first
// ".topic" are the file's own notes.
class HelpFile {
public:
    static HelpFile parse(const std::string& contents);

    bool hasTopic(unsigned ctx) const;
    // The topic of the context, or the index topic 0 for a context without one; empty when
    // the file has neither.
    std::vector<std::string> topic(unsigned ctx) const;

private:
    std::vector<std::vector<std::string>> topics;
    std::map<unsigned, std::size_t> byContext;
};

constexpr const char* HELP_FILE_NAME = "TARVOHELP.HLP";
// Columns of topic text the help window shows without scrolling sideways.
constexpr int HELP_TEXT_WIDTH = 62;

// The help file in the current directory, else the one in exeDir; empty when neither can be
// read.
std::string locateHelpFile(const std::string& exeDir);
// The folder that holds the running program.
std::string executableDir();

// The help key: opens the help window on the topic of ctx, or "Could not open help file".
// Does nothing while a help window is open.
void showHelp(unsigned ctx);
bool helpIsOpen();
