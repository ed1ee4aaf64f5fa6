/*
 * Turns stored band and modifier numbers into dialog rows and button positions, and turns the
 * pressed button back into a number to store. Choice lists are rebuilt on demand, and a button
 * index means a position in such a list, so both directions must use a list made for the same
 * radio type and band. Nearly everything here only computes a result; resetForBandAndModifier
 * alone changes the model, and callers run it after the choice is confirmed.
 */
#include "editors/modrules.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "data/codec.h"
#include "data/data.h"

namespace {

constexpr uint8_t kLastCentreModifier = 5;

// Filters both directions: a band below the first one gives a negative button, and a dialog
// without a selection can return an index past the list.
bool isButtonOf(std::size_t count, int button) {
    return button >= 0 && static_cast<std::size_t>(button) < count;
}

// The RT 85 numbers its bands from 1, the Z-273 from 0.
uint8_t firstBandNumber(uint8_t radioType) { return radioType == RT85 ? 1 : 0; }

const ModifierChoice kNoModifier{"~N~O Modifier", 0};
const ModifierChoice kModA{"Modifier Code - ~A~", 1};
const ModifierChoice kModB{"Modifier Code - ~B~", 2};
const ModifierChoice kModC{"Modifier Code - ~C~", 3};
const ModifierChoice kModD{"Modifier Code - ~D~", 4};
const ModifierChoice kModE{"Modifier Code - ~E~", 5};
const ModifierChoice kModF{"Modifier Code - ~F~", 6};

// The order is the button order. The lists skip letters, so position and number differ: for band
// 2, button 2 is D, number 4. An unknown band gets an empty list, which callers must handle.
std::vector<ModifierChoice> rt85ModifierChoices(uint8_t band) {
    switch (band) {
        case 1: return {kNoModifier, kModA, kModB, kModC, kModD};
        case 2: return {kNoModifier, kModA, kModD, kModE, kModF};
        case 3: return {kNoModifier, kModA, kModD, kModE};
        default: return {};
    }
}

std::vector<ModifierChoice> z273ModifierChoices(uint8_t band) {
    if (band == 4)
        return {kNoModifier, kModA};
    return {kNoModifier, kModA, kModB, kModC, kModD, kModE};
}

// Names padded so that the ranges beside them line up.
constexpr std::size_t kModifierNameWidth = 19;

// The result can be null when the table has no row for the pair, so test it before use.
const BandEntry* bandRowOf(uint8_t radioType, uint8_t band, uint8_t modifier) {
    if (radioType == RT85)
        return codec::findBandRow(RTfreqBand, static_cast<int>(std::size(RTfreqBand)), band,
                                  modifier);
    return codec::findBandRow(frequencyBand, static_cast<int>(std::size(frequencyBand)), band,
                              modifier);
}

std::string rangeText(const BandEntry& row) {
    return std::to_string(row.lowMHz) + "-" + std::to_string(row.highMHz) + " MHz";
}

std::string centreChoiceText(char letter, const CenterPair& pair) {
    char text[64];
    std::snprintf(text, sizeof text, "~%c~ BAND   RX %.3fMHz    TX %.3fMHz", letter,
                  pair.rxCenter, pair.txCenter);
    return text;
}

}  // namespace

// On the RT 85 even choosing the stored number again counts as a reset; otherwise only a changed
// number does.
bool choiceResets(uint8_t radioType, uint8_t newNumber, uint8_t storedNumber) {
    return radioType == RT85 || newNumber != storedNumber;
}

// %g drops trailing zeros: 5.0 gives "5 kHz" and 12.5 gives "12.5 kHz".
std::string stepText(const BandEntry& row) {
    char text[32];
    std::snprintf(text, sizeof text, "%g kHz", row.refKHz);
    return text;
}

std::string rasterText(const BandEntry& row) {
    return rangeText(row) + " in " + stepText(row) + " steps";
}

std::string currentStepText() {
    const BandEntry* row = codec::currentBandRow();
    return row ? stepText(*row) : std::string{};
}

std::string currentRasterText() {
    const BandEntry* row = codec::currentBandRow();
    return row ? rasterText(*row) : std::string{};
}

