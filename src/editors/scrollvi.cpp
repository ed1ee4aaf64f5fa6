#include "editors/scrollvi.h"

#include "shell/commands.h"

char scanA[kScanSlots][kScanRowSize];
uint16_t focusScanA = 0;
uint8_t ScanAChoice = 0;

void SetUpScanA() { buildScanRows(scanArrayA, scanA); }

const ScanListLayout kScanListA{ScanListId::A, "Scan A",     scanArrayA,  scanA,
                                &focusScanA,   &ScanAChoice, cmEditScanA, SetUpScanA};
