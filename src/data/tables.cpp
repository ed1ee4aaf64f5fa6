// Constant value tables of both radios: band rows, tone tables, option names, centre pairs.
#include "data/data.h"

namespace {

// Short names for the last two columns of the band rows (centre words of 17 or 18 bits).
constexpr Arrangement split32 = Arrangement::split32;
constexpr Arrangement split64 = Arrangement::split64;
constexpr Arrangement plain = Arrangement::plain;
constexpr CentreWords noCentre = CentreWords::none;
constexpr CentreWords centre17 = CentreWords::bits0to16;
constexpr CentreWords centre18 = CentreWords::bits0to17;

}  // namespace

// Each row starts with its band and modifier. Bands 0 to 3 have six modifiers and band 4 has two,
// which makes 26 rows. Centre words appear only in band 2 with modifiers 1 to 5, matching the five
// pairs in each centre table below. The frequency limits are the ones DT_CheckFreqBand tests, for
// both radios.
const BandEntry frequencyBand[26] = {
    {0, 0, 25, 55, 10.7, 10.24, 5, 1, 0x40, split32, noCentre},
    {0, 1, 25, 55, 10.7, 10.24, 5, 0, 0x00, split32, noCentre},
    {0, 2, 25, 55, 10.7, 9.6, 12.5, 1, 0x50, split32, noCentre},
    {0, 3, 25, 55, 10.7, 9.6, 12.5, 0, 0x10, split32, noCentre},
    {0, 4, 25, 55, 10.7, 10.24, 2.5, 1, 0x60, split32, noCentre},
    {0, 5, 25, 55, 10.7, 10.24, 2.5, 0, 0x20, split32, noCentre},
    {1, 0, 60, 90, 21.4, 20.48, 5, 1, 0x41, split32, noCentre},
    {1, 1, 60, 90, 21.4, 20.48, 5, 0, 0x01, split32, noCentre},
    {1, 2, 60, 90, 21.4, 19.2, 12.5, 1, 0x51, split32, noCentre},
    {1, 3, 60, 90, 21.4, 19.2, 12.5, 0, 0x11, split32, noCentre},
    {1, 4, 60, 90, 21.4, 20.48, 2.5, 1, 0x49, split64, noCentre},
    {1, 5, 60, 90, 21.4, 20.48, 2.5, 0, 0x31, split32, noCentre},
    {2, 0, 136, 174, 21.4, 20.48, 5, 0, 0x02, split64, noCentre},
    {2, 1, 136, 174, 21.4, 20.48, 5, 1, 0x42, split64, centre17},
    {2, 2, 136, 174, 21.4, 19.2, 12.5, 0, 0x12, split64, centre17},
    {2, 3, 136, 174, 21.4, 19.2, 12.5, 1, 0x52, split64, centre17},
    {2, 4, 136, 174, 21.4, 20.48, 2.5, 0, 0x32, split64, centre17},
    {2, 5, 136, 174, 21.4, 20.48, 2.5, 1, 0x4A, plain, centre18},
    {3, 0, 403, 520, 21.4, 19.2, 12.5, 0, 0x03, split64, noCentre},
    {3, 1, 403, 520, 21.4, 19.2, 12.5, 1, 0x53, plain, noCentre},
    {3, 2, 403, 520, 21.4, 20.48, 10, 0, 0x23, split64, noCentre},
    {3, 3, 403, 520, 21.4, 20.48, 10, 1, 0x73, plain, noCentre},
    {3, 4, 403, 520, 21.4, 20.48, 5, 0, 0x0B, plain, noCentre},
    {3, 5, 403, 520, 21.4, 20.48, 5, 1, 0x4B, plain, noCentre},
    {4, 0, 806, 866, 47, 19.2, 12.5, 0, 0x04, plain, noCentre},
    {4, 1, 806, 866, 47, 19.2, 12.5, 1, 0x44, plain, noCentre},
};

