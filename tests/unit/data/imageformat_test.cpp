// Intel HEX and S-record files: written as generic programmers take them, read from any of the
// record forms they write, refused with the line at fault.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/data.h"
#include "data/imageformat.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Loads a sample image. A file that cannot be opened gives an empty vector, which the size check
// reports by name. It is an EXPECT because the ASSERT macros cannot be used in a function that
// returns a value.
Bytes fixture(const char* name) {
    std::ifstream in(std::string(TARVO_FIXTURES) + "/" + name, std::ios::binary);
    const Bytes bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(bytes.size(), static_cast<size_t>(kImageSize)) << name;
    return bytes;
}

std::string hexDigits(const Bytes& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    // The high half of the byte comes first, so 0x1A gives "1A".
    for (uint8_t byte : bytes) text += {digits[byte >> 4], digits[byte & 15]};
    return text;
}

// Gives the lowest size bytes of value, highest first: 0x07F8 in two bytes is 07 F8. Higher bits
// are cut off without notice, so callers must choose a size that holds the address.
Bytes bigEndian(unsigned long value, int size) {
    Bytes bytes;
    for (int shift = 8 * (size - 1); shift >= 0; shift -= 8)
        bytes.push_back(static_cast<uint8_t>(value >> shift));
    return bytes;
}

// A record as the formats define it, checksum computed here from the definitions: HEX takes
// the two's complement of the byte sum, S-records its ones' complement.
std::string hexRecord(int type, unsigned address, const Bytes& data) {
    // The HEX length byte counts the data alone, not the address, type or checksum.
    Bytes bytes{static_cast<uint8_t>(data.size())};
    for (uint8_t byte : bigEndian(address, 2)) bytes.push_back(byte);
    bytes.push_back(static_cast<uint8_t>(type));
    bytes.insert(bytes.end(), data.begin(), data.end());
    int sum = 0;
    for (uint8_t byte : bytes) sum += byte;
    // The end record sums to 1, so its checksum is 255, or FF. The outer remainder turns 256 into
    // 0 when the sum is a multiple of 256.
    bytes.push_back(static_cast<uint8_t>((256 - sum % 256) % 256));
    return ":" + hexDigits(bytes) + "\n";
}

std::string sRecord(char type, int addressBytes, unsigned long address, const Bytes& data) {
    // Unlike HEX, the S-record count covers the address, the data and the checksum: two address
    // bytes and no data give 3.
    Bytes bytes{static_cast<uint8_t>(addressBytes + data.size() + 1)};
    for (uint8_t byte : bigEndian(address, addressBytes)) bytes.push_back(byte);
    bytes.insert(bytes.end(), data.begin(), data.end());
    int sum = 0;
    for (uint8_t byte : bytes) sum += byte;
    // For S9 with address 0 the byte sum is 3, so the checksum is 252, or FC, as in kSEnd.
    bytes.push_back(static_cast<uint8_t>(255 - sum % 256));
    return std::string("S") + type + hexDigits(bytes) + "\n";
}

// Both end records are written out by hand, so they do not depend on the helpers above.
const std::string kHexEnd = ":00000001FF\n";
const std::string kSEnd = "S9030000FC\n";

// Test data that climbs in steps of 7: run(1, 16) goes 1, 8, 15 up to 106. The longest run used,
// 32 bytes from 3, ends at 220, so no data byte equals the 0xFF of erased memory and a misplaced
// byte shows.
Bytes run(uint8_t first, int size) {
    Bytes bytes(static_cast<size_t>(size));
    for (int i = 0; i < size; ++i) bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(first + 7 * i);
    return bytes;
}

// The image a file gives when it holds data at the addresses, everything else erased.
Bytes erasedWith(std::initializer_list<std::pair<unsigned, Bytes>> parts) {
    Bytes image(kImageSize, 0xFF);
    // Nothing checks the bounds here: a part must end within the image. 16 bytes at 0x7F0 just
    // fit, since they end at 0x800.
    for (const auto& [address, data] : parts) std::copy(data.begin(), data.end(), image.begin() + address);
    return image;
}

