// The "Options" and "Channels" overview windows (built by TVDemo::setupDataOptions and
// TVDemo::setupChannels) and the three RT 85 option dialogs (TVDemo::RTOptions, RTTxCarrier
// and RTScanInt). The texts they show come from overview, the RT 85 bits from rt85bits.
#pragma once

// Redraws every overview window when the shared stale flag `updated` is set, then clears it,
// so that both windows show each change, not only the first one to notice it.
void refreshOverviews();