// Modifier numbers have gaps: band 2 has 0, 1, 4, 5 and 6, and band 3 has 0, 1, 4 and 5. A row
// must therefore be found by its band and modifier, not by counting. Codes such as 0x12 also occur
// in the Z 273 table with another reference frequency, so a band code has a meaning only together
// with the radio type. Band 1 covers 66 to 88 MHz, narrower than the 60 to 90 there.
const BandEntry RTfreqBand[14] = {
    {1, 0, 66, 88, 21.4, 20.48, 5, 1, 0x41, split32, noCentre},
    {1, 1, 66, 88, 21.4, 20.48, 5, 0, 0x01, split32, noCentre},
    {1, 2, 66, 88, 21.4, 19.2, 6.25, 1, 0x51, split32, noCentre},
    {1, 3, 66, 88, 21.4, 19.2, 7.5, 1, 0x61, split32, noCentre},
    {1, 4, 66, 88, 21.4, 19.2, 2.5, 1, 0x71, split64, noCentre},
    {2, 0, 136, 174, 21.4, 19.2, 5, 0, 0x02, split64, noCentre},
    {2, 1, 136, 175, 21.4, 20.48, 5, 1, 0x42, split64, noCentre},
    {2, 4, 136, 174, 21.4, 20.48, 6.25, 0, 0x12, split64, noCentre},
    {2, 5, 136, 174, 21.4, 20.48, 7.5, 0, 0x22, plain, noCentre},
    {2, 6, 136, 174, 21.4, 19.2, 2.5, 1, 0x32, split64, noCentre},
    {3, 0, 403, 520, 21.4, 19.2, 12.5, 0, 0x03, split64, noCentre},
    {3, 1, 403, 520, 21.4, 19.2, 12.5, 1, 0x53, plain, noCentre},
    {3, 4, 403, 520, 21.4, 20.48, 10, 0, 0x13, plain, noCentre},
    {3, 5, 403, 520, 21.4, 19.2, 15, 0, 0x23, split64, noCentre},
};

// Sorted by frequency, which is the middle value and must stay exactly as written, because
// DT_FindCtcss compares without a tolerance. The first value does not identify a tone by itself: 1
// is shared by eight entries, from 67.0 to 250.3. For the entries numbered 2 to 31 the last value
// is twice the first, as in 26 and 0x34, which is 52.
const CtcssEntry ctcssFreq[39] = {
    {0, 0.0, 0x00},    {1, 67.0, 0x4C},   {31, 71.9, 0x3E},  {1, 74.4, 0x4A},   {30, 77.0, 0x3C},
    {1, 79.7, 0x48},   {29, 82.5, 0x3A},  {1, 85.4, 0x46},   {28, 88.5, 0x38},  {1, 91.5, 0x44},
    {27, 94.8, 0x36},  {1, 97.4, 0x42},   {26, 100.0, 0x34}, {25, 103.5, 0x32}, {24, 107.2, 0x30},
    {23, 110.9, 0x2E}, {22, 114.8, 0x2C}, {21, 118.8, 0x2A}, {20, 123.0, 0x28}, {19, 127.3, 0x26},
    {18, 131.8, 0x24}, {17, 136.5, 0x22}, {16, 141.3, 0x20}, {15, 146.2, 0x1E}, {14, 151.4, 0x1C},
    {13, 156.7, 0x1A}, {12, 162.2, 0x18}, {11, 167.9, 0x16}, {10, 173.8, 0x14}, {9, 179.9, 0x12},
    {8, 186.2, 0x10},  {7, 192.8, 0x0E},  {6, 203.5, 0x0C},  {5, 210.7, 0x0A},  {4, 218.1, 0x08},
    {3, 225.7, 0x06},  {2, 233.6, 0x04},  {1, 241.8, 0x02},  {1, 250.3, 0x40},
};

// Entry 0 has 0x4D; every later entry steps by two so that code + 1 is its other polarity.
const CdcssEntry cdcssCodes[84] = {
    {0, 0x4D},   {23, 0x4E},  {25, 0x50},  {26, 0x52},  {31, 0x54},  {32, 0x56},  {43, 0x58},  {47, 0x5A},
    {51, 0x5C},  {54, 0x5E},  {65, 0x60},  {71, 0x62},  {72, 0x64},  {73, 0x66},  {74, 0x68},  {114, 0x6A},
    {115, 0x6C}, {116, 0x6E}, {125, 0x70}, {131, 0x72}, {132, 0x74}, {134, 0x76}, {143, 0x78}, {152, 0x7A},
    {155, 0x7C}, {156, 0x7E}, {162, 0x80}, {165, 0x82}, {172, 0x84}, {174, 0x86}, {205, 0x88}, {223, 0x8A},
    {226, 0x8C}, {243, 0x8E}, {244, 0x90}, {245, 0x92}, {251, 0x94}, {261, 0x96}, {263, 0x98}, {265, 0x9A},
    {271, 0x9C}, {306, 0x9E}, {311, 0xA0}, {315, 0xA2}, {331, 0xA4}, {343, 0xA6}, {346, 0xA8}, {351, 0xAA},
    {364, 0xAC}, {365, 0xAE}, {371, 0xB0}, {411, 0xB2}, {412, 0xB4}, {413, 0xB6}, {423, 0xB8}, {431, 0xBA},
    {432, 0xBC}, {445, 0xBE}, {464, 0xC0}, {465, 0xC2}, {466, 0xC4}, {503, 0xC6}, {506, 0xC8}, {516, 0xCA},
    {532, 0xCC}, {546, 0xCE}, {565, 0xD0}, {606, 0xD2}, {612, 0xD4}, {624, 0xD6}, {627, 0xD8}, {631, 0xDA},
    {632, 0xDC}, {654, 0xDE}, {662, 0xE0}, {664, 0xE2}, {703, 0xE4}, {712, 0xE6}, {723, 0xE8}, {731, 0xEA},
    {732, 0xEC}, {734, 0xEE}, {743, 0xF0}, {754, 0xF2},
};

