/*
 * Checks how a channel plan and its scan lists turn into CSV text with DT_ExportCsv and come back
 * through DT_ImportCsv. The tests work on the shared globals channelData, scanArrayA and
 * scanArrayB: a fixture fills them, an import changes them, and the test reads them back or
 * compares a ModelSnapshot taken before. Fixed texts pin the columns, the accepted spellings and
 * the exact wording of messages; later tests cover partial and renumbered imports. The last part
 * draws random models, passes them through the image encoder and decoder until they are stable,
 * and expects export followed by import to give the same model back.
 */
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "data/csv.h"
#include "data/diff.h"
#include "rules/imagecheck.h"
#include "rules/support.h"

namespace {

// Sets the first option alone, so partial and renumber keep their defaults and one faulty row
// refuses the whole plan. The name PLAN.csv is what the expected messages start with.
CsvImportResult importPlan(const std::string& text, bool replace = false) {
    return DT_ImportCsv(text, "PLAN.csv", {replace}, planChannelProblems, scanListProblems);
}

// Ends each message with a newline, so an empty list gives "" and one comparison checks number,
// order and wording together. A failing test then prints the messages themselves.
std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines) all += line + "\n";
    return all;
}

// ---- export ----

using CsvExport = CoreTest;

// The arguments of setChannel run rx, rxAux, tx, txAux. An aux value is 0 for nothing, a tone in
// Hz, or a DCS code written with its usual digits, negative for reversed polarity. In a cross mode
// the part left of the arrow is the transmit side and the part right of it the receive side.
TEST_F(CsvExport, EachToneModeAndDuplexFormHasItsColumns) {
    setChannel(0, 146.52, 0, 146.52, 0);
    setChannel(1, 146.52, 0, 147.12, 67.0);     // Tone, +
    setChannel(2, 146.52, 71.9, 145.92, 71.9);  // TSQL, -
    // The receive value is the negative one, and the first polarity letter belongs to transmit, so
    // the cell reads NR.
    setChannel(3, 146.52, -23, 146.52, 23);     // DTCS, polarity TX N, RX R
    setChannel(4, 146.52, 71.9, 146.52, 67.0);  // Tone->Tone
    // The transmit tone 67.0 goes to rToneFreq and the receive tone 71.9 to cToneFreq. Equal tones
    // on both sides, as in channel 2, give TSQL instead of Cross.
    setChannel(5, 146.52, -754, 146.52, 67.0);  // Tone->DTCS
    // Transmit tone 67.0 fills rToneFreq, while the receive code fills RxDtcsCode with 754 and
    // turns the second polarity letter to R. DtcsCode stays at its filler 023.
    setChannel(6, 146.52, 100.0, 146.52, 25);   // DTCS->Tone
    // Both values are whole numbers, yet 100.0 has to come out as a tone and 25 as code 025, so
    // being whole does not decide which kind a value is.
    setChannel(7, 146.52, 100.0, 0, 0);         // ->Tone, off
    // A transmit frequency of 0 means no transmission and is written as "off", with a zero offset.
    setChannel(8, 146.52, 31, 146.52, 0);       // ->DTCS
    setChannel(9, 146.52, 0, 146.52, -31);      // DTCS->
    setChannel(10, 136.0, 23, 206.5, 25);       // DTCS->DTCS, split
    // Cells that do not apply to a channel still hold fillers: 88.5 for tones, 023 for codes, NN
    // for polarity and Tone->Tone for the cross mode. Under "split" the Offset cell holds the
    // transmit frequency itself, here 206.5, not a difference.
    const std::string expected =
        "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,RxDtcsCode,"
        "CrossMode,Mode,TStep,Skip,Power,Comment\n"
        "0,,146.520000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,,\n"
        "1,,146.520000,+,0.600000,Tone,67.0,88.5,023,NN,023,Tone->Tone,FM,5.00,,,\n"
        "2,,146.520000,-,0.600000,TSQL,88.5,71.9,023,NN,023,Tone->Tone,FM,5.00,,,\n"
        "3,,146.520000,,0.000000,DTCS,88.5,88.5,023,NR,023,Tone->Tone,FM,5.00,,,\n"
        "4,,146.520000,,0.000000,Cross,67.0,71.9,023,NN,023,Tone->Tone,FM,5.00,,,\n"
        "5,,146.520000,,0.000000,Cross,67.0,88.5,023,NR,754,Tone->DTCS,FM,5.00,,,\n"
        "6,,146.520000,,0.000000,Cross,88.5,100.0,025,NN,023,DTCS->Tone,FM,5.00,,,\n"
        "7,,146.520000,off,0.000000,Cross,88.5,100.0,023,NN,023,->Tone,FM,5.00,,,\n"
        "8,,146.520000,,0.000000,Cross,88.5,88.5,023,NN,031,->DTCS,FM,5.00,,,\n"
        "9,,146.520000,,0.000000,Cross,88.5,88.5,031,RN,023,DTCS->,FM,5.00,,,\n"
        "10,,136.000000,split,206.500000,Cross,88.5,88.5,025,NN,023,DTCS->DTCS,FM,5.00,,,\n";
    // Comparing the whole text also shows that unprogrammed channels give no row, since the rows
    // end with channel 10.
    EXPECT_EQ(DT_ExportCsv(false), expected);
}

TEST_F(CsvExport, TarvoColumnsGiveScanSlotsAndRt85ToneNumbers) {
    // On this radio the aux values are plain numbers, so 5 and 31 appear in RxToneNo and TxToneNo
    // while Tone stays empty and the tone columns keep their fillers. Scan slots are written
    // counting from 1 and parted by a blank: indexes 0 and 2 give "1 3".
    useBand(RT85, 2, 0);
    setChannel(3, 150.0, 5, 150.0, 31);
    scanArrayA[0] = 3;
    scanArrayA[2] = 3;
    EXPECT_EQ(
        DT_ExportCsv(true),
        "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,RxDtcsCode,"
        "CrossMode,Mode,TStep,Skip,Power,Comment,ScanA,ScanB,RxToneNo,TxToneNo\n"
        "3,,150.000000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,,,1 3,,5,31\n");
}

// ---- import ----

struct ImportCase {
    // Becomes the last part of the test's name, so it must be unique in the suite and made of
    // letters, digits or underscores.
    const char* name;
    std::string text;
    // The initializer order is rx, tx, rxAux, txAux, which differs from the argument order of
    // setChannel. Mixing them up swaps a frequency with a tone.
    ChannelRecord channel5;  // rx, tx, rxAux, txAux
};

class CsvImport : public CoreTest, public ::testing::WithParamInterface<ImportCase> {};

