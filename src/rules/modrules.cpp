#include "rules/modrules.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "data/codec.h"
#include "data/data.h"

namespace {

bool isButtonOf(std::size_t count, int button) {
    return button >= 0 && static_cast<std::size_t>(button) < count;
}

// The band numbers of the radio type's rows, in table order: the RT 85 numbers its bands
// from 1, the Z-273 from 0.
std::vector<uint8_t> bandNumbers(uint8_t radioType) {
    std::vector<uint8_t> numbers;
    for (const BandEntry& row : codec::bandTable(radioType))
        if (numbers.empty() || numbers.back() != row.band) numbers.push_back(row.band);
    return numbers;
}

// "Band Code ~2~  (136 - 174 MHz)". Both radios name a band by the limits of its Z-273 rows
// (the RT 85 rows of band 1 are narrower).
std::string bandChoiceText(uint8_t band) {
    const BandEntry* row = codec::bandRowOf(Z273, band, 0);
    std::string text = "Band Code ~" + std::to_string(band) + "~";
    if (row) text += "  (" + std::to_string(row->lowMHz) + " - " + std::to_string(row->highMHz) + " MHz)";
    return text;
}

// Choice names by modifier number: "~N~O Modifier", "Modifier Code - ~A~".
const std::vector<std::string>& modifierNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> built{"~N~O Modifier"};
        for (uint8_t modifier = 1; modifier <= kHighestModifier; ++modifier)
            built.push_back(std::string("Modifier Code - ~") + modifierCodeLetter(modifier) + "~");
        return built;
    }();
    return names;
}

// Names padded so that the ranges beside them line up.
constexpr std::size_t kModifierNameWidth = 19;

std::string centreChoiceText(char letter, const CenterPair& pair) {
    char text[64];
    std::snprintf(text, sizeof text, "~%c~ BAND   RX %.3fMHz    TX %.3fMHz", letter, pair.rxCenter,
                  pair.txCenter);
    return text;
}

}  // namespace

bool choiceResets(uint8_t radioType, uint8_t newNumber, uint8_t storedNumber) {
    return radioType == RT85 || newNumber != storedNumber;
}

std::string bandRangeText(const BandEntry& row) {
    return std::to_string(row.lowMHz) + "-" + std::to_string(row.highMHz) + " MHz";
}

std::string stepText(const BandEntry& row) {
    char text[32];
    std::snprintf(text, sizeof text, "%g kHz", row.refKHz);
    return text;
}

std::string currentStepText() {
    const BandEntry* row = codec::currentBandRow();
    return row ? stepText(*row) : std::string{};
}

std::vector<std::string> bandChoices(uint8_t radioType) {
    std::vector<std::string> texts;
    for (uint8_t band : bandNumbers(radioType)) texts.push_back(bandChoiceText(band));
    return texts;
}

int bandButtonOf(uint8_t radioType, uint8_t band) {
    const std::vector<uint8_t> numbers = bandNumbers(radioType);
    const auto found = std::find(numbers.begin(), numbers.end(), band);
    return found == numbers.end() ? kNoButton : static_cast<int>(found - numbers.begin());
}

uint8_t chosenBand(uint8_t radioType, int button, uint8_t storedBand) {
    const std::vector<uint8_t> numbers = bandNumbers(radioType);
    return isButtonOf(numbers.size(), button) ? numbers[button] : storedBand;
}

std::vector<ModifierChoice> modifierChoices(uint8_t radioType, uint8_t band) {
    std::vector<ModifierChoice> choices;
    for (const BandEntry& row : codec::bandTable(radioType))
        if (row.band == band && row.modifier < modifierNames().size())
            choices.push_back({modifierNames()[row.modifier].c_str(), row.modifier});
    return choices;
}

std::vector<std::string> modifierTexts(uint8_t radioType, uint8_t band,
                                       const std::vector<ModifierChoice>& choices) {
    std::vector<std::string> texts;
    for (const ModifierChoice& c : choices) {
        std::string text = c.text;
        if (const BandEntry* row = codec::bandRowOf(radioType, band, c.number)) {
            // The tildes take no column on the screen.
            const auto shown =
                text.size() - static_cast<std::size_t>(std::count(text.begin(), text.end(), '~'));
            if (shown < kModifierNameWidth) text.append(kModifierNameWidth - shown, ' ');
            text += bandRangeText(*row) + "  " + stepText(*row);
        }
        texts.push_back(text);
    }
    return texts;
}

char modifierLetter(const ModifierChoice& choice) { return std::strchr(choice.text, '~')[1]; }

int modifierButtonOf(const std::vector<ModifierChoice>& choices, uint8_t modifier) {
    for (std::size_t i = 0; i < choices.size(); ++i)
        if (choices[i].number == modifier) return static_cast<int>(i);
    return kNoButton;
}

uint8_t chosenModifier(const std::vector<ModifierChoice>& choices, int button, uint8_t stored) {
    if (choices.empty()) return 0;
    return isButtonOf(choices.size(), button) ? choices[button].number : stored;
}

CentreAccess centreAccess(uint8_t radioType, uint8_t band, uint8_t modifier) {
    if (radioType == RT85) return CentreAccess::NotForThisEprom;
    return centreFrequencyAllowed(band, modifier) ? CentreAccess::Open : CentreAccess::WrongBandOrModifier;
}

std::vector<std::string> centreChoiceTexts(uint8_t modifier) {
    // Modifiers without a row of their own share the last one.
    const int modifierRow = modifier >= 1 && modifier <= kCentrePairs ? modifier : kCentrePairs;
    const int row = modifierRow - 1;
    return {"~N~o BAND", centreChoiceText('A', centerFreqA[row]), centreChoiceText('B', centerFreqB[row])};
}

void resetForBandAndModifier(uint8_t band, uint8_t modifier) {
    DT_InitAllData();
    currentFileName.clear();
    DT_SetCenterValues(0);
    freqStorage[0] = band;
    freqStorage[1] = modifier;
}
