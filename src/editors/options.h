// The "Options" and "Channels" overview windows and the three RT 85 option dialogs. The texts
// they show come from overview, the RT 85 bits from rt85bits.
#pragma once

#include "shell/bounds.h"

class TFixedWindow;

// Once a pass: redraws every overview window when the shared stale flag `updated` is set (the
// places that change what they show set it), then clears it, so that both windows show each
// change, once; the heading words follow the focus.
void refreshOverviews();

// The two overview windows on the desktop.
TFixedWindow* buildOptionsOverview(const Bounds& onDesktop);
TFixedWindow* buildChannelsOverview(const Bounds& onDesktop);

// The RT 85 dialogs of the Options menu: options, TX carrier and scan interval.
void runRTOptions();
void runRTTxCarrier();
void runRTScanInt();
