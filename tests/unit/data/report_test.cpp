// The printed report and the hex dump, byte for byte.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "data/support.h"

namespace {

// Checks the text output of the data module, comparing it with stored fixtures or with literal
// fragments. Each test first puts the shared globals in a known state, either by decoding an image
// with DT_ReadFile or by assigning FileBuffer, channelData and the heading directly. The writers
// then print to an in-memory stream and the result is examined as one string. Since the writers
// read those globals, all state has to be set before the output is captured.
std::string fixture(const std::string& name) {
    std::ifstream in(std::string(TARVO_FIXTURES) + "/" + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << name;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The size check comes before the copy because memcpy reads exactly kImageSize bytes from the
// string. A failed ASSERT leaves only this function, which must return void for the macro to
// compile.
void loadImage(const std::string& name) {
    const std::string bytes = fixture(name);
    ASSERT_EQ(bytes.size(), size_t{kImageSize}) << name;
    std::memcpy(FileBuffer, bytes.data(), kImageSize);
}

// Everything a writer puts on the stream.
template <typename Writer>
std::string captured(Writer write) {
    char* data = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&data, &size);
    write(out);
    // Closing the stream flushes it and makes data and size final, so the string is built only
    // afterwards. The buffer belongs to the caller and is released with free; passing the size
    // keeps any zero bytes in the output.
    std::fclose(out);
    std::string text(data, size);
    std::free(data);
    return text;
}

std::string report() { return captured(DT_PrintData); }
std::string hexDump() { return captured(DT_PrintHexData); }

// The search resumes one character after each match, so overlapping matches count: "aa" occurs
// twice in "aaa".
size_t count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

class Report : public DataTest {};

struct GoldenCase {
    const char* image;
    // Value of currentEprom before the image is decoded. Both cases use Z273, even the one that
    // loads rt85.dat.
    uint8_t startType;
    const char* fileName;
    const char* reportText;
    const char* hexText;
};

class GoldenReport : public DataTest, public ::testing::WithParamInterface<GoldenCase> {};

TEST_P(GoldenReport, ReportAndHexDumpMatchByteForByte) {
    const GoldenCase& c = GetParam();
    currentEprom = c.startType;
    loadImage(c.image);
    ASSERT_EQ(DT_ReadFile(), 1);
    // The hex dump prints this name in its page headings. A fixed name, not the path the image was
    // loaded from, keeps the expected text independent of the fixture directory.
    currentFileName = c.fileName;
    EXPECT_EQ(report(), fixture(c.reportText));
    EXPECT_EQ(hexDump(), fixture(c.hexText));
}

INSTANTIATE_TEST_SUITE_P(
    Report, GoldenReport,
    ::testing::Values(GoldenCase{"z273.dat", Z273, "Z273.DAT", "z273_report.txt", "z273_hex.txt"},
                      GoldenCase{"rt85.dat", Z273, "RT85.DAT", "rt85_report.txt", "rt85_hex.txt"}));

// Nine significant digits are kept and trailing zeros dropped, so 0.1 + 0.2 becomes 0.3 and
// 146.97999999999999 becomes 146.98. 1234567890 needs ten digits and therefore switches to
// exponent form.
TEST_F(Report, NumbersAreWrittenAsGcvtWritesThem) {
    const double values[] = {147.0125,    160.0,
                             71.9,        27.5,
                             0,           -23,
                             754,         250.3,
                             1e-5,        0.0001,
                             123456789.0, 1234567890.0,
                             0.1 + 0.2,   146.97999999999999,
                             806.0125,    -0.5,
                             1e300};
    for (double v : values) {
        char expected[64];
        gcvt(v, 9, expected);
        EXPECT_EQ(DT_NumberText(v), expected) << v;
    }
}

struct LineCase {
    uint8_t radio;
    int channel;
    // Initialised as receive frequency, transmit frequency, receive aux, transmit aux, whereas the
    // printed line puts the receive aux second.
    ChannelRecord record;
    const char* line;
};

class ChannelLine : public DataTest, public ::testing::WithParamInterface<LineCase> {};

// Padding depends on the value as well as the column. A frequency of 27.5 is filled out to
// 27.50000, but a zero transmit frequency stays 0. For the Z273, 67.0 prints as 67.00T and 23 as
// 023, while 24 and 0.5 print unchanged; for the RT85, 5 stays 5.
TEST_P(ChannelLine, PadsEachColumn) {
    const LineCase& c = GetParam();
    currentEprom = c.radio;
    channelData[c.channel] = c.record;
    EXPECT_EQ(DT_ChannelLine(c.channel), c.line);
}

// Columns: number 6 wide, receive frequency 13, receive aux 11, transmit frequency 14.
INSTANTIATE_TEST_SUITE_P(
    Report, ChannelLine,
    ::testing::Values(
        LineCase{Z273, 0, {147.0125, 147.0125, 71.9, 23}, "0     147.0125     71.90T     147.0125      023"},
        LineCase{Z273, 12, {160.0, 0, 100.0, 0}, "12    160.0000     100.0T     0             NONE"},
        LineCase{Z273, 5, {27.5, 27.5, -23, 754}, "5     27.50000     -23        27.50000      754"},
        LineCase{Z273, 79, {806.0125, 851.5, 250.3, 0.5}, "79    806.0125     250.3T     851.5000      0.5"},
        LineCase{
            Z273, 40, {147.012345678, 150.0, 67.0, 24}, "40    147.012346   67.00T     150.0000      24"},
        LineCase{RT85, 9, {68.6, 0, 5, 31}, "9     68.60000     5          0             31"},
        LineCase{RT85, 10, {68.6, 70.0, 0, 0}, "10    68.60000     NONE       70.00000      NONE"}));

TEST_F(Report, ListsOnlyChannelsWithAReceiveFrequency) {
    selectBand(Z273, 2, 2);
    channelData[4] = ChannelRecord{0, 150.0, 0, 0};
    channelData[6] = ChannelRecord{150.0, 0, 0, 0};
    const std::string text = report();
    // The space after the 4 keeps the search from matching channels 40 to 49.
    EXPECT_EQ(text.find("\n\r\t4 "), std::string::npos);
    EXPECT_NE(text.find("\n\r\t6     150.0000"), std::string::npos);
}

TEST_F(Report, ScanListsSkipEmptySlotsAndBreakLines) {
    struct Case {
        uint8_t radio;
        const char* scanA;
        const char* scanB;  // null when not printed
    };
    // Even slots count down from 80 and odd slots are empty, so slot 2 holds 78 and slot 62 holds
    // 18.
    for (int j = 0; j < kScanSlots; ++j) scanArrayA[j] = scanArrayB[j] = j % 2 ? SCAN_EMPTY : 80 - j;
    // These replace 64, 48, 32 and 30. The values 1 and 2 print as 01 and 02; 81 and 165 are left
    // out of the expected text, which goes from 34 straight to 28.
    scanArrayA[16] = scanArrayB[16] = 1;
    scanArrayA[32] = scanArrayB[32] = 2;
    scanArrayA[48] = scanArrayB[48] = 81;
    scanArrayA[50] = scanArrayB[50] = 165;
    // All lists break before slot 16, but only SCAN-A of the Z273 breaks again before slot 32. No
    // break appears for slot 48, whose value is skipped.
    const Case cases[] = {
        {Z273,
         "\n\r\n\r\tSCAN-A\n\r\t80 78 76 74 72 70 68 66 \n\r\t01 62 60 58 56 54 52 50 \n\r\t02 46 44 42 40 "
         "38 36 34 "
         "28 26 24 22 20 18 ",
         "\n\r\n\r\tSCAN-B\n\r\t80 78 76 74 72 70 68 66 \n\r\t01 62 60 58 56 54 52 50 02 46 44 42 40 38 36 "
         "34 "
         "28 26 24 22 20 18 "},
        {RT85,
         "\n\r\n\r\tSCAN-A\n\r\t80 78 76 74 72 70 68 66 \n\r\t01 62 60 58 56 54 52 50 02 46 44 42 40 38 36 "
         "34 "
         "28 26 24 22 20 18 ",
         nullptr},
    };
    for (const Case& c : cases) {
        selectBand(c.radio, 2, 1);
        const std::string text = report();
        // The appended blank line proves that nothing is printed after the last expected entry.
        EXPECT_NE(text.find(std::string(c.scanA) + "\n\r\n\r\t"), std::string::npos) << int(c.radio);
        if (c.scanB)
            EXPECT_NE(text.find(std::string(c.scanB) + "\n\r\n\r\t"), std::string::npos);
        else
            EXPECT_EQ(text.find("SCAN-B"), std::string::npos);
    }
}

TEST_F(Report, DelayLineComesFromTheImage) {
    struct Case {
        uint8_t marker, code;
        const char* line;  // null: no delay line
    };
    const Case cases[] = {{0xFD, 2, "100 msecs"}, {0xFC, 1, "50 msecs"}, {0xFC, 3, "150 msecs"},
                          {0xFD, 4, "200 msecs"}, {0xFD, 0, "NO Delay"}, {0xFC, 9, "NO Delay"},
                          {0xFE, 2, nullptr},     {0xFF, 1, nullptr},    {0x00, 1, nullptr}};
    for (const Case& c : cases) {
        // The report takes both bytes straight from FileBuffer, with no decode in between. Markers
        // 0xFC and 0xFD enable the line; codes 1 to 4 then mean 50 msecs each, so 3 gives 150, and
        // codes 0 and 9 give NO Delay.
        FileBuffer[0x7F0] = c.marker;
        FileBuffer[0x3F4] = c.code;
        const std::string text = report();
        const std::string tail = "\n\r\tSCAN MODE......... NORM Noise Sq/Busy";
        if (c.line)
            EXPECT_NE(text.find(tail + "\n\r\tTransmit To Receive Delay : " + c.line + "\n\r\n\r\tEND\f"),
                      std::string::npos)
                << int(c.marker) << " " << int(c.code);
        else
            EXPECT_NE(text.find(tail + "\n\r\n\r\tEND\f"), std::string::npos) << int(c.marker);
    }
}

TEST_F(Report, Rt85ReportHasNoHeadingOptionsOrSecondList) {
    selectBand(RT85, 2, 1);
    // This marker makes a Z273 report print the delay line, so its absence here is due to the
    // radio type.
    FileBuffer[0x7F0] = 0xFD;
    const std::string text = report();
    for (const char* part : {"MODEL NO.", "SCAN-B", "BCLO", "Transmit To Receive"})
        EXPECT_EQ(text.find(part), std::string::npos) << part;
    EXPECT_EQ(text.find("\n\r\tTarvo Eprom Programmer Version 1.3.1\n\r\n\r\tTYPE     : RT 85"), 0u);
}

TEST_F(Report, Rt85ModifierFAndForeignOptionsHaveNames) {
    selectBand(RT85, 2, 6);
    EXPECT_NE(report().find("\n\r\tMODIFIER : MOD F\n\r\tREF      : 2.50 KHZ\n\r\tINJ      : HIGH"),
              std::string::npos);
    currentEprom = Z273;
    ASSERT_EQ(DT_ReadFile(), 1);  // a blank image gives option codes outside every table
    const std::string text = report();
    EXPECT_NE(text.find("\n\r\tTX TOT............ Undefined\n\r\tINT A............. Undefined"),
              std::string::npos);
    // Unlike its neighbours, this option still gets a regular text from the blank image.
    EXPECT_NE(text.find("\n\r\tBCLO.............. With Alert"), std::string::npos);
    EXPECT_NE(text.find("\n\r\tPRI MON........... Undefined\n\r\tSCAN MODE......... Undefined"),
              std::string::npos);
}

TEST_F(Report, Z273HeadingLinesCarryTheTexts) {
    std::strcpy(storeHeading.modelNo, "12AB");
    std::strcpy(storeHeading.serialNo, "87654321");
    std::strcpy(storeHeading.cust1No, "7");
    std::strcpy(storeHeading.cust2No, "");
    // Printed as day-month-year without leading zeros, so 2009 appears as 9.
    DT_SetHeadingDate(2009, 12, 1);
    // One tab follows the four-character model number and two follow the single 7, so with
    // eight-column tab stops both second columns start at column 32.
    const std::string expected =
        "\n\r\tTarvo Eprom Programmer Version 1.3.1\n\r"
        "\n\r\tMODEL NO.   12AB\tSERIAL NO.   87654321\n\r\tCUST 1 NO.  7\t\tCUST 2 NO.   \n\r\tDATE        "
        "1-12-9\n\r"
        "\n\r\tTYPE     : Z 273\n\r\tBAND     : 50 MHz\n\r\tMODIFIER : No Mod\n\r\tREF      : 5.00 "
        "KHZ\n\r\tINJ      : HIGH";
    EXPECT_EQ(report().substr(0, expected.size()), expected);
}

TEST_F(Report, HexDumpShowsSevenBlocksOnThreePages) {
    // Mixing in the high byte makes equal offsets in different blocks differ: 0x2F0 holds F2 and
    // 0x6F0 holds F6, so a row taken from the wrong block is noticed.
    for (int i = 0; i < kImageSize; ++i) FileBuffer[i] = static_cast<uint8_t>(i ^ (i >> 8));
    currentFileName = "/home/tech/images/a very long folder name/customer 12/radio.dat";
    const std::string text = hexDump();
    EXPECT_EQ(count(text, "\n\r\t Hex Details for file " + currentFileName), 3u);
    EXPECT_EQ(count(text, "\f"), 3u);
    // Seven blocks of 256 bytes make 1792 bytes, or 112 rows of 16. Page headings have a space
    // after the tab and are not counted.
    EXPECT_EQ(count(text, "\n\r\t0"), 112u);
    EXPECT_NE(text.find("\n\r\t06F0\tF6 F7 F4 F5 F2 F3 F0 F1 FE FF FC FD FA FB F8 F9 \f"), std::string::npos);
    EXPECT_EQ(text.find("\n\r\t0700\t"), std::string::npos);
    EXPECT_NE(
        text.find("\n\r\t02F0\tF2 F3 F0 F1 F6 F7 F4 F5 FA FB F8 F9 FE FF FC FD \f\n\r\n\r\t Hex Details"),
        std::string::npos);
}

}  // namespace
