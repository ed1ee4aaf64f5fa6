// Scan list A: its window, row texts and entry editing.
#pragma once

#include "editors/scanview.h"

extern char scanA[kScanSlots][kScanRowSize];
// The entry being edited (0..63).
extern uint16_t focusScanA;
// The button that closed the entry dialog: cmNextItem, cmPrevItem, or 0.
extern uint8_t ScanAChoice;

void SetUpScanA();

class TScanListA : public TScanList {
public:
    explicit TScanListA(TDataWindow* window);
};

// Builds the "Scan A" window with its list on the desktop.
TFixedWindow* buildScanWindowA(const Bounds& onDesktop);
