// Compare of the File menu: the differences between an image file and the data on screen.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Asks for an image file and lists how the data on screen differs from it.
void compareCommand();

// The lines the window lists, from the file's values to those on screen, as tarvo-cli diff
// gives them; "No differences" when there is none. fileBytes holds 2048 bytes, decoded as
// fileType.
std::vector<std::string> differencesFromScreen(const std::string& fileName, const uint8_t* fileBytes,
                                               uint8_t fileType);

// The window itself: a scrollable list of lines under the name of the file compared.
void showDifferences(const std::string& fileName, const std::vector<std::string>& lines);
