// Radio data model, value tables and the EPROM image codec shared by the whole program.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

enum RadioType : uint8_t { Z273 = 0, RT85 = 2 };

enum AuxKind : uint8_t { AUX_INVALID = 0, AUX_RT85 = 1, AUX_CTCSS = 2, AUX_CDCSS = 3 };

constexpr uint8_t SCAN_EMPTY = 99;
constexpr int kImageSize = 2048;
constexpr int kNumChannels = 80;
constexpr int kScanSlots = 64;
constexpr int kRt85ScanSlots = 32;

// Elements of storeFunc1.
enum Func1Element : uint8_t { txTimeOut = 0, intA = 1, intB = 2, scanHoldRx = 3, scanHoldTx = 4, bclo = 5 };

// Directions for the aux byte coding.
constexpr uint8_t kDirReceive = 0;
constexpr uint8_t kDirTransmit = 1;

struct ChannelRecord {
    double rxFreq;
    double txFreq;
    double rxAux;
    double txAux;
};

struct Func2Record {
    uint8_t priorityMonitor;
    uint16_t scanMode;
};

// Each text is NUL-terminated within its field.
struct HeadingRecord {
    char serialNo[9];
    char cust1No[4];
    char cust2No[8];
    char day[3];
    char month[3];
    char year[3];
    char modelNo[5];
};

struct CenterRecord {
    double rxCenter;
    double txCenter;
    uint8_t centerBand;  // 0 none, 1 A band, 2 B band
};

struct FunctionName {
    char name[21];
    uint8_t code;
};

// Modifier numbers 1 to 6 are the codes A to F; 0 is no modifier.
constexpr uint8_t kHighestModifier = 6;
constexpr char modifierCodeLetter(uint8_t modifier) { return static_cast<char>('A' + modifier - 1); }
// A modifier number as the report names it: "No Mod", "MOD A".
constexpr FunctionName modifierFunctionName(uint8_t modifier) {
    if (modifier == 0) return {"No Mod", 0};
    FunctionName entry{"MOD ?", modifier};
    entry.name[4] = modifierCodeLetter(modifier);
    return entry;
}

// How a row's channel words hold the synthesizer divider N: split32 and split64 keep N mod 32
// (or 64) in the low bits and the rest from bit 7; plain holds N as it is.
enum class Arrangement : uint8_t { split32, split64, plain };

// Whether a row has a centre channel pair in the image, and the divider bits its centre words
// hold (arranged split64; the largest dividers, those of band 2 modifier E, reach bit 17).
enum class CentreWords : uint8_t { none, bits0to16, bits0to17 };

struct BandEntry {
    uint8_t band;
    uint8_t modifier;
    uint16_t lowMHz;
    uint16_t highMHz;
    double rxIF;
    double txIF;
    double refKHz;  // the synthesizer reference, which is the channel raster
    uint8_t highInjection;
    uint8_t bandCode;
    Arrangement arrangement;
    CentreWords centreWords;
};

struct CtcssEntry {
    uint8_t wordCode;
    double freq;
    uint8_t auxCode;
};

struct CdcssEntry {
    int16_t code;
    uint8_t auxCode;
};

struct CenterPair {
    double rxCenter;
    double txCenter;
};

// ---- The model ----
extern ChannelRecord channelData[kNumChannels];
extern uint8_t scanArrayA[kScanSlots];
extern uint8_t scanArrayB[kScanSlots];
extern uint8_t storeFunc1[6];
extern Func2Record storeFunc2;
extern HeadingRecord storeHeading;
extern uint8_t RTdata[3];
extern uint8_t freqStorage[2];  // band number, modifier number
extern CenterRecord centerVal;
extern uint8_t currentEprom;  // a RadioType
extern uint8_t DataChanged;   // model differs from the last file loaded, read or saved
extern uint8_t updated;       // overview windows show stale texts
extern uint8_t FileBuffer[kImageSize];
// Full path of the current image file, empty for none.
extern std::string currentFileName;

// ---- Value tables ----
extern const BandEntry frequencyBand[26];
extern const BandEntry RTfreqBand[14];
extern const CtcssEntry ctcssFreq[39];
extern const CdcssEntry cdcssCodes[84];
extern const FunctionName functionBCLO[3];
extern const FunctionName functionTXTime[8];
extern const FunctionName functionIntA[5];
extern const FunctionName functionIntB[4];
extern const FunctionName functionScanSquelch[4];
extern const FunctionName functionScanPTT[4];
extern const FunctionName functionPriority[5];
extern const FunctionName functionScanMode[12];
extern const FunctionName functionBand[5];
extern const FunctionName functionModifier[6];
// Indexed by modifier number 1..kCentrePairs (element 0 is modifier 1).
constexpr uint8_t kCentrePairs = 5;
extern const CenterPair centerFreqA[kCentrePairs];
extern const CenterPair centerFreqB[kCentrePairs];

