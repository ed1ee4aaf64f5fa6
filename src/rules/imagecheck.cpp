#include "rules/imagecheck.h"

#include <cstdio>

#include "rules/chanrules.h"
#include "rules/headrules.h"
#include "rules/modrules.h"
#include "rules/scanrules.h"

namespace {

struct Problem {
    std::string subject;  // "RX", "TX aux", ... or empty for the channel as a whole
    std::string text;
};

void addFrequencyProblem(std::vector<Problem>& problems, const char* subject, double freqMHz,
                         uint8_t direction) {
    if (!DT_CheckChannelFreq(freqMHz, direction))
        problems.push_back({subject, frequencyRefusal(freqMHz, direction)});
}

std::string auxFault(double aux) {
    const std::string value = significantText(aux, 9);
    return currentEprom == RT85 ? value + " is no RT 85 tone number 0-31"
                                : value + " is no CTCSS tone or CDCSS code";
}

// The channel editor's verdict decides; the value checks it is built from explain it, and a
// verdict they do not explain is given in the editor's own words.
std::vector<Problem> problemsOf(const ChannelRecord& c) {
    const auto verdict = firstChannelFault(c);
    if (!verdict) return {};
    std::vector<Problem> problems;
    addFrequencyProblem(problems, "RX", c.rxFreq, kDirReceive);
    if (DT_CheckAuxVals(c.rxAux) == AUX_INVALID) problems.push_back({"RX aux", auxFault(c.rxAux)});
    addFrequencyProblem(problems, "TX", c.txFreq, kDirTransmit);
    if (DT_CheckAuxVals(c.txAux) == AUX_INVALID) problems.push_back({"TX aux", auxFault(c.txAux)});
    if (problems.empty()) problems.push_back({"", verdict->message});
    return problems;
}

std::string joined(const Problem& p) { return p.subject.empty() ? p.text : p.subject + " " + p.text; }

void scanProblemsOf(std::vector<std::string>& out, ScanListId id, const char* name, const uint8_t* list) {
    const ScanListRules rules = scanRulesFor(id, currentEprom);
    for (int j = 0; j < kScanSlots; ++j) {
        if (list[j] == SCAN_EMPTY) continue;
        const std::string place = std::string(name) + " slot " + std::to_string(j + 1) + ": ";
        const std::string channel = std::to_string(list[j]);
        if (!scanEntryOpens(rules, j)) {
            out.push_back(place + "channel " + channel + " in a slot the " +
                          (currentEprom == RT85 ? "RT 85" : "Z-273") + " cannot edit");
            continue;
        }
        if (!DT_CheckScanVals(channel.c_str()))
            out.push_back(place + "channel " + channel +
                          (list[j] >= kNumChannels ? " does not exist" : " is not programmed"));
        if (!scanEntryAccessible(rules, list, j))
            out.push_back(place + "channel " + channel + " after an empty slot");
    }
}

std::string numberText(unsigned value) { return std::to_string(value); }

}  // namespace

std::vector<std::string> channelProblems(const ChannelRecord& channel) {
    std::vector<std::string> texts;
    for (const Problem& p : problemsOf(channel)) texts.push_back(joined(p));
    return texts;
}

std::vector<std::string> planChannelProblems(const ChannelRecord& channel) {
    std::vector<std::string> texts;
    for (const Problem& p : problemsOf(channel)) texts.push_back(p.subject == "RX" ? p.text : joined(p));
    return texts;
}

std::vector<std::string> scanListProblems() {
    std::vector<std::string> out;
    scanProblemsOf(out, ScanListId::A, "scan A", scanArrayA);
    scanProblemsOf(out, ScanListId::B, "scan B", scanArrayB);
    return out;
}

std::vector<std::string> modelProblems() {
    std::vector<std::string> out;
    const uint8_t band = freqStorage[0], modifier = freqStorage[1];
    if (bandButtonOf(currentEprom, band) == kNoButton)
        out.push_back("band: " + numberText(band) + " is not offered by the band dialog");
    else if (modifierButtonOf(modifierChoices(currentEprom, band), modifier) == kNoButton)
        out.push_back("modifier: " + numberText(modifier) + " is not offered for band " + numberText(band));
    for (int i = 0; i < kNumChannels; ++i)
        for (const std::string& text : channelProblems(channelData[i]))
            out.push_back("channel " + std::to_string(i) + ": " + text);
    for (const std::string& text : scanListProblems()) out.push_back(text);
    if (currentEprom != RT85)
        for (const std::string& warning : headingWarnings(storeHeading)) out.push_back("heading: " + warning);
    return out;
}

std::string undecodableProblem(uint8_t bandCode, uint8_t radioType) {
    char code[8];
    std::snprintf(code, sizeof code, "0x%02X", bandCode);
    std::string text = std::string("band: band code ") + code + " names no " +
                       (radioType == RT85 ? "RT 85" : "Z-273") + " band row; the image cannot be opened";
    // Band 2 modifier F has no row in the table the band code byte is written from.
    if (radioType == RT85 && bandCode == 0x00)
        text += " (an RT 85 on band 2, modifier F is saved with band code 0x00 and cannot be reopened)";
    return text;
}