// In the option tables the model stores the position of an entry, not the number beside its name.
// Here the two differ: position 0, "No Function", has 3. Changing the order of the entries would
// change the meaning of stored options, and the defaults set in DT_InitAllData.
const FunctionName functionBCLO[3] = {{"No Function", 3}, {"Without Alert", 0}, {"With Alert", 2}};

// Position and number agree here, and each step adds 30 seconds: position 4 is 120 seconds.
const FunctionName functionTXTime[8] = {
    {"No Function", 0}, {"30 Seconds", 1},  {"60 Seconds", 2},  {"90 Seconds", 3},
    {"120 Seconds", 4}, {"150 Seconds", 5}, {"180 Seconds", 6}, {"210 Seconds", 7},
};

// The numbers run one ahead of the positions. The shortest time, 12.5, comes last, so the
// positions do not follow the length of the times.
const FunctionName functionIntA[5] = {
    {"25 m/secs", 1}, {"50 m/secs", 2}, {"75 m/secs", 3}, {"100 m/secs", 4}, {"12.5 m/secs", 5},
};

// Numbers are one ahead of the positions here too: the default position 2 is "300 m/secs", with
// number 3.
const FunctionName functionIntB[4] = {
    {"100 m/secs", 1},
    {"200 m/secs", 2},
    {"300 m/secs", 3},
    {"400 m/secs", 4},
};

const FunctionName functionScanSquelch[4] = {
    {"0.3 Seconds", 0},
    {"2.5 Seconds", 1},
    {"5.0 Seconds", 2},
    {"Infinite", 3},
};

// Has the same entries as the receive hold table, but is looked up under its own table number, 6
// instead of 5. The defaults differ as well: position 1 for receive and 2 for transmit.
const FunctionName functionScanPTT[4] = {
    {"0.3 Seconds", 0},
    {"2.5 Seconds", 1},
    {"5.0 Seconds", 2},
    {"Infinite", 3},
};

// "No Function" stands first but has the highest number, 4; the others have their position less
// one.
const FunctionName functionPriority[5] = {
    {"No Function", 4},   {"4 chans/1 sec", 0}, {"8 chans/1 sec", 1},
    {"4 chans/2 sec", 2}, {"8 chans/2 sec", 3},
};

// The number is 4 for each group (NORM 0, MOD 1, SEC 2), plus 1 for CTCSS and plus 2 for Open.
// "SEC CTCSS/Open" gives 8 + 1 + 2 = 11. Position and number agree, so a new entry belongs at the
// end.
const FunctionName functionScanMode[12] = {
    {"NORM Noise Sq/Busy", 0}, {"NORM CTCSS/Busy", 1}, {"NORM Noise Sq/Open", 2}, {"NORM CTCSS/Open", 3},
    {"MOD Noise Sq/Busy", 4},  {"MOD CTCSS/Busy", 5},  {"MOD Noise Sq/Open", 6},  {"MOD CTCSS/Open", 7},
    {"SEC Noise Sq/Busy", 8},  {"SEC CTCSS/Busy", 9},  {"SEC Noise Sq/Open", 10}, {"SEC CTCSS/Open", 11},
};

// The position is the band number held in freqStorage[0] and in the first column of the band rows.
const FunctionName functionBand[5] = {
    {"50 MHz", 0}, {"80 MHz", 1}, {"150 MHz", 2}, {"400 MHz", 3}, {"800 MHz", 4}};

// Stops at modifier 5. DT_GetFunctionName adds the name of the highest modifier itself, and
// nameTable gives this table's size as 6.
const FunctionName functionModifier[6] = {
    modifierFunctionName(0), modifierFunctionName(1), modifierFunctionName(2),
    modifierFunctionName(3), modifierFunctionName(4), modifierFunctionName(5),
};

// Row 0 belongs to modifier 1, because modifier 0 has no centre words. This table serves band
// choice 1.
const CenterPair centerFreqA[kCentrePairs] = {
    {146.98, 147.15}, {147.0, 147.0}, {147.0, 147.0}, {148.12, 147.2}, {146.92, 147.84},
};

// Serves the other band choice, with the same row order. In each row the values must stay
// different from those of table A, or DT_GetCenterValues could not tell which choice an image was
// made with.
const CenterPair centerFreqB[kCentrePairs] = {
    {159.67, 160.5}, {160.0, 160.0}, {160.0, 160.0}, {160.92, 160.0}, {159.72, 160.64},
};
