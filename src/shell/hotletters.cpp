/*
 * Checks the lower-cased letter after a text's first tilde against the string of letters claimed
 * so far, so "~S~ave" and "~s~end" compete for the same one.
 */
#include "shell/hotletters.h"

#include <algorithm>
#include <cctype>

char hotLetterOf(const std::string& tildeText) {
    const std::size_t at = tildeText.find('~');
    // A tilde at the end or directly before another marks nothing, as in "OK~".
    if (at == std::string::npos || at + 1 >= tildeText.size() || tildeText[at + 1] == '~') return '\0';
    // tolower is undefined for negative values, which a plain char may hold.
    return static_cast<char>(std::tolower(static_cast<unsigned char>(tildeText[at + 1])));
}

std::string plainText(const std::string& tildeText) {
    std::string out;
    std::copy_if(tildeText.begin(), tildeText.end(), std::back_inserter(out),
                 [](char c) { return c != '~'; });
    return out;
}

std::string HotLetterClaims::claim(const std::string& tildeText) {
    const char letter = hotLetterOf(tildeText);
    if (letter == '\0') return tildeText;
    if (taken.find(letter) != std::string::npos) return plainText(tildeText);
    taken += letter;
    return tildeText;
}

std::vector<std::string> claimHotLetters(const std::vector<std::string>& tildeTexts) {
    HotLetterClaims claims;
    std::vector<std::string> shown;
    for (const std::string& text : tildeTexts) shown.push_back(claims.claim(text));
    return shown;
}
