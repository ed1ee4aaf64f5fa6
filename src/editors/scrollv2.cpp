#include "editors/scrollv2.h"

#include "shell/commands.h"

char scanB[kScanSlots][kScanRowSize];
uint16_t focusScanB = 0;
uint8_t ScanBChoice = 0;

void SetUpScanB() { buildScanRows(scanArrayB, scanB); }

// Right of scan list A; inert for the RT 85, which has no list B.
const ScanListLayout kScanListB{ScanListId::B, "Scan B",     scanArrayB,  scanB,
                                &focusScanB,   &ScanBChoice, cmEditScanB, SetUpScanB};