TEST_P(CsvImport, RowGivesChannel) {
    const CsvImportResult result = importPlan(GetParam().text);
    // Stops here on a refused plan, so the messages are shown instead of four misleading value
    // mismatches.
    ASSERT_EQ(joined(result.errors), "");
    const ChannelRecord& c = channelData[5];
    const ChannelRecord& e = GetParam().channel5;
    // These comparisons of doubles are exact. For "Plus", 146.52 with offset 0.6 must give the
    // very double that 147.12 is written as, which a plain floating-point sum need not do.
    EXPECT_EQ(c.rxFreq, e.rxFreq);
    EXPECT_EQ(c.txFreq, e.txFreq);
    EXPECT_EQ(c.rxAux, e.rxAux);
    EXPECT_EQ(c.txAux, e.txAux);
}

// The rows below stop after the last cell they need, and the columns left over count as empty.
// "5,146.52,off" therefore has 3 of 11 cells.
const std::string kHead =
    "Location,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,RxDtcsCode,CrossMode\n";

// In "ToneToDtcs" 67.0 is the transmit tone, and RxDtcsCode 025 with the second letter of NR gives
// -25 for receive. In "DtcsToDtcs" DtcsCode 023 with the first R gives -23 for transmit and 754
// with the second R gives -754 for receive. TSQL takes both sides from cToneFreq, and DTCS uses
// one code for both sides, each with its own polarity letter. "Quotes" has a comma and doubled
// quotes inside one cell, which must not shift the cells after it.
INSTANTIATE_TEST_SUITE_P(
    Forms, CsvImport,
    ::testing::Values(
        ImportCase{"LocationAndFrequencyAlone", "Location,Frequency\n5,146.52\n", {146.52, 146.52, 0, 0}},
        ImportCase{"Plus", kHead + "5,146.52,+,0.6\n", {146.52, 147.12, 0, 0}},
        ImportCase{"Minus", kHead + "5,146.52,-,0.600000\n", {146.52, 145.92, 0, 0}},
        ImportCase{"Split", kHead + "5,146.52,split,160.005\n", {146.52, 160.005, 0, 0}},
        ImportCase{"Off", kHead + "5,146.52,off\n", {146.52, 0, 0, 0}},
        ImportCase{"Tone", kHead + "5,146.52,,,Tone,67.0\n", {146.52, 146.52, 0, 67.0}},
        ImportCase{"Tsql", kHead + "5,146.52,,,TSQL,,250.3\n", {146.52, 146.52, 250.3, 250.3}},
        ImportCase{"Dtcs", kHead + "5,146.52,,,DTCS,,,754,RN\n", {146.52, 146.52, 754, -754}},
        ImportCase{
            "ToneToTone", kHead + "5,146.52,,,Cross,67.0,71.9,,,,Tone->Tone\n", {146.52, 146.52, 71.9, 67.0}},
        ImportCase{
            "ToneToDtcs", kHead + "5,146.52,,,Cross,67.0,,,NR,025,Tone->DTCS\n", {146.52, 146.52, -25, 67.0}},
        ImportCase{"DtcsToTone",
                   kHead + "5,146.52,,,Cross,,100.0,023,RN,,DTCS->Tone\n",
                   {146.52, 146.52, 100.0, -23}},
        ImportCase{"ToTone", kHead + "5,146.52,,,Cross,,77.0,,,,->Tone\n", {146.52, 146.52, 77.0, 0}},
        ImportCase{"ToDtcs", kHead + "5,146.52,,,Cross,,,,,031,->DTCS\n", {146.52, 146.52, 31, 0}},
        ImportCase{"DtcsTo", kHead + "5,146.52,,,Cross,,,031,NN,,DTCS->\n", {146.52, 146.52, 0, 31}},
        ImportCase{
            "DtcsToDtcs", kHead + "5,146.52,,,Cross,,,023,RR,754,DTCS->DTCS\n", {146.52, 146.52, -754, -23}},
        ImportCase{"MissingToneColumnsTakeDefaults",
                   "Location,Frequency,Tone\n5,146.52,TSQL\n",
                   {146.52, 146.52, 88.5, 88.5}},
        ImportCase{"BomCommentsCrlf",
                   "\xEF\xBB\xBF# my plan\r\nLocation,Frequency\r\n  # note\r\n\r\n5,146.52\r\n",
                   {146.52, 146.52, 0, 0}},
        ImportCase{
            "Tabs", "Location\tFrequency\tDuplex\tOffset\n5\t146.52\t+\t0.6\n", {146.52, 147.12, 0, 0}},
        ImportCase{"Quotes",
                   "\"Location\",\"Name\",\"Frequency\"\n\"5\",\"Hill, \"\"north\"\"\",\"146.52\"\n",
                   {146.52, 146.52, 0, 0}}),
    [](const ::testing::TestParamInfo<ImportCase>& info) { return std::string(info.param.name); });

using CsvImportRules = CoreTest;

TEST_F(CsvImportRules, UnnamedChannelsKeepTheirValuesAndReplaceEmptiesThem) {
    setChannel(7, 150.0, 67.0, 150.0, 0);
    // Channel 7 also sits in scan slot 1, so that replacing can be seen to clear the slot as well
    // as the channel.
    scanArrayA[0] = 7;
    ASSERT_TRUE(importPlan("Location,Frequency\n5,146.52\n").errors.empty());
    EXPECT_EQ(channelData[7].rxFreq, 150.0);
    EXPECT_EQ(channelData[7].rxAux, 67.0);
    // The same text imported again, now with replace: channel 7 is not in the plan, so it goes,
    // together with its slot.
    ASSERT_EQ(joined(importPlan("Location,Frequency\n5,146.52\n", true).errors), "");
    EXPECT_EQ(channelData[7].rxFreq, 0);
    EXPECT_EQ(scanArrayA[0], SCAN_EMPTY);
    EXPECT_EQ(channelData[5].rxFreq, 146.52);
}

// Foo and Bar are unknown and share one warning, in header order and with the header's line
// number. Name is a known column without a place in the radio, so it gets a warning of its own
// that counts the rows with a value in it.
TEST_F(CsvImportRules, UnknownColumnsGiveOneWarning) {
    const CsvImportResult result = importPlan("Location,Frequency,Foo,Name,Bar\n5,146.52,x,y,z\n");
    EXPECT_EQ(
        joined(result.warnings),
        "PLAN.csv:1: unknown columns ignored: Foo, Bar\nPLAN.csv: not stored by the radio: Name (1 row)\n");
    EXPECT_TRUE(result.errors.empty());
}

