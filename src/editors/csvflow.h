// Export CSV and Import CSV of the File menu: the channel plan of the data on screen, through
// the file dialog.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Writes the channels on screen as a plan, by the safe save.
void exportCsvCommand();
// Reads a plan onto the data on screen. A plan with problems lists them and offers the rows
// that fit; one without a row that fits is refused with its problems in a box.
void importCsvCommand();

// ---- Texts, without a screen ----

// How many problems the box lists before it counts the rest.
constexpr std::size_t kShownProblems = 5;

// The plan Export proposes for an image file: "/a/fleet.dat" -> "/a/fleet.csv"; empty for none.
std::string planNameFor(const std::string& imagePath);
// The first shown problems, a line each, then "... and N more" for the rest.
std::string problemListText(const std::vector<std::string>& problems, std::size_t shown = kShownProblems);
// "1 channel", "12 channels".
std::string channelsText(int count);
// The button that takes the rows that fit: "Take the 12 rows that fit".
std::string takeRowsText(int rows);