// Splits at line feeds and drops them. Text after the last line feed is lost, so a written file
// without its final one comes out a line short in the count check.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t from = 0, end; (end = text.find('\n', from)) != std::string::npos; from = end + 1)
        lines.push_back(text.substr(from, end - from));
    return lines;
}

TEST(ImageFormat, FixturesGoThroughEitherTextFormatAndBackByteForByte) {
    for (const char* name : {"z273.dat", "rt85.dat"}) {
        const Bytes image = fixture(name);
        for (ImageFormat format : {ImageFormat::IntelHex, ImageFormat::SRecord}) {
            SCOPED_TRACE(std::string(name) + (format == ImageFormat::IntelHex ? " HEX" : " S-records"));
            const std::string text = DT_WriteImageFile(format, image.data());
            // The buffer starts as zeros, so a byte the reader fails to set differs from the
            // fixture wherever that is not zero.
            Bytes back(kImageSize, 0x00);
            // An empty return is success; otherwise it is the problem's text.
            EXPECT_EQ(DT_ReadImageFile(format, text, "f", back.data()), "");
            EXPECT_EQ(back, image);
        }
        // Raw output is the image itself, with no records or line ends.
        EXPECT_EQ(DT_WriteImageFile(ImageFormat::Raw, image.data()), std::string(image.begin(), image.end()));
    }
}

TEST(ImageFormat, WritesSixteenByteRecordsFromZeroThenTheEndRecordWithLineFeeds) {
    const Bytes image = fixture("z273.dat");
    const std::vector<std::string> hex = linesOf(DT_WriteImageFile(ImageFormat::IntelHex, image.data()));
    const std::vector<std::string> srec = linesOf(DT_WriteImageFile(ImageFormat::SRecord, image.data()));
    // 2048 bytes in records of 16 make 128 data records, and the end record makes 129. The count
    // leaves no room for an S0 header, and asserting it keeps the indexing below in range.
    ASSERT_EQ(hex.size(), 129u);
    ASSERT_EQ(srec.size(), 129u);
    for (unsigned record = 0; record < 128; ++record) {
        // Record 3, for instance, must hold bytes 48 to 63 at address 0x0030.
        const Bytes data(image.begin() + 16 * record, image.begin() + 16 * record + 16);
        EXPECT_EQ(hex[record] + "\n", hexRecord(0, 16 * record, data));
        EXPECT_EQ(srec[record] + "\n", sRecord('1', 2, 16 * record, data));
    }
    EXPECT_EQ(hex.back() + "\n", kHexEnd);
    EXPECT_EQ(srec.back() + "\n", kSEnd);
    const std::string text = DT_WriteImageFile(ImageFormat::SRecord, image.data());
    // Checked on the whole text, since linesOf would leave a carriage return at the end of a line.
    EXPECT_EQ(text.find('\r'), std::string::npos);
}

// A file that must be accepted, with the full chip image it has to give, not just the bytes it
// names.
struct GoodFile {
    const char* what;
    ImageFormat format;
    std::string text;
    Bytes image;
};

// GoogleTest finds this overload through the argument's type and prints the case's name instead of
// the struct's raw bytes.
void PrintTo(const GoodFile& c, std::ostream* out) { *out << c.what; }

class ReadsAnyRecordForm : public ::testing::TestWithParam<GoodFile> {};

TEST_P(ReadsAnyRecordForm, GivesTheBytesTheRecordsHoldAndErasedBytesElsewhere) {
    const GoodFile& c = GetParam();
    // Filled with zeros and not 0xFF, so the holes match only if the reader writes the erased
    // bytes itself.
    Bytes image(kImageSize, 0x00);
    EXPECT_EQ(DT_ReadImageFile(c.format, c.text, "f", image.data()), "");
    EXPECT_EQ(image, c.image);
}

// Changes each line feed to the given line end, which may also be a lone carriage return. The step
// by end.size() is needed: after "\r\n" goes in, a smaller step would find the new line feed again
// and the loop would not finish.
std::string crlf(std::string text, const std::string& end) {
    for (size_t at = 0; (at = text.find('\n', at)) != std::string::npos; at += end.size())
        text.replace(at, 1, end);
    return text;
}