// ---- Model, validation and lookups ----
void DT_InitAllData();
// Writes the heading date texts for a calendar date (DT_InitAllData uses today's).
void DT_SetHeadingDate(int year, int month, int day);
// Table entry for a tone frequency (exact match) or for a code (truncated, sign ignored); null when none.
const CtcssEntry* DT_FindCtcss(double freq);
const CdcssEntry* DT_FindCdcss(double aux);
uint8_t DT_CheckAuxVals(double aux);
uint8_t DT_CheckFreqBand(double freqMHz);
// DT_CheckFreqBand, and the frequency also lies inside the limits of the row that encoding uses
// and on its raster in that direction (kDirReceive or kDirTransmit), so an accepted value is
// stored exactly.
uint8_t DT_CheckChannelFreq(double freqMHz, uint8_t direction);
uint8_t DT_CheckScanVals(const char* text);
// Name of entry index of name table 1..12; "MOD F" for modifier 6, "Undefined" past the end of a
// table (foreign images carry such codes); null for any other table number.
const char* DT_GetFunctionName(uint8_t table, uint8_t index);
void DT_SetCenterValues(int bandChoice);
// Whether the Z-273 row of the band and modifier has centre channels.
bool centreFrequencyAllowed(uint8_t band, uint8_t modifier);
void DT_GetCenterValues();
double DT_GetFRefData();
double DT_GetIFData(uint8_t selector);
uint8_t DT_GetLocalData();
uint8_t DT_GetBandCodeMem();

// ---- Snapshots ----
// A copy of every part of the model that the editors, decoding and resets change.
struct ModelSnapshot {
    ChannelRecord channels[kNumChannels];
    uint8_t scanA[kScanSlots];
    uint8_t scanB[kScanSlots];
    uint8_t func1[6];
    Func2Record func2;
    HeadingRecord heading;
    uint8_t rtData[3];
    uint8_t freq[2];
    CenterRecord center;
    uint8_t radioType;
};
ModelSnapshot DT_CaptureModel();
void DT_RestoreModel(const ModelSnapshot& snapshot);
// Every value equal: numbers bit for bit, heading texts up to their terminators (what follows
// a terminator is no part of the value).
bool DT_SameModel(const ModelSnapshot& a, const ModelSnapshot& b);

// ---- Decoding ----
uint8_t DT_ReadFile();
// Decodes as DT_ReadFile does, but puts the previous model back when the image cannot be
// decoded, so the windows and a later Save still see the data they showed.
uint8_t DT_ReadFileKeepingModel();
// 1 when the image (2048 bytes) would decode as DT_ReadFile decodes FileBuffer; the model and
// FileBuffer are left as they were either way.
uint8_t DT_ImageDecodes(const uint8_t* image);
// Decodes an image as DT_ReadFile decodes FileBuffer, for the radio type given, into decoded
// (when not null); the model and FileBuffer are left as they were. DT_ReadFile's result.
uint8_t DT_DecodeAside(const uint8_t* image, uint8_t radioType, ModelSnapshot* decoded);
void DT_ReadBandCode(uint8_t bandCode);
double DT_ConvertAuxValue(uint8_t auxByte, uint8_t direction, uint8_t highInjection);
uint8_t DT_ConvertNumberBack(uint8_t bcd);
char DT_ConvertToChar(uint8_t nibble);

// ---- Encoding ----
uint8_t DT_ConvertFile();
// Builds the image of the model into image; 0 (image untouched) when no band row matches.
uint8_t DT_EncodeImage(uint8_t image[kImageSize]);
uint8_t DT_ExchangeNumber(uint8_t value);
uint32_t DT_AppendAuxVal(uint32_t word, double aux);
uint8_t DT_GetCTCSSAux(double freq);
uint8_t DT_GetParity(uint32_t word);
uint8_t DT_CalculateAuxData(double aux, uint8_t direction, uint8_t highInjection);

// ---- Reports ----
// Upper-case hexadecimal with leading zeros to the given digits, as "%0*X" gives it: "03F0".
std::string hexText(unsigned value, int digits);
// A number as gcvt gives it with 9 significant digits.
std::string DT_NumberText(double value);
// A frequency as the report prints it: with a point and at least 8 characters (160.0000).
std::string DT_FrequencyText(double freqMHz);
// The report's text for one channel, without line break.
std::string DT_ChannelLine(int channel);
void DT_PrintData(FILE* out);
void DT_PrintHexData(FILE* out);
