// Every help context of the program: the topic number that the help key looks up for a menu,
// a menu entry, a window or a dialog. The help file has a topic for each of them.
#pragma once

constexpr unsigned hcNoContext = 0;

// The menus and their entries.
constexpr unsigned hcSystemMenu = 1;
constexpr unsigned hcAboutEntry = 2;
constexpr unsigned hcMouseEntry = 3;
constexpr unsigned hcComPortEntry = 4;
constexpr unsigned hcColoursEntry = 5;
constexpr unsigned hcFileMenu = 9;
constexpr unsigned hcOpenEntry = 10;
constexpr unsigned hcShellEntry = 11;
constexpr unsigned hcExitEntry = 12;
constexpr unsigned hcNewEntry = 13;
constexpr unsigned hcSaveEntry = 14;
constexpr unsigned hcSaveAsEntry = 15;
constexpr unsigned hcPrintEntry = 18;
constexpr unsigned hcUndoEntry = 20;
constexpr unsigned hcRedoEntry = 21;
constexpr unsigned hcExportCsvEntry = 61;
constexpr unsigned hcImportCsvEntry = 62;
constexpr unsigned hcCompareEntry = 63;
constexpr unsigned hcEpromMenu = 24;
constexpr unsigned hcReadEntry = 25;
constexpr unsigned hcProgramEntry = 26;
constexpr unsigned hcVerifyEntry = 27;
constexpr unsigned hcBlankEntry = 29;
constexpr unsigned hcVersionEntry = 30;
constexpr unsigned hcAutoEntry = 31;
constexpr unsigned hcOptionsMenu = 33;
constexpr unsigned hcFunctions1Entry = 34;
constexpr unsigned hcFunctions2Entry = 37;
constexpr unsigned hcRtOptionsEntry = 39;
constexpr unsigned hcTxCarrierEntry = 41;
constexpr unsigned hcScanIntervalEntry = 43;
constexpr unsigned hcChannelsMenu = 45;
constexpr unsigned hcBandEntry = 46;
constexpr unsigned hcModifierEntry = 48;

// Windows and dialogs (the type, heading and centre dialogs share their entry's context).
constexpr unsigned hcPortDialog = 6;
constexpr unsigned hcMouseOptions = 7;
constexpr unsigned hcColours = 8;
constexpr unsigned hcSaveAsDialog = 16;
constexpr unsigned hcOpenDialog = 19;
constexpr unsigned hcEpromType = 28;
constexpr unsigned hcManualEdit = 32;
constexpr unsigned hcFunctions1 = 35;
constexpr unsigned hcHeading = 36;
constexpr unsigned hcRtOptions = 40;
constexpr unsigned hcTxCarrier = 42;
constexpr unsigned hcScanInterval = 44;
constexpr unsigned hcBand = 47;
constexpr unsigned hcModifier = 49;
constexpr unsigned hcCentre = 50;
constexpr unsigned hcScanWindow = 51;
constexpr unsigned hcScanDialog = 52;
constexpr unsigned hcChannelWindow = 53;
constexpr unsigned hcChannelDialog = 54;
constexpr unsigned hcChannels = 57;
constexpr unsigned hcOptions = 58;
constexpr unsigned hcPlanFileDialog = 64;
constexpr unsigned hcDifferences = 65;
