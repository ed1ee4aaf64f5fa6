// Band, modifier and centre-channel choices by radio type, and the reset that a new pair needs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct BandEntry;

constexpr int kNoButton = -1;

// The RT 85 resets on every OK of the band and modifier dialogs; the Z-273 only when the
// chosen number differs from the stored one.
bool choiceResets(uint8_t radioType, uint8_t newNumber, uint8_t storedNumber);

// ---- Channel raster of a band row ----
// "136-174 MHz": the band limits.
std::string bandRangeText(const BandEntry& row);
// "12.5 kHz": the channel step.
std::string stepText(const BandEntry& row);
// The step of the current radio type, band and modifier; empty when no row has the pair.
std::string currentStepText();

// ---- Band ----
std::vector<std::string> bandChoices(uint8_t radioType);
// The radio button that stands for a band number, kNoButton when none does.
int bandButtonOf(uint8_t radioType, uint8_t band);
// The band number a chosen button stands for; no button keeps the stored band.
uint8_t chosenBand(uint8_t radioType, int button, uint8_t storedBand);

// ---- Modifier ----
struct ModifierChoice {
    const char* text;
    uint8_t number;  // modifier number stored for this choice
};
// One choice per row of the band in the radio type's table.
std::vector<ModifierChoice> modifierChoices(uint8_t radioType, uint8_t band);
// Each choice's name with the band range and channel step of its row beside it.
std::vector<std::string> modifierTexts(uint8_t radioType, uint8_t band,
                                       const std::vector<ModifierChoice>& choices);
// The letter a choice is marked with: N for "~N~O Modifier", D for "Modifier Code - ~D~".
char modifierLetter(const ModifierChoice& choice);
int modifierButtonOf(const std::vector<ModifierChoice>& choices, uint8_t modifier);
// A band without a list has no modifier, so it gets 0; no button keeps the stored number.
uint8_t chosenModifier(const std::vector<ModifierChoice>& choices, int button, uint8_t stored);

// ---- Centre channel ----
// (Whether a band and modifier have centre channels: centreFrequencyAllowed in data.)
enum class CentreAccess { Open, NotForThisEprom, WrongBandOrModifier };
CentreAccess centreAccess(uint8_t radioType, uint8_t band, uint8_t modifier);
// "~N~o BAND" and the A and B pairs that DT_SetCenterValues stores for this modifier.
std::vector<std::string> centreChoiceTexts(uint8_t modifier);

// ---- Reset ----
// Defaults everywhere, no current file, no centre band, then the given pair.
void resetForBandAndModifier(uint8_t band, uint8_t modifier);