TEST_F(CsvImportRules, ScanSlotsPlaceTheChannel) {
    setChannel(2, 150.0, 0, 150.0, 0);
    scanArrayA[0] = 2;
    // Slot numbers count from 1: "2 3" fills indexes 1 and 2, so one channel may stand in a list
    // more than once. The row of channel 2 names slot 1, which it already holds, and that is no
    // clash.
    const CsvImportResult result = importPlan("Location,Frequency,ScanA,ScanB\n5,146.52,2 3,1\n2,150,1,\n");
    ASSERT_EQ(joined(result.errors), "");
    EXPECT_EQ(result.channels, 2);
    EXPECT_EQ(scanArrayA[0], 2);
    EXPECT_EQ(scanArrayA[1], 5);
    EXPECT_EQ(scanArrayA[2], 5);
    EXPECT_EQ(scanArrayB[0], 5);
}

TEST_F(CsvImportRules, EveryProblemIsReportedWithItsLineAndNothingChanges) {
    setChannel(9, 150.0, 0, 150.0, 0);
    const ModelSnapshot before = DT_CaptureModel();
    const std::string plan =
        "# a plan with faults\n"
        "Location,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,CrossMode,Mode,"
        "ScanA\n"
        "1,146.52\n"                         // fine
        "2,146.523\n"                        // off the raster
        "3,180.0,off\n"                      // outside the band
        "4,146.52,x\n"                       // duplex form
        "5,146.52,+\n"                       // offset missing
        "6,146.52,,,Tone,67.05\n"            // no such tone
        "7,146.52,,,DTCS,,,024\n"            // no such code
        "8,146.52,,,DTCS,,,023,NX\n"         // polarity
        "10,146.52,,,Cross,,,,,Tone->Foo\n"  // cross mode
        "11,146.52,,,Bell\n"                 // tone mode
        "12,146.52,,,,,,,,,AM\n"             // mode
        "80,146.52\n"                        // no such channel
        "1,146.53\n"                         // named twice
        "13,abc\n"                           // not a number
        "14,146.52,,,,,,,,,,3\n"             // slot after an empty one
        "15,\"146.52\n"                      // open quote
        "16,146.52,,,,,,,,,,99\n";           // no such slot
    const CsvImportResult result = importPlan(plan);
    EXPECT_EQ(result.channels, 0);
    EXPECT_EQ(joined(result.errors),
              "PLAN.csv:4: 146.5230 is not on the 5 kHz steps of 136-174 MHz: nearest 146.5200 or "
              "146.5250\n"
              "PLAN.csv:4: TX 146.5230 is not on the 5 kHz steps of 136-174 MHz: nearest 146.5200 or "
              "146.5250\n"
              "PLAN.csv:5: 180.0000 is outside 136-174 MHz: nearest 174.0000\n"
              "PLAN.csv:6: Duplex \"x\" is none of \"\", +, -, split, off\n"
              "PLAN.csv:7: Offset \"\" is no frequency in MHz\n"
              "PLAN.csv:8: rToneFreq \"67.05\" is no CTCSS tone of the radio\n"
              "PLAN.csv:9: DtcsCode \"024\" is no DCS code of the radio\n"
              "PLAN.csv:10: DtcsPolarity \"NX\" is not two of N and R\n"
              "PLAN.csv:11: CrossMode \"Tone->Foo\" is no cross mode the radio has\n"
              "PLAN.csv:12: Tone \"Bell\" is none of \"\", Tone, TSQL, DTCS, Cross\n"
              "PLAN.csv:13: Mode \"AM\": the radio has FM only\n"
              "PLAN.csv:14: Location \"80\" is no channel 0-79\n"
              "PLAN.csv:15: channel 1 is given on line 3 already\n"
              "PLAN.csv:16: Frequency \"abc\" is no frequency in MHz\n"
              "PLAN.csv:18: unterminated quote\n"
              "PLAN.csv:19: ScanA \"99\" is no slot 1-64\n");
    EXPECT_TRUE(DT_SameModel(DT_CaptureModel(), before));
}

// 146 + 2^64 MHz: a whole part that overflowed would come round to 146.
TEST_F(CsvImportRules, AFrequencyTooLongForAnyNumberIsNoFrequency) {
    EXPECT_EQ(joined(importPlan("Location,Frequency\n5,18446744073709551762.52\n").errors),
              "PLAN.csv:2: Frequency \"18446744073709551762.52\" is no frequency in MHz\n");
}

TEST_F(CsvImportRules, ScanFaultsThePlanCausesAreErrorsButOldOnesAreNot) {
    scanArrayB[3] = 40;  // already wrong in the base: channel 40 is not programmed
    // Slots 1 and 2 are empty, so slot 3 leaves a gap, and a list must be filled from its first
    // slot. The message has no line number, and the older fault in list B is not mentioned.
    EXPECT_EQ(joined(importPlan("Location,Frequency,ScanA\n5,146.52,3\n").errors),
              "PLAN.csv: scan A slot 3: channel 5 after an empty slot\n");
    // Slot 1 leaves no gap, so the plan passes although list B is still wrong.
    EXPECT_EQ(joined(importPlan("Location,Frequency,ScanA\n5,146.52,1\n").errors), "");
}

TEST_F(CsvImportRules, HeaderWithoutRequiredColumnsIsRefused) {
    EXPECT_EQ(joined(importPlan("# only a comment\nLocation,Name\n5,x\n").errors),
              "PLAN.csv:2: no Frequency column\n");
}

TEST_F(CsvImportRules, Rt85HoldsToneNumbersOnly) {
    useBand(RT85, 2, 0);
    setChannel(5, 150.0, 7, 150.0, 9);
    ASSERT_EQ(joined(importPlan("Location,Frequency\n5,150.005\n").errors), "");
    EXPECT_EQ(channelData[5].rxAux, 7) << "without the tone-number columns the numbers stay";
    // Tone numbers run from 0 to 31. This row sets the highest one, and 0 replaces the 9 that
    // transmit had before.
    ASSERT_EQ(joined(importPlan("Location,Frequency,RxToneNo,TxToneNo\n5,150.005,31,0\n").errors), "");
    EXPECT_EQ(channelData[5].rxAux, 31);
    EXPECT_EQ(channelData[5].txAux, 0);
    // Both faults of the row are listed, so checking goes on after the first bad cell.
    EXPECT_EQ(joined(importPlan("Location,Frequency,Tone,RxToneNo\n5,150,Tone,32\n").errors),
              "PLAN.csv:2: Tone \"Tone\": the RT 85 has tone numbers only (RxToneNo, TxToneNo)\n"
              "PLAN.csv:2: RxToneNo \"32\" is no RT 85 tone number\n");
}

// ---- plans as real files come ----

