// Scan list B: its rows, its editing state and its layout for the shared scan-list view.
#pragma once

#include "editors/scanview.h"

extern char scanB[kScanSlots][kScanRowSize];
// The entry being edited (0..63).
extern uint16_t focusScanB;
// The button that closed the entry dialog: cmNextItem, cmPrevItem, or 0.
extern uint8_t ScanBChoice;

void SetUpScanB();

// What the shared scan-list view needs to show list B.
extern const ScanListLayout kScanListB;
