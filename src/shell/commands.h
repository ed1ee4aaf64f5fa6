// Command numbers: the program's own (menus, buttons, list views) and the framework's standard ones.
#pragma once

// Framework commands.
constexpr int cmQuit = 1;
constexpr int cmMenu = 3;
constexpr int cmClose = 4;
constexpr int cmNext = 7;
constexpr int cmHelp = 9;
constexpr int cmOK = 10;
constexpr int cmCancel = 11;
constexpr int cmYes = 12;
constexpr int cmNo = 13;

// Menu commands.
constexpr int cmAbout = 100;
constexpr int cmOpenImage = 101;
constexpr int cmRunShell = 102;
constexpr int cmMouseOptions = 103;
constexpr int cmColours = 104;
constexpr int cmSaveImage = 107;
constexpr int cmSaveImageAs = 108;
constexpr int cmPrintReport = 109;
constexpr int cmEpromType = 110;
constexpr int cmEpromBlank = 111;
constexpr int cmEpromProgram = 112;
constexpr int cmEpromVerify = 113;
constexpr int cmEpromAuto = 114;
constexpr int cmEpromRead = 115;
constexpr int cmBand = 116;
constexpr int cmCentreFrequency = 118;
constexpr int cmFunctionCodes1 = 121;
constexpr int cmFunctionCodes2 = 122;
constexpr int cmHeadingInput = 123;
constexpr int cmModifierCodes = 124;
constexpr int cmNewImage = 131;
constexpr int cmComPort = 132;
constexpr int cmEpromVersion = 133;
constexpr int cmRT85Options = 138;
constexpr int cmTxCarrier = 139;
constexpr int cmScanInterval = 140;
constexpr int cmManualEdit = 141;
constexpr int cmPrintHex = 142;
constexpr int cmUndo = 150;
constexpr int cmRedo = 151;
constexpr int cmExportCsv = 152;
constexpr int cmImportCsv = 153;
constexpr int cmCompareImage = 154;

// Internal commands of the list views and dialogs.
constexpr int cmPrevItem = 125;
constexpr int cmNextItem = 126;
constexpr int cmRefreshData = 130;
constexpr int cmManualPageUp = 1000;
constexpr int cmManualPageDown = 1001;
constexpr int cmEditChannel = 1002;
constexpr int cmEditScanA = 1003;
constexpr int cmEditScanB = 1004;