// A base with channels and both scan lists in use, which a refused plan must leave as it was.
class CsvFiles : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        setChannel(2, 150.0, 67.0, 150.0, 0);
        setChannel(7, 151.0, 0, 151.0, 0);
        scanArrayA[0] = 2;
        scanArrayB[0] = 7;
        // Taken last, so that it contains the two channels and the two scan slots set above.
        before_ = DT_CaptureModel();
    }
    // Compares whole models, so a scan slot left changed by a refused import counts as well as a
    // channel.
    bool unchanged() const { return DT_SameModel(before_, DT_CaptureModel()); }

    ModelSnapshot before_{};
};

TEST_F(CsvFiles, EachLineEndEndsALine) {
    for (const std::string end : {"\n", "\r\n", "\r"}) {
        SCOPED_TRACE(::testing::PrintToString(end));
        // A comment line and an empty line stand between the rows, so both have to be recognised
        // under each of the three line ends.
        const std::string rows =
            "Location,Frequency,ScanA" + end + "# channels" + end + "5,146.52,1" + end + end + "6,147" + end;
        const CsvImportResult taken = importPlan(rows, true);
        ASSERT_EQ(joined(taken.errors), "");
        EXPECT_EQ(taken.channels, 2);
        EXPECT_EQ(channelData[5].rxFreq, 146.52);
        EXPECT_EQ(channelData[6].rxFreq, 147.0);
        EXPECT_EQ(channelData[2].rxFreq, 0) << "replace empties what the plan does not name";
        EXPECT_EQ(scanArrayA[0], 5);
        // The accepted import has changed the model. Without this step unchanged() would fail
        // below even if the refused import left everything alone.
        DT_RestoreModel(before_);

        // The line numbers count each line end once.
        const CsvImportResult refused =
            importPlan("Location,Frequency" + end + "5,146.52" + end + "6,abc" + end, true);
        EXPECT_EQ(joined(refused.errors), "PLAN.csv:3: Frequency \"abc\" is no frequency in MHz\n");
        EXPECT_TRUE(unchanged());
    }
    // One text mixes all three line ends, and its last row has none at all.
    ASSERT_EQ(joined(importPlan("Location,Frequency\r5,146.52\r\n6,147\n7,148.5").errors), "");
    EXPECT_EQ(channelData[7].rxFreq, 148.5);
}

// Even an empty text is reported as having no channel rows, not as lacking a column. With replace
// the base must come back although the plan offered nothing in its place.
TEST_F(CsvFiles, APlanWithoutChannelRowsIsRefused) {
    for (const std::string plan : {"", "\xEF\xBB\xBF", "# only a comment\n", "Location,Frequency\n",
                                   "Location,Frequency\r\n# none\r\n \t\r\n", "\r\r\r"}) {
        for (bool replace : {false, true}) {
            SCOPED_TRACE(::testing::PrintToString(plan) + (replace ? " replace" : ""));
            const CsvImportResult result = importPlan(plan, replace);
            EXPECT_EQ(joined(result.errors), "PLAN.csv: no channel rows\n");
            EXPECT_EQ(result.channels, 0);
            EXPECT_TRUE(unchanged());
        }
    }
}

TEST_F(CsvFiles, ANumberIsASignDigitsAndOnePointAmongBlanks) {
    const struct {
        const char* cell;
        long long hz;
    } taken[] = {
        {"146.52", 146520000},        {" \t146.52 \t", 146520000},  {"+146.52", 146520000},
        {"\"146.52\" \t", 146520000}, {"\" 146.52\t\"", 146520000}, {"146", 146000000},
        {"146.", 146000000},
    };
    // The result is compared in whole hertz, so the check does not hang on the last bits of the
    // double. Blanks are dropped both outside and inside the quotes.
    for (const auto& c : taken) {
        SCOPED_TRACE(c.cell);
        ASSERT_EQ(joined(importPlan(std::string("Location,Frequency\n5,") + c.cell + "\n").errors), "");
        EXPECT_EQ(std::llround(channelData[5].rxFreq * 1e6), c.hz);
    }
    // The accepted cells above have programmed channel 5, so the base is put back before
    // unchanged() is asked again.
    DT_RestoreModel(before_);
    // Several of these are numbers to strtod, such as 1e2 or nan, so the import must be stricter
    // than that. The quoted "146,52" is a single cell and fails as a number, whereas without
    // quotes it would fail for having too many cells. A minus sign is refused, though a plus sign
    // is taken.
    for (const char* cell : {"0x1.62p6", "1e2", "146.52e0", "inf", "nan", "\"146,52\"", "146.52.1", "--146",
                             "+", ".", "146 52", "-146.52", "\"\t\""}) {
        SCOPED_TRACE(cell);
        const CsvImportResult result = importPlan(std::string("Location,Frequency\n5,") + cell + "\n", true);
        // rfind with position 0 tests whether the text starts with this prefix. The rest is left
        // out because the message shows the cell in a form that varies with its blanks and control
        // characters.
        EXPECT_EQ(joined(result.errors).rfind("PLAN.csv:2: Frequency \"", 0), 0u) << joined(result.errors);
        EXPECT_TRUE(unchanged());
    }
}

// strtod reads all of these as numbers, and 0x1.62p6 as 88.5, a tone of the radio.
TEST_F(CsvFiles, ToneCellsAreDecimalNumbersToo) {
    for (const char* cell : {"0x1.62p6", "88.5e0", "8.85E1", "88.5x", "infinity"}) {
        SCOPED_TRACE(cell);
        EXPECT_EQ(
            joined(importPlan(std::string("Location,Frequency,Tone,rToneFreq\n5,146.52,Tone,") + cell + "\n")
                       .errors),
            std::string("PLAN.csv:2: rToneFreq \"") + cell + "\" is no CTCSS tone of the radio\n");
        EXPECT_TRUE(unchanged());
    }
    // A leading blank and an extra zero do not matter: the cell is compared with the radio's tones
    // as a number, not as text.
    ASSERT_EQ(joined(importPlan("Location,Frequency,Tone,rToneFreq\n5,146.52,Tone, 88.50\n").errors), "");
    EXPECT_EQ(channelData[5].txAux, 88.5);
}

TEST_F(CsvFiles, MessagesShowControlCharactersAsEscapes) {
    // The literal is split after \x01 because a hex escape takes in every hex digit that follows,
    // and 147 would become part of it. In the message a tab turns into \t and other control
    // characters into \x with two upper-case digits.
    EXPECT_EQ(joined(importPlan("Location,Frequency\n5,146.\t52\n6,\x01"
                                "147\x7F\n")
                         .errors),
              "PLAN.csv:2: Frequency \"146.\\t52\" is no frequency in MHz\n"
              "PLAN.csv:3: Frequency \"\\x01147\\x7F\" is no frequency in MHz\n");
    // Split for the same reason: d and e are hex digits. Names from the header are escaped in
    // warnings just as cells are in errors.
    EXPECT_EQ(joined(importPlan("Location,Frequency,Mo\x1b"
                                "de\n5,146.52\n")
                         .warnings),
              "PLAN.csv:1: unknown columns ignored: Mo\\x1Bde\n");
}

