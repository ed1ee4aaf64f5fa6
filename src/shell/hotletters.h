// Hot letters of a dialog's controls: each letter belongs to one control only.
#pragma once

#include <string>
#include <vector>

// The letter between the tildes of a "~X~" text, in lower case; 0 when there is none.
char hotLetterOf(const std::string& tildeText);

// The same text without the tilde marks ("~O~K" -> "OK").
std::string plainText(const std::string& tildeText);

// The claims of one dialog while its controls are built, in the dialog's order: the first
// control keeps a letter, a later one with the same letter loses its marks (Tab reaches it).
class HotLetterClaims {
public:
    // The text as the control shows it: as given, or without its marks when taken.
    std::string claim(const std::string& tildeText);

private:
    std::string taken;
};

// The texts of one dialog's controls after the claims, in the same order.
std::vector<std::string> claimHotLetters(const std::vector<std::string>& tildeTexts);
