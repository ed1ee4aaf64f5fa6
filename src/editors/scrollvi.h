// Scan list A: its rows, its editing state and its layout for the shared scan-list view.
#pragma once

#include "editors/scanview.h"

extern char scanA[kScanSlots][kScanRowSize];
// The entry being edited (0..63).
extern uint16_t focusScanA;
// The button that closed the entry dialog: cmNextItem, cmPrevItem, or 0.
extern uint8_t ScanAChoice;

void SetUpScanA();

// What the shared scan-list view needs to show list A.
extern const ScanListLayout kScanListA;
