/*
 * Turns a scan list, an array of one-byte channels, into row and entry texts, and decides which
 * entries open, can be stepped to, filled or emptied. A caller gets its ScanListRules from
 * scanRulesFor and hands them to the entry checks. applyScanText takes no rules, so the range and
 * fill order of the index have to be settled before it is called. It alone writes to a list, and
 * each write sets DataChanged.
 */
#include "rules/scanrules.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

const char* const kScanAccessMessage = "ERROR: Unable to access this item";

namespace {

constexpr int kLastEntry = kScanSlots - 1;
constexpr int kRt85LastEditable = 30;
// As lastEditable, -1 lies below every valid index, so scanEntryOpens refuses all entries without
// a test of its own for inert lists.
constexpr int kInert = -1;
constexpr std::size_t kChannelColumn = 9;

bool asksToEmpty(const char* text) { return std::strcmp(text, "") == 0 || std::strcmp(text, " ") == 0; }

// The channel number as the entry check reads it: a leading decimal number, low 8 bits.
uint8_t typedChannel(const char* text) { return static_cast<uint8_t>(std::strtol(text, nullptr, 10) & 0xFF); }

// The last entry has none after it, so it can always be emptied.
bool followedByEmpty(const uint8_t* list, int index) {
    // The index test has to come first: for the last entry, index + 1 would read past the end of
    // the list.
    return index == kLastEntry || list[index + 1] == SCAN_EMPTY;
}

}  // namespace

ScanListRules scanRulesFor(ScanListId list, uint8_t radioType) {
    if (radioType != RT85) return {kLastEntry, true};
    if (list == ScanListId::A) return {kRt85LastEditable, false};
    return {kInert, true};
}

bool scanListInert(const ScanListRules& rules) { return rules.lastEditable == kInert; }

std::string scanRowText(int index, uint8_t entry) {
    std::string row = std::to_string(index + 1);
    // Pads the number so that channels line up: "5" gets eight spaces and "12" gets seven, and
    // both channels start at offset 9.
    row.append(kChannelColumn - row.size(), ' ');
    return row + (entry == SCAN_EMPTY ? std::string(" ") : std::to_string(entry));
}

void buildScanRows(const uint8_t* list, char rows[kScanSlots][kScanRowSize]) {
    for (int k = 0; k < kScanSlots; ++k)
        std::snprintf(rows[k], kScanRowSize, "%s", scanRowText(k, list[k]).c_str());
}

std::string scanEntryText(uint8_t entry) {
    return entry == SCAN_EMPTY ? std::string() : std::to_string(entry);
}

bool scanEntryOpens(const ScanListRules& rules, int index) {
    return index >= 0 && index <= rules.lastEditable;
}

bool scanEntryAccessible(const ScanListRules& rules, const uint8_t* list, int index) {
    // Entry 0 has no predecessor, and testing it first also keeps list[index - 1] from reading
    // before the array.
    return !rules.fillInOrder || index == 0 || list[index - 1] != SCAN_EMPTY;
}

int nextScanEntry(const ScanListRules& rules, int index) {
    // With lastEditable 30, entry 29 steps to 30 and entry 30 gives -1.
    return index < rules.lastEditable ? index + 1 : -1;
}

int previousScanEntry(int index) { return index > 0 ? index - 1 : -1; }

ScanEditResult applyScanText(uint8_t* list, int index, const char* text) {
    if (!DT_CheckScanVals(text)) return ScanEditResult::NotProgrammed;
    if (asksToEmpty(text)) {
        // Refusing to empty an entry with a used one after it keeps a gap from opening in the
        // middle of the list.
        if (!followedByEmpty(list, index)) return ScanEditResult::CannotDelete;
        list[index] = SCAN_EMPTY;
        DataChanged = 1;
        return ScanEditResult::Deleted;
    }
    const uint8_t channel = typedChannel(text);
    // Typing the number already stored leaves DataChanged as it was.
    if (list[index] == channel) return ScanEditResult::Unchanged;
    list[index] = channel;
    DataChanged = 1;
    return ScanEditResult::Stored;
}

const char* scanEditMessage(ScanEditResult result) {
    switch (result) {
    case ScanEditResult::NotProgrammed: return "Incorrect Program Channel";
    case ScanEditResult::CannotDelete: return "Cannot Delete This Scan Channel";
    default: return nullptr;
    }
}
