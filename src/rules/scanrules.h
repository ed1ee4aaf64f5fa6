// Scan list rules without a screen: row texts, which entries open, filling and emptying.
#pragma once

#include <string>

#include "data/data.h"

constexpr int kScanRowSize = 15;

enum class ScanListId : uint8_t { A, B };

// How a list behaves for the current radio type.
struct ScanListRules {
    int lastEditable;  // highest entry index that opens; -1 when the list is inert
    bool fillInOrder;  // an entry opens only when the one before it is used
};

ScanListRules scanRulesFor(ScanListId list, uint8_t radioType);

bool scanListInert(const ScanListRules& rules);

// Row text of entry `index` (0-based): entry number, then the channel under "Chn".
std::string scanRowText(int index, uint8_t entry);

// Rebuilds the row texts of a whole list.
void buildScanRows(const uint8_t* list, char rows[kScanSlots][kScanRowSize]);

// Text the entry dialog starts with: the channel number, or nothing for an empty entry.
std::string scanEntryText(uint8_t entry);

// Whether a double click or Enter on the entry opens the dialog at all.
bool scanEntryOpens(const ScanListRules& rules, int index);

// Whether the dialog may be shown (the fill-in-order rule), checked when it is about to open.
bool scanEntryAccessible(const ScanListRules& rules, const uint8_t* list, int index);

// The entry that Next or Previous steps to, or -1 when there is none (no wrap-around).
int nextScanEntry(const ScanListRules& rules, int index);
int previousScanEntry(int index);

enum class ScanEditResult : uint8_t {
    NotProgrammed,  // "Incorrect Program Channel"
    CannotDelete,   // "Cannot Delete This Scan Channel"
    Deleted,
    Stored,
    Unchanged,
};

// Applies the text typed for entry `index`; on Deleted and Stored the list changed and the
// data is marked as changed.
ScanEditResult applyScanText(uint8_t* list, int index, const char* text);

// The message of a refused edit, or null for an accepted one.
const char* scanEditMessage(ScanEditResult result);

extern const char* const kScanAccessMessage;