// Each text's position must equal its band number minus firstBandNumber, because the button index
// is converted by that offset alone.
std::vector<std::string> bandChoices(uint8_t radioType) {
    if (radioType == RT85)
        return {"Band Code ~1~  (60 - 90 MHz)", "Band Code ~2~  (136 - 174 MHz)",
                "Band Code ~3~  (403 - 520 MHz)"};
    return {"Band Code ~0~  (25 - 55 MHz)", "Band Code ~1~  (60 - 90 MHz)",
            "Band Code ~2~  (136 - 174 MHz)", "Band Code ~3~  (403 - 520 MHz)",
            "Band Code ~4~  (806 - 866 MHz)"};
}

// RT 85 band 3 gives button 2; band 0 gives -1 and so kNoButton.
int bandButtonOf(uint8_t radioType, uint8_t band) {
    const int button = band - firstBandNumber(radioType);
    return isButtonOf(bandChoices(radioType).size(), button) ? button : kNoButton;
}

// Inverse of bandButtonOf; an index outside the list keeps the stored band.
uint8_t chosenBand(uint8_t radioType, int button, uint8_t storedBand) {
    if (!isButtonOf(bandChoices(radioType).size(), button))
        return storedBand;
    return static_cast<uint8_t>(button + firstBandNumber(radioType));
}

std::vector<ModifierChoice> modifierChoices(uint8_t radioType, uint8_t band) {
    return radioType == RT85 ? rt85ModifierChoices(band) : z273ModifierChoices(band);
}

// Returns one text per choice in the same order, so button indexes fit both vectors. A choice
// without a table row keeps its bare name.
std::vector<std::string> modifierTexts(uint8_t radioType, uint8_t band,
                                       const std::vector<ModifierChoice>& choices) {
    std::vector<std::string> texts;
    for (const ModifierChoice& c : choices) {
        std::string text = c.text;
        if (const BandEntry* row = bandRowOf(radioType, band, c.number)) {
            // The tildes take no column on the screen.
            const auto shown = text.size() - static_cast<std::size_t>(
                                                 std::count(text.begin(), text.end(), '~'));
            // "Modifier Code - A" shows 17 characters and gets 2 blanks; "NO Modifier" shows 11
            // and gets 8.
            if (shown < kModifierNameWidth)
                text.append(kModifierNameWidth - shown, ' ');
            text += rangeText(*row) + "  " + stepText(*row);
        }
        texts.push_back(text);
    }
    return texts;
}

int modifierButtonOf(const std::vector<ModifierChoice>& choices, uint8_t modifier) {
    for (std::size_t i = 0; i < choices.size(); ++i)
        if (choices[i].number == modifier)
            return static_cast<int>(i);
    return kNoButton;
}

// Without choices the result is 0 whatever was stored; with choices, an index outside them keeps
// the stored number.
uint8_t chosenModifier(const std::vector<ModifierChoice>& choices, int button, uint8_t stored) {
    if (choices.empty())
        return 0;
    return isButtonOf(choices.size(), button) ? choices[button].number : stored;
}

CentreAccess centreAccess(uint8_t radioType, uint8_t band, uint8_t modifier) {
    if (radioType == RT85)
        return CentreAccess::NotForThisEprom;
    return centreFrequencyAllowed(band, modifier) ? CentreAccess::Open
                                                  : CentreAccess::WrongBandOrModifier;
}

std::vector<std::string> centreChoiceTexts(uint8_t modifier) {
    // Modifiers without a row of their own share the last one.
    const int modifierRow =
        modifier >= 1 && modifier <= kLastCentreModifier ? modifier : kLastCentreModifier;
    // Modifier 2 reads row 1, while 0 and 6 both read row 4.
    const int row = modifierRow - 1;
    return {"~N~o BAND", centreChoiceText('A', centerFreqA[row]),
            centreChoiceText('B', centerFreqB[row])};
}

// Band and modifier are written last, so the calls before cannot overwrite them.
void resetForBandAndModifier(uint8_t band, uint8_t modifier) {
    DT_InitAllData();
    currentFileName.clear();
    DT_SetCenterValues(0);
    freqStorage[0] = band;
    freqStorage[1] = modifier;
}