std::string lowerCase(std::string text) {
    // tolower is undefined for negative values other than EOF, so the character is made unsigned
    // first.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// One record at the start of the chip and one that ends on its last byte, 0x7FF, with a hole
// between. It uses kHexEnd, so it must stay below that definition: globals in one source are
// initialised in order.
const std::string kTwoHexRecords =
    hexRecord(0, 0x000, run(1, 16)) + hexRecord(0, 0x7F0, run(9, 16)) + kHexEnd;
const Bytes kTwoParts = erasedWith({{0x000, run(1, 16)}, {0x7F0, run(9, 16)}});

// Segment and linear records with value 0 leave the addresses after them as they are. The S5
// record counts the two data records before it, and S2 and S3 may be mixed under an S8 end. Text
// after the end record is ignored, and a raw file of two bytes is filled up with erased ones.
INSTANTIATE_TEST_SUITE_P(
    ImageFormat, ReadsAnyRecordForm,
    ::testing::Values(
        GoodFile{"HEX with holes", ImageFormat::IntelHex, kTwoHexRecords, kTwoParts},
        GoodFile{"HEX end record only", ImageFormat::IntelHex, kHexEnd, Bytes(kImageSize, 0xFF)},
        GoodFile{"HEX 32- and 8-byte records", ImageFormat::IntelHex,
                 hexRecord(0, 0x100, run(3, 32)) + hexRecord(0, 0x7F8, run(5, 8)) + kHexEnd,
                 erasedWith({{0x100, run(3, 32)}, {0x7F8, run(5, 8)}})},
        GoodFile{"HEX segment and linear address 0", ImageFormat::IntelHex,
                 hexRecord(2, 0, {0, 0}) + hexRecord(0, 0x010, run(2, 4)) + hexRecord(4, 0, {0, 0}) +
                     hexRecord(0, 0x020, run(4, 4)) + kHexEnd,
                 erasedWith({{0x010, run(2, 4)}, {0x020, run(4, 4)}})},
        GoodFile{"HEX with CRLF", ImageFormat::IntelHex, crlf(kTwoHexRecords, "\r\n"), kTwoParts},
        GoodFile{"HEX with CR", ImageFormat::IntelHex, crlf(kTwoHexRecords, "\r"), kTwoParts},
        GoodFile{"HEX in lower case, blank lines, blanks", ImageFormat::IntelHex,
                 "\n  " + lowerCase(kTwoHexRecords) + " \t\n\n", kTwoParts},
        GoodFile{"HEX text after the end record", ImageFormat::IntelHex, kTwoHexRecords + "trailer\n",
                 kTwoParts},
        GoodFile{"S1 with header and holes", ImageFormat::SRecord,
                 sRecord('0', 2, 0, {'z', '2', '7', '3'}) + sRecord('1', 2, 0x000, run(1, 16)) +
                     sRecord('1', 2, 0x7F0, run(9, 16)) + kSEnd,
                 kTwoParts},
        GoodFile{"S2 and S3 with S5, S8 end", ImageFormat::SRecord,
                 sRecord('2', 3, 0x000100, run(3, 32)) + sRecord('3', 4, 0x000007F8, run(5, 8)) +
                     sRecord('5', 2, 2, {}) + sRecord('8', 3, 0, {}),
                 erasedWith({{0x100, run(3, 32)}, {0x7F8, run(5, 8)}})},
        GoodFile{"S3 with S7 end and CRLF", ImageFormat::SRecord,
                 crlf(sRecord('3', 4, 0x10, run(7, 2)) + sRecord('7', 4, 0, {}), "\r\n"),
                 erasedWith({{0x10, run(7, 2)}})},
        GoodFile{"raw file shorter than an image", ImageFormat::Raw, "\x01\x02", erasedWith({{0, {1, 2}}})}));

// A file that must be refused, with the exact message: name, line number and reason. Blank lines
// count towards the number and CRLF counts as one line end. A missing end record belongs to no
// line, so that message has no number.
struct BadFile {
    const char* what;
    ImageFormat format;
    std::string text;
    std::string problem;
};

void PrintTo(const BadFile& c, std::ostream* out) { *out << c.what; }

class RefusesWithTheLine : public ::testing::TestWithParam<BadFile> {};

TEST_P(RefusesWithTheLine, NamesFileLineAndReasonAndLeavesTheImage) {
    const BadFile& c = GetParam();
    Bytes image(kImageSize, 0x5A);
    EXPECT_EQ(DT_ReadImageFile(c.format, c.text, "plan.hex", image.data()), c.problem);
    EXPECT_EQ(image, Bytes(kImageSize, 0x5A));
}

// A record with its last digit changed: the checksum no longer fits.
std::string spoiled(std::string record) {
    // The record ends with a line feed, so the last checksum digit is the second character from
    // the end: FC becomes F0. A digit that is already 0 becomes 1, so the record does change.
    char& last = record[record.size() - 2];
    last = last == '0' ? '1' : '0';
    return record;
}

// The message names the first address outside, not the record's own: 16 bytes from 0x7F8 run past
// the end at 0x800.
const std::string kOutside = "address 0x0800 is outside the chip's 2048 bytes (0x0000-0x07FF)";

// A segment value counts in units of 16, so 0x0080 gives 0x800; a linear value is the upper half
// of the address, so 1 gives 0x10000. The record that claims 4 bytes but holds 3 also has a
// checksum that does not fit, F5 where its bytes give F6, and the length is what gets reported. Of
// two overlapping records, the second is refused at the first shared address, 0x24.
INSTANTIATE_TEST_SUITE_P(
    ImageFormat, RefusesWithTheLine,
    ::testing::Values(
        BadFile{"HEX bad checksum", ImageFormat::IntelHex,
                hexRecord(0, 0, run(1, 16)) + ":10001000FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF00\n" + kHexEnd,
                "plan.hex:2: bad checksum 0x00 (the record's bytes give 0xF0)"},
        BadFile{"HEX bad checksum on the end record", ImageFormat::IntelHex, ":00000001FE\n",
                "plan.hex:1: bad checksum 0xFE (the record's bytes give 0xFF)"},
        BadFile{"HEX record past the end of the chip", ImageFormat::IntelHex,
                hexRecord(0, 0x7F8, run(1, 16)) + kHexEnd, "plan.hex:1: " + kOutside},
        BadFile{"HEX record far outside", ImageFormat::IntelHex,
                "\n" + hexRecord(0, 0x1000, run(1, 4)) + kHexEnd,
                "plan.hex:2: address 0x1000 is outside the chip's 2048 bytes (0x0000-0x07FF)"},
        BadFile{"HEX linear address above the chip", ImageFormat::IntelHex,
                hexRecord(4, 0, {0, 1}) + hexRecord(0, 0, run(1, 4)) + kHexEnd,
                "plan.hex:2: address 0x10000 is outside the chip's 2048 bytes (0x0000-0x07FF)"},
        BadFile{"HEX segment address at the chip's end", ImageFormat::IntelHex,
                hexRecord(2, 0, {0x00, 0x80}) + hexRecord(0, 0, run(1, 4)) + kHexEnd,
                "plan.hex:2: " + kOutside},
        BadFile{"HEX garbage line", ImageFormat::IntelHex, hexRecord(0, 0, run(1, 4)) + "hello\n" + kHexEnd,
                "plan.hex:2: not an Intel HEX record"},
        BadFile{"HEX odd digit count", ImageFormat::IntelHex, ":0000000\n",
                "plan.hex:1: not an Intel HEX record"},
        BadFile{"HEX length that does not match", ImageFormat::IntelHex, ":04000000010203F5\n" + kHexEnd,
                "plan.hex:1: the record says 4 bytes but holds 3"},
        BadFile{"HEX start address record", ImageFormat::IntelHex, hexRecord(5, 0, {0, 0, 0, 0}) + kHexEnd,
                "plan.hex:1: record type 05 is not taken (00, 01, 02 and 04 are)"},
        BadFile{"HEX byte given twice", ImageFormat::IntelHex,
                hexRecord(0, 0x20, run(1, 8)) + hexRecord(0, 0x24, run(1, 8)) + kHexEnd,
                "plan.hex:2: address 0x0024 is given twice"},
        BadFile{"HEX missing end record", ImageFormat::IntelHex, hexRecord(0, 0, run(1, 16)),
                "plan.hex: no end record; the file may be cut short"},
        BadFile{"HEX empty file", ImageFormat::IntelHex, "",
                "plan.hex: no end record; the file may be cut short"},
        BadFile{
            "S bad checksum after CRLF lines", ImageFormat::SRecord,
            crlf(sRecord('1', 2, 0, run(1, 16)) + spoiled(sRecord('1', 2, 0x10, run(1, 16))), "\r\n") + kSEnd,
            "plan.hex:2: bad checksum 0x80 (the record's bytes give 0x84)"},
        BadFile{"S bad checksum after CR lines", ImageFormat::SRecord, "\r\r" + spoiled(kSEnd),
                "plan.hex:3: bad checksum 0xF0 (the record's bytes give 0xFC)"},
        BadFile{"S2 outside the chip", ImageFormat::SRecord, sRecord('2', 3, 0x000800, run(1, 1)) + kSEnd,
                "plan.hex:1: " + kOutside},
        BadFile{"S3 far outside", ImageFormat::SRecord, sRecord('3', 4, 0x80000000, run(1, 1)) + kSEnd,
                "plan.hex:1: address 0x80000000 is outside the chip's 2048 bytes (0x0000-0x07FF)"},
        BadFile{"S garbage line", ImageFormat::SRecord, "S1 is not a record\n" + kSEnd,
                "plan.hex:1: not an S-record"},
        BadFile{"S6 count", ImageFormat::SRecord, sRecord('6', 3, 0, {}) + kSEnd,
                "plan.hex:1: record type S6 is not taken"},
        BadFile{"S5 count of lost records", ImageFormat::SRecord,
                sRecord('1', 2, 0, run(1, 4)) + sRecord('5', 2, 2, {}) + kSEnd,
                "plan.hex:2: the count record says 2 data records, 1 came"},
        BadFile{"S missing end record", ImageFormat::SRecord, sRecord('1', 2, 0, run(1, 16)),
                "plan.hex: no end record; the file may be cut short"}));

TEST(ImageFormat, FormatFollowsTheExtensionInAnyCaseOrTheNamedWord) {
    // Just the last extension of the last path part counts: a bare "hex" has none, the one in
    // "x.hex/a" belongs to a folder, and "a.hex.save" ends in something else. Names that match
    // nothing are raw.
    const struct {
        const char* name;
        ImageFormat format;
    } names[] = {{"a.hex", ImageFormat::IntelHex}, {"dir/A.IHX", ImageFormat::IntelHex},
                 {"a.s19", ImageFormat::SRecord},  {"a.SREC", ImageFormat::SRecord},
                 {"a.mot", ImageFormat::SRecord},  {"a.dat", ImageFormat::Raw},
                 {"a.bin", ImageFormat::Raw},      {"hex", ImageFormat::Raw},
                 {"x.hex/a", ImageFormat::Raw},    {"a.hex.save", ImageFormat::Raw}};
    for (const auto& n : names) EXPECT_EQ(DT_ImageFormatOfName(n.name), n.format) << n.name;
    // Each accepted word asks for a format other than the one the variable holds, so a call that
    // left it alone would be noticed.
    ImageFormat format = ImageFormat::Raw;
    EXPECT_TRUE(DT_ImageFormatOfWord("hex", format));
    EXPECT_EQ(format, ImageFormat::IntelHex);
    EXPECT_TRUE(DT_ImageFormatOfWord("srec", format));
    EXPECT_EQ(format, ImageFormat::SRecord);
    EXPECT_TRUE(DT_ImageFormatOfWord("raw", format));
    EXPECT_EQ(format, ImageFormat::Raw);
    // "ihx" is known as an extension but not as a word; the refusal leaves the format at Raw.
    EXPECT_FALSE(DT_ImageFormatOfWord("ihx", format));
    EXPECT_EQ(format, ImageFormat::Raw);
}

}  // namespace