// Trailing empty cells count towards the width, so two extra tabs make four cells. The row that
// ends in "junk," is also one cell too wide but is reported for the text after its quote, so that
// check comes first. Blanks at the end of such a cell are cut from the message.
TEST_F(CsvFiles, CellsAndRowsMustFitTheHeader) {
    const struct {
        const char* plan;
        const char* errors;
    } cases[] = {
        {"Location,Frequency\n5,146,520\n",
         "PLAN.csv:2: 3 cells, the header has 2 (a decimal comma? quote the value or use a point)\n"},
        {"Location\tFrequency\n5\t146.52\t\t\n",
         "PLAN.csv:2: 4 cells, the header has 2 (a decimal comma? quote the value or use a point)\n"},
        {"Location,Frequency\n5,\"146.525\"7\n",
         "PLAN.csv:2: cell 2: text after the closing quote: \"146.525\"7\n"},
        {"Location,Frequency\n\"5\" x ,146.52\n",
         "PLAN.csv:2: cell 1: text after the closing quote: \"5\" x\n"},
        {"Location,Frequency\n5,\"146.52\"junk,\n",
         "PLAN.csv:2: cell 2: text after the closing quote: \"146.52\"junk\n"},
        {"\"Location\"s,Frequency\n5,146.52\n",
         "PLAN.csv:1: cell 1: text after the closing quote: \"Location\"s\n"},
        {"Location,Frequency,Frequency\n5,146.52,147\n", "PLAN.csv:1: the header names Frequency twice\n"},
        {"Location,Tone,Frequency,ScanA,Tone\n5,,146.52\n", "PLAN.csv:1: the header names Tone twice\n"},
    };
    for (const auto& c : cases) {
        for (bool replace : {false, true}) {
            SCOPED_TRACE(::testing::PrintToString(std::string(c.plan)) + (replace ? " replace" : ""));
            EXPECT_EQ(joined(importPlan(c.plan, replace).errors), c.errors);
            EXPECT_TRUE(unchanged());
        }
    }
    // Fewer cells than the header are empty ones; a column no one reads may come twice.
    const CsvImportResult short_ = importPlan("Location,Frequency,Duplex,Offset,Note,Note\n5,146.52\n");
    EXPECT_EQ(joined(short_.errors), "");
    EXPECT_EQ(joined(short_.warnings), "PLAN.csv:1: unknown columns ignored: Note, Note\n");
    // An empty Duplex cell means transmitting on the receive frequency.
    EXPECT_EQ(channelData[5].txFreq, 146.52);
}

TEST_F(CsvFiles, ReverseToneSquelchIsRefused) {
    // These two modes get a message of their own instead of the list of allowed values that an
    // unknown mode such as "Bell" gets.
    for (const char* mode : {"TSQL-R", "DTCS-R"}) {
        EXPECT_EQ(joined(importPlan(std::string("Location,Frequency,Tone\n5,146.52,") + mode + "\n").errors),
                  std::string("PLAN.csv:2: Tone \"") + mode +
                      "\": reverse tone squelch cannot be stored by this radio\n");
        EXPECT_TRUE(unchanged());
    }
}

TEST_F(CsvFiles, ATakenSlotNamesTheChannelThatHoldsIt) {
    // Three kinds of clash: with the base, whose slot 1 of list A holds channel 2; with an earlier
    // row of the same plan; and within a single cell.
    EXPECT_EQ(joined(importPlan("Location,Frequency,ScanA\n5,146.52,1\n").errors),
              "PLAN.csv:2: ScanA slot 1 already holds channel 2\n");
    EXPECT_EQ(joined(importPlan("Location,Frequency,ScanA\n5,146.52,2\n6,147,2\n").errors),
              "PLAN.csv:3: ScanA slot 2 already holds channel 5\n");
    EXPECT_EQ(joined(importPlan("Location,Frequency,ScanA\n5,146.52,2 2\n").errors),
              "PLAN.csv:2: ScanA names slot 2 twice\n");
    EXPECT_TRUE(unchanged());
}

// Each way a plan is refused, after replace has emptied the base.
TEST_F(CsvFiles, EveryRefusalAfterReplaceRestoresTheBase) {
    // The last plan fails just because of replace: emptying the base frees slot 1, so slot 2 then
    // follows an empty slot. On the kept base, slot 1 holds channel 2 and the same row would pass.
    for (const char* plan : {
             "",                                          // no header
             "Location,Frequency\n",                      // no rows
             "\"Location,Frequency\n5,146.52\n",          // open quote in the header
             "Location,Name\n5,x\n",                      // a required column missing
             "Location,Frequency,Location\n5,146.52\n",   // a column twice
             "Location,Frequency\n5,abc\n",               // a cell
             "Location,Frequency\n5,146,52\n",            // a wide row
             "Location,Frequency,ScanA\n5,146.52,1 1\n",  // a slot
             "Location,Frequency,ScanA\n5,146.52,2\n",    // the scan list after the plan
         }) {
        SCOPED_TRACE(::testing::PrintToString(std::string(plan)));
        EXPECT_NE(joined(importPlan(plan, true).errors), "");
        EXPECT_TRUE(unchanged());
    }
}

// ---- plans taken as far as they fit ----

CsvImportResult importPartly(const std::string& text, CsvImportOptions options = {}) {
    options.partial = true;
    return DT_ImportCsv(text, "PLAN.csv", options, planChannelProblems, scanListProblems);
}

// Channels are numbered from first on in row order, and the Location column is ignored or may be
// missing.
CsvImportOptions renumbered(int first, bool partial = true) {
    CsvImportOptions options;
    options.partial = partial;
    options.renumber = true;
    options.firstChannel = first;
    return options;
}

// The receive frequency of each programmed channel, in kHz: "2=150000 5=146520".
std::string programmed() {
    // A receive frequency of 0 marks an unprogrammed channel. The value is rounded to kHz because
    // 146.52 * 1000 may land just beside 146520 and would lose 1 if cut off.
    std::string out;
    for (int i = 0; i < kNumChannels; ++i)
        if (channelData[i].rxFreq != 0)
            out += (out.empty() ? "" : " ") + std::to_string(i) + "=" +
                   std::to_string(std::llround(channelData[i].rxFreq * 1000));
    return out;
}

struct PartialCase {
    const char* name;
    std::string plan;
    CsvImportOptions options;
    const char* skipped;
    // rows counts the data rows, taken or skipped, but not comments.
    int taken, rows;
    const char* channels;  // the programmed channels afterwards; the base has 2 and 7
};

