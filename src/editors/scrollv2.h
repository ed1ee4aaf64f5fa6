// Scan list B: its window, row texts and entry editing.
#pragma once

#include "editors/scanview.h"

extern char scanB[kScanSlots][kScanRowSize];
// The entry being edited (0..63).
extern uint16_t focusScanB;
// The button that closed the entry dialog: cmNextItem, cmPrevItem, or 0.
extern uint8_t ScanBChoice;

void SetUpScanB();

class TScanListB : public TScanList {
public:
    explicit TScanListB(TDataWindow* window);
};

// Builds the "Scan B" window with its list on the desktop.
TFixedWindow* buildScanWindowB(const Bounds& onDesktop);