class CsvPartial : public CoreTest, public ::testing::WithParamInterface<PartialCase> {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        setChannel(2, 150.0, 0, 150.0, 0);
        setChannel(7, 151.0, 0, 151.0, 0);
        // Holds slot 1 for channel 2, which the two scan cases rely on: one clashes with it, the
        // other continues from it.
        scanArrayA[0] = 2;
    }
};

TEST_P(CsvPartial, TakesTheRowsThatPassAndNamesEveryOther) {
    const PartialCase& c = GetParam();
    const ModelSnapshot before = DT_CaptureModel();
    CsvImportOptions options = c.options;
    // Most cases leave their options at the defaults, where partial is off, so it is switched on
    // here for all of them.
    options.partial = true;
    const CsvImportResult result =
        DT_ImportCsv(c.plan, "PLAN.csv", options, planChannelProblems, scanListProblems);
    // Faults of single rows belong in skipped; errors must stay empty, since it stands for a
    // refused plan.
    EXPECT_EQ(joined(result.errors), "");
    EXPECT_EQ(joined(result.skipped), c.skipped);
    EXPECT_EQ(result.channels, c.taken);
    EXPECT_EQ(result.rows, c.rows);
    EXPECT_EQ(programmed(), c.channels);
    // programmed() shows receive frequencies alone, so the whole model is compared when no row was
    // taken.
    if (c.taken == 0) {
        EXPECT_TRUE(DT_SameModel(before, DT_CaptureModel()));
    }
}

// Problems of one row are joined by "; " in one message. "RenumberedPastChannel79" starts at 78:
// the off-raster row uses up no number, so 146.52 gets 78, 147 gets 79, and the last two rows find
// no channel left. "RenumberedFromZero..." overwrites channel 2 of the base and keeps 7. In
// "AScanListFault..." slot 2 follows the occupied slot 1, but slot 4 follows the empty slot 3, so
// channel 6 goes along with its slot.
INSTANTIATE_TEST_SUITE_P(
    Plans, CsvPartial,
    ::testing::Values(
        PartialCase{
            "AMix",
            "Location,Frequency,Duplex,Offset\n"
            "0,146.52,,\n"
            "95,147.0,,\n"  // a tool's memory bank past the radio's channels
            "1,446.0,,\n"   // another band
            "# a comment is no row\n"
            "3,146.5125,,\n"  // a 12.5 kHz raster point
            "4,147.0,+,0.6\n"
            "0,148.0,,\n",  // the first row has channel 0
            {},
            "PLAN.csv:3: skipped: Location \"95\" is no channel 0-79\n"
            "PLAN.csv:4: skipped: 446.0000 is outside 136-174 MHz: nearest 174.0000; TX 446.0000 is "
            "outside 136-174 MHz: nearest 174.0000\n"
            "PLAN.csv:6: skipped: 146.5125 is not on the 5 kHz steps of 136-174 MHz: nearest 146.5100 or "
            "146.5150; TX 146.5125 is not on the 5 kHz steps of 136-174 MHz: nearest 146.5100 or 146.5150\n"
            "PLAN.csv:8: skipped: channel 0 is given on line 2 already\n",
            2,
            6,
            "0=146520 2=150000 4=147000 7=151000"},
        PartialCase{"NoneFits",
                    "Location,Frequency\n80,146.52\n5,135.5\n",
                    {},
                    "PLAN.csv:2: skipped: Location \"80\" is no channel 0-79\n"
                    "PLAN.csv:3: skipped: 135.5000 is outside 136-174 MHz: nearest 136.0000; TX 135.5000 is "
                    "outside 136-174 MHz: nearest 136.0000\n",
                    0,
                    2,
                    "2=150000 7=151000"},
        PartialCase{"ASkippedRowLeavesItsChannelToALaterOne",
                    "Location,Frequency\n5,abc\n5,146.52\n",
                    {},
                    "PLAN.csv:2: skipped: Frequency \"abc\" is no frequency in MHz\n",
                    1,
                    2,
                    "2=150000 5=146520 7=151000"},
        PartialCase{"RenumberedFromZeroWhateverTheLocation",
                    "Name,Frequency,Location\nA,146.52,120\nB,147,\nC,148,x\n", renumbered(0), "", 3, 3,
                    "0=146520 1=147000 2=148000 7=151000"},
        PartialCase{
            "RenumberedPastChannel79", "Location,Frequency\n1,146.52\n2,146.5125\n3,147\n4,148\n5,149\n",
            renumbered(78),
            "PLAN.csv:3: skipped: 146.5125 is not on the 5 kHz steps of 136-174 MHz: nearest 146.5100 or "
            "146.5150; TX 146.5125 is not on the 5 kHz steps of 136-174 MHz: nearest 146.5100 or 146.5150\n"
            "PLAN.csv:5: skipped: no channel left\n"
            "PLAN.csv:6: skipped: no channel left\n",
            2, 5, "2=150000 7=151000 78=146520 79=147000"},
        PartialCase{"ASlotTakenByTheBase",
                    "Location,Frequency,ScanA\n5,146.52,1\n6,147,2\n",
                    {},
                    "PLAN.csv:2: skipped: ScanA slot 1 already holds channel 2\n",
                    1,
                    2,
                    "2=150000 6=147000 7=151000"},
        PartialCase{"AScanListFaultSkipsTheRowThatMadeIt",
                    "Location,Frequency,ScanA\n5,146.52,2\n6,147,4\n",
                    {},
                    "PLAN.csv:3: skipped: scan A slot 4: channel 6 after an empty slot\n",
                    1,
                    2,
                    "2=150000 5=146520 7=151000"}),
    [](const ::testing::TestParamInfo<PartialCase>& info) { return std::string(info.param.name); });

using CsvPartialRules = CsvFiles;

TEST_F(CsvPartialRules, WhatNoRowAnswersForRefusesThePlanAsBefore) {
    for (const char* plan : {"", "Location,Frequency\n", "Location,Name\n5,x\n", "\"Location\n5,146.52\n"}) {
        SCOPED_TRACE(::testing::PrintToString(std::string(plan)));
        // The one value given is replace, so the base must also return after having been emptied.
        const CsvImportResult result = importPartly(plan, CsvImportOptions{true});
        EXPECT_NE(joined(result.errors), "");
        EXPECT_EQ(result.channels, 0);
        EXPECT_TRUE(unchanged());
    }
}

TEST_F(CsvPartialRules, WithoutPartialRenumberingStaysAllOrNothing) {
    const CsvImportResult result = DT_ImportCsv("Frequency\n146.52\n147\n148\n", "PLAN.csv",
                                                renumbered(78, false), planChannelProblems, scanListProblems);
    EXPECT_EQ(joined(result.errors), "PLAN.csv:4: no channel left\n");
    EXPECT_EQ(joined(result.skipped), "");
    EXPECT_TRUE(unchanged());
    ASSERT_EQ(joined(importPlan("Location,Frequency\n5,146.52\n6,abc\n").errors),
              "PLAN.csv:3: Frequency \"abc\" is no frequency in MHz\n");
    EXPECT_TRUE(unchanged());
}

// Columns no field of the radio holds, in the order of the plan's header; values an export writes
// (nothing, Mode FM, the band row's raster as TStep in any spelling) do not count.
TEST_F(CsvPartialRules, ColumnsTheRadioDoesNotStoreAreNamedOnce) {
    const std::string plan =
        "Location,Name,Frequency,Comment,Power,Mode,TStep,Skip\n"
        "10,Hill,146.52,,High,FM,5.00,\n"
        "11,Town,146.53,repeater,High,NFM,5,S\n"
        "12,,146.54,,,,5.0,\n"
        "13,Bad,99,kept out,High,FM,12.5,S\n"  // skipped: its values count nowhere
        "14,Far,146.55,,Low,FM,12.50,\n";
    // Hill, Town and Far make three names, because the row of channel 13 lies outside the band and
    // is left out. For TStep 5.00, 5 and 5.0 all equal the raster, so 12.50 alone counts. NFM is
    // taken with a warning, unlike AM, which is an error.
    const CsvImportResult result = importPartly(plan);
    EXPECT_EQ(result.channels, 4);
    EXPECT_EQ(
        joined(result.warnings),
        "PLAN.csv: not stored by the radio: Name (3 rows), Comment (1 row), Power (3 rows), Mode (1 row), "
        "TStep (1 row), Skip (1 row)\n");
    DT_RestoreModel(before_);
    EXPECT_EQ(joined(importPlan("Location,Name,Frequency,Mode,TStep\n10,,146.52,FM,5.000\n").warnings), "");
    EXPECT_EQ(joined(importPlan("Location,Frequency\n10,146.52\n", true).warnings), "");
    const CsvImportResult refused = importPlan("Location,Name,Frequency\n10,Hill,146.52\n11,Town,abc\n");
    EXPECT_EQ(joined(refused.warnings), "") << "a refused plan puts nothing in, so nothing is lost";
}

TEST_F(CsvPartialRules, TheSummaryCountsRowsTakenAndSkipped) {
    // The second row is outside the band and the third names a channel past 79, so one of three
    // remains.
    const CsvImportResult result = importPartly("Location,Frequency\n5,146.52\n6,99\n80,147\n");
    EXPECT_EQ(DT_TakenRowsText(result), "1 of 3 rows taken, 2 skipped");
}

// ---- round trip over random valid models ----

class Generator {
public:
    // A fixed seed lets a failing round be repeated with the same build.
    explicit Generator(unsigned seed) : random_(seed) {}
    // Gives 0 to n - 1, both included. n must be at least 1, as the distribution needs an upper
    // bound not below the lower one.
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    // A raster point of the row the frequency check reads, typed as a user types it.
    double frequency(const BandEntry& row) {
        // For 136-174 MHz at 5 kHz this is 38 * 1000 / 5 = 7600 steps. The draw below uses one
        // more, so that both band edges can come up.
        const long long steps = std::llround((row.highMHz - row.lowMHz) * 1000.0 / row.refKHz);
        const long long hz =
            row.lowMHz * 1000000LL + std::llround(below(static_cast<int>(steps) + 1) * row.refKHz * 1000);
        char text[32];
        // The fraction is padded to six digits, so 146005000 Hz becomes 146.005000 and not
        // 146.5000. Reading the text back gives the same double that an import gets from the same
        // digits, which keeps exact comparisons possible.
        std::snprintf(text, sizeof text, "%lld.%06lld", hz / 1000000, hz % 1000000);
        return std::strtod(text, nullptr);
    }

    double aux(bool rt85) {
        // Numbers 0 to 31, the whole range this radio takes.
        if (rt85) return below(32);
        switch (below(3)) {
        case 0: return ctcssFreq[below(39)].freq;
        // The index starts at 1, so the first table entry is never drawn. The sign picks the
        // polarity.
        case 1: return (below(2) ? -1 : 1) * cdcssCodes[1 + below(83)].code;
        default: return 0;
        }
    }

private:
    std::mt19937 random_;
};

struct RoundCase {
    uint8_t radio;
    uint8_t band, modifier;
};

class CsvRoundTrip : public CoreTest, public ::testing::WithParamInterface<RoundCase> {
protected:
    // A model the editors accept, encoded and decoded so that its values are the image's; with
    // validOnly the channels that encoding moved off the editor's raster are dropped.
    std::vector<uint8_t> stableImage(Generator& g, bool validOnly) {
        const RoundCase& c = GetParam();
        // Comes before the channels are made, because they are checked against the band and radio
        // chosen here.
        useBand(c.radio, c.band, c.modifier);
        // The case must name a pair that is in frequencyBand, since the result is dereferenced at
        // once.
        const BandEntry& row =
            *std::find_if(std::begin(frequencyBand), std::end(frequencyBand),
                          [&](const BandEntry& r) { return r.band == c.band && r.modifier == c.modifier; });
        const bool rt85 = c.radio == RT85;
        std::vector<int> programmed;
        for (int i = 0; i < kNumChannels; ++i) {
            if (g.below(3) == 0) continue;
            const double rx = g.frequency(row);
            // Transmit is another point of the same band row three times in four. The remaining
            // quarter splits evenly between the receive frequency and 0, which means no
            // transmission.
            setChannel(i, rx, g.aux(rt85), g.below(4) ? g.frequency(row) : g.below(2) ? rx : 0, g.aux(rt85));
            // A random pair of values may break a rule of the editor. Such a channel is emptied
            // and kept out of programmed, so no scan slot can draw it.
            if (!firstChannelOk(i))
                channelData[i] = ChannelRecord{};
            else
                programmed.push_back(i);
        }
        // The RT85 cases get at most 31 slots in list A and none in list B.
        fillScanList(g, scanArrayA, programmed, rt85 ? 31 : kScanSlots);
        if (!rt85) fillScanList(g, scanArrayB, programmed, kScanSlots);
        std::vector<uint8_t> image = encodedAndDecoded();
        if (!validOnly) return image;
        // Encoding may move a value to a raster point the editor refuses: such channels go.
        std::vector<int> valid;
        for (int i : programmed) {
            if (firstChannelOk(i))
                valid.push_back(i);
            else
                channelData[i] = ChannelRecord{};
        }
        // The lists must lose the dropped channels too, or they would point at unprogrammed ones.
        keepChannels(scanArrayA, valid);
        keepChannels(scanArrayB, valid);
        // Emptying channels and moving slots has changed the model, so the earlier image no longer
        // matches it.
        return encodedAndDecoded();
    }

    // Twice: the first pass may truncate a divider one raster step down and drops what the
    // image does not read back; the second image then decodes to itself.
    static std::vector<uint8_t> encodedAndDecoded() {
        std::vector<uint8_t> image(kImageSize);
        for (int pass = 0; pass < 2; ++pass) {
            // EXPECT is used because the fatal ASSERT macros work only in functions that return
            // void.
            EXPECT_TRUE(DT_EncodeImage(image.data()));
            // DT_ReadFile decodes from FileBuffer, so after each pass the model holds what the
            // image says, not the values first drawn.
            std::memcpy(FileBuffer, image.data(), kImageSize);
            EXPECT_TRUE(DT_ReadFile());
        }
        return image;
    }

    // The list without the channels that went, still filled from its first slot.
    static void keepChannels(uint8_t* list, const std::vector<int>& channels) {
        // Shifts the kept slots forward in their order: 4, 9, 6 without channel 9 becomes 4, 6,
        // and the freed end is filled with SCAN_EMPTY. Blanking slots in place would leave gaps,
        // which the scan list check refuses.
        uint8_t* end = std::remove_if(list, list + kScanSlots, [&](uint8_t c) {
            return c != SCAN_EMPTY && std::find(channels.begin(), channels.end(), c) == channels.end();
        });
        std::fill(end, list + kScanSlots, SCAN_EMPTY);
    }

    // Judges the channel as it stands in channelData now, so the answer may change after encoding
    // and decoding.
    static bool firstChannelOk(int i) { return channelProblems(channelData[i]).empty(); }

    void fillScanList(Generator& g, uint8_t* list, const std::vector<int>& programmed, int slots) {
        // With nothing to pick from, below(0) would break its own precondition.
        if (programmed.empty()) return;
        const int used = g.below(slots + 1);
        // Fills from the first slot without gaps. Channels are drawn with repeats, so one may hold
        // several slots.
        for (int j = 0; j < used; ++j)
            list[j] = static_cast<uint8_t>(programmed[g.below(static_cast<int>(programmed.size()))]);
    }
};

// A model without a programmed channel exports its header alone, which no import takes.
std::string ownPlanErrors() {
    // Gives the text joined() returns for the import's errors: "" when at least one channel is
    // programmed, otherwise the refusal with its newline.
    const bool programmed = std::any_of(std::begin(channelData), std::end(channelData),
                                        [](const ChannelRecord& c) { return c.rxFreq != 0; });
    return programmed ? "" : "PLAN.csv: no channel rows\n";
}

TEST_P(CsvRoundTrip, ExportThenImportOntoTheSameImageGivesItsBytes) {
    // The seed depends on the case, so the band rows do not all run through the same draws.
    Generator g(GetParam().band * 31 + GetParam().modifier * 7 + GetParam().radio);
    for (int round = 0; round < 20; ++round) {
        // Without validOnly the model may hold channels that the editor's check refuses after
        // encoding. Their rows must still be taken when they are read back onto the same model, as
        // skipped has to stay empty.
        stableImage(g, false);
        const DecodedModel before = DT_ModelOf();
        // Compared with the model's own image: decoding and encoding alone need not give the
        // bytes back on every band row (dividers just below a whole number lose a step).
        std::vector<uint8_t> image(kImageSize);
        ASSERT_TRUE(DT_EncodeImage(image.data()));
        // The plain form has no scan slot or tone number columns, so what they would hold must
        // survive in the model. The second pass imports onto the result of the first, which should
        // be no different.
        for (bool tarvo : {false, true}) {
            const CsvImportResult result = importPartly(DT_ExportCsv(tarvo));
            ASSERT_EQ(joined(result.errors), ownPlanErrors());
            EXPECT_EQ(joined(result.skipped), "");
            EXPECT_EQ(joined(result.warnings), "") << "an export read back loses nothing";
            // Compares decoded values first, which names the field that differs; the raw bytes
            // follow below.
            EXPECT_EQ(joined(DT_ModelDifferences(before, DT_ModelOf())), "");
            std::vector<uint8_t> again(kImageSize);
            ASSERT_TRUE(DT_EncodeImage(again.data()));
            EXPECT_EQ(DT_RawSummary(DT_RawDifferences(again.data(), image.data())), "");
        }
    }
}

// Onto an emptied model every value comes from the plan's text alone.
TEST_P(CsvRoundTrip, ReplacingGivesTheSameChannelsAndScanLists) {
    Generator g(GetParam().band * 17 + GetParam().modifier + GetParam().radio * 5);
    for (int round = 0; round < 20; ++round) {
        // Here the channels refused by the editor are dropped, because onto an emptied model each
        // row has to pass as new and one refusal would stop the whole plan.
        stableImage(g, true);
        const ModelSnapshot before = DT_CaptureModel();
        const std::string plan = DT_ExportCsv(true);
        // A model without channels is refused and restored, so the comparisons below hold for it
        // too.
        ASSERT_EQ(joined(importPlan(plan, true).errors), ownPlanErrors());
        // Exporting again and comparing the text covers the frequencies, to the six decimals that
        // are written.
        EXPECT_EQ(DT_ExportCsv(true), plan);
        const ModelSnapshot after = DT_CaptureModel();
        for (int i = 0; i < kNumChannels; ++i) {
            EXPECT_EQ(after.channels[i].rxAux, before.channels[i].rxAux) << i;
            EXPECT_EQ(after.channels[i].txAux, before.channels[i].txAux) << i;
        }
        // sizeof counts the whole list because scanA is an array inside the snapshot; with a
        // pointer it would cover a few bytes only.
        EXPECT_EQ(0, std::memcmp(after.scanA, before.scanA, sizeof after.scanA));
        EXPECT_EQ(0, std::memcmp(after.scanB, before.scanB, sizeof after.scanB));
    }
}

// Every band row of each radio type whose frequencies the channel editor accepts.
INSTANTIATE_TEST_SUITE_P(Bands, CsvRoundTrip,
                         ::testing::Values(RoundCase{Z273, 0, 1}, RoundCase{Z273, 1, 4},
                                           RoundCase{Z273, 2, 0}, RoundCase{Z273, 2, 2},
                                           RoundCase{Z273, 2, 5}, RoundCase{Z273, 3, 3},
                                           RoundCase{Z273, 4, 1}, RoundCase{RT85, 1, 3},
                                           RoundCase{RT85, 2, 1}, RoundCase{RT85, 2, 4},
                                           RoundCase{RT85, 3, 5}));

}  // namespace
