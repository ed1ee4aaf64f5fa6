/*
 * Converts a chip image to Intel HEX, S-record or raw file text and back, working on strings and
 * buffers only. Writing builds each record as a byte vector, sums it, and prints it as hex digits.
 * Reading splits the text into numbered lines and hands each non-blank one to a reader for the
 * chosen format, which checks its length and checksum before using it. Data bytes collect in a
 * scratch image that refuses addresses outside the chip and bytes given twice. The caller's image
 * is written only when the end record arrives, so a HEX or S-record file that fails midway changes
 * nothing.
 */
#include "data/imageformat.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "data/data.h"

namespace {

// Must divide kImageSize, because both writers copy a full record at each step; 2048 / 16 gives
// 128 data records.
constexpr int kRecordBytes = 16;

std::string lowerCase(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The width is a minimum: a larger value prints in full, so 0x12345 with 4 digits gives "12345".
// Sixteen characters fit the widths of 2 and 4 used here.
std::string hexText(unsigned long value, int digits) {
    char out[16];
    std::snprintf(out, sizeof out, "%0*lX", digits, value);
    return out;
}

std::string addressText(unsigned long long address) {
    return "0x" + hexText(static_cast<unsigned long>(address), 4);
}

// ---- Writing ----

uint8_t sumOf(const std::vector<uint8_t>& bytes) {
    unsigned sum = 0;
    for (uint8_t byte : bytes) sum += byte;
    return static_cast<uint8_t>(sum);
}

// The bytes as hex digits, then the record's checksum.
std::string recordText(const std::vector<uint8_t>& bytes, uint8_t checksum) {
    std::string text;
    for (uint8_t byte : bytes) text += hexText(byte, 2);
    return text + hexText(checksum, 2) + "\n";
}

// The address goes in high byte first, so 0x07F0 becomes 07 F0. A size of 0 with a null data
// pointer adds nothing, which the callers use to get a bare header.
std::vector<uint8_t> recordBytes(uint8_t first, int address, const uint8_t* data, int size) {
    std::vector<uint8_t> bytes{first, static_cast<uint8_t>(address >> 8), static_cast<uint8_t>(address)};
    bytes.insert(bytes.end(), data, data + size);
    return bytes;
}

// The checksum is the two's complement of the sum, so that all bytes with it add up to 0 modulo
// 256. The end record 00 00 00 01 sums to 1, giving FF and the line ":00000001FF".
std::string intelHexRecord(std::vector<uint8_t> bytes) {
    return ":" + recordText(bytes, static_cast<uint8_t>(0x100 - sumOf(bytes)));
}

// Here the checksum is the ones' complement of the sum. The end record 03 00 00 sums to 3, giving
// FC and the line "S9030000FC".
std::string sRecord(char type, std::vector<uint8_t> bytes) {
    return std::string("S") + type + recordText(bytes, static_cast<uint8_t>(~sumOf(bytes)));
}

std::string writeIntelHex(const uint8_t* image) {
    std::string text;
    for (int address = 0; address < kImageSize; address += kRecordBytes) {
        // The type byte sits between address and data, so the header is built without data and the
        // rest appended. The count byte covers the data alone, 0x10 here, unlike the S-record
        // count.
        std::vector<uint8_t> bytes = recordBytes(kRecordBytes, address, nullptr, 0);
        bytes.push_back(0x00);  // data record
        bytes.insert(bytes.end(), image + address, image + address + kRecordBytes);
        text += intelHexRecord(bytes);
    }
    return text + intelHexRecord({0x00, 0x00, 0x00, 0x01});
}

// With a 2-byte address, 16 data bytes and the checksum the count is 19, so each data line starts
// "S113".
std::string writeSRecords(const uint8_t* image) {
    std::string text;
    // The count covers the address, the data and the checksum.
    for (int address = 0; address < kImageSize; address += kRecordBytes)
        text += sRecord('1', recordBytes(2 + kRecordBytes + 1, address, image + address, kRecordBytes));
    return text + sRecord('9', recordBytes(3, 0, nullptr, 0));
}

// ---- Reading ----

struct Line {
    std::string_view text;
    int number;
};

std::vector<Line> splitLines(std::string_view file) {
    std::vector<Line> lines;
    int number = 1;
    // Blank lines are kept in the list, so that the numbers in messages match those an editor
    // shows.
    for (std::size_t from = 0; from < file.size(); ++number) {
        // Without a further line end the search gives npos, which the minimum turns into the end
        // of the file; a last line without LF is still returned.
        const std::size_t end = std::min(file.find_first_of("\r\n", from), file.size());
        lines.push_back({file.substr(from, end - from), number});
        // CRLF is stepped over as one line end; taken as two it would add an empty line and double
        // the line numbers. At the end of the file the comparison sees no characters, and stepping
        // by 1 ends the loop.
        from = end + (file.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
}

std::string_view trimmed(std::string_view text) {
    // Once a character other than blank or tab is found, the search from the back must find one
    // too, so only the first result needs the npos test.
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

int digitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

// The digits as bytes; false when they are not pairs of hex digits.
bool hexBytes(std::string_view digits, std::vector<uint8_t>& bytes) {
    // No digits at all count as valid and give an empty vector, so the readers check the number of
    // bytes themselves.
    if (digits.size() % 2 != 0) return false;
    bytes.clear();
    for (std::size_t i = 0; i < digits.size(); i += 2) {
        // Both digits are checked before they are joined: "3F" gives 3 and 15, then 3 << 4 | 15 =
        // 0x3F. On a bad digit the bytes converted so far stay in the vector, so it must not be
        // used after false.
        const int high = digitValue(digits[i]), low = digitValue(digits[i + 1]);
        if (high < 0 || low < 0) return false;
        bytes.push_back(static_cast<uint8_t>(high << 4 | low));
    }
    return true;
}

// The caller makes sure that from + count lies within bytes; nothing is checked here. The bytes 07
// F0 give 0x07F0.
unsigned long long bigEndian(const std::vector<uint8_t>& bytes, std::size_t from, std::size_t count) {
    unsigned long long value = 0;
    for (std::size_t i = from; i < from + count; ++i) value = value << 8 | bytes[i];
    return value;
}

// The image as the records fill it: every byte is given at most once, inside the chip.
class Filling {
public:
    Filling() {
        std::memset(bytes, 0xFF, sizeof bytes);
        std::memset(given, 0, sizeof given);
    }
    // The problem with the data at address, or empty when it went in.
    std::string put(unsigned long long address, const uint8_t* data, std::size_t size) {
        // The message names the first byte outside: 16 bytes at 0x07F8 end past the chip, and the
        // address reported is 0x0800. The 64-bit sum can't wrap for the addresses the readers
        // make.
        if (address + size > kImageSize)
            return "address " + addressText(std::max<unsigned long long>(address, kImageSize)) +
                   " is outside the chip's 2048 bytes (0x0000-0x07FF)";
        // The whole range is checked before the first byte is copied, so a refused record leaves
        // no partial data. A repeated address is refused even when the value is the same.
        for (std::size_t i = 0; i < size; ++i)
            if (given[address + i]) return "address " + addressText(address + i) + " is given twice";
        std::memcpy(bytes + address, data, size);
        std::memset(given + address, 1, size);
        return {};
    }
    uint8_t bytes[kImageSize];

private:
    // Kept apart from the bytes because 0xFF is also valid data and can't mark a byte as not yet
    // given.
    bool given[kImageSize];
};

// What one record did: a problem, the end of the file, or nothing to say.
struct Step {
    std::string problem;
    bool end = false;
};

// An empty problem gives a step that says "carry on", which lets the result of Filling::put pass
// straight through on success.
Step refused(std::string problem) { return {std::move(problem), false}; }

std::string checksumProblem(uint8_t found, uint8_t expected) {
    return "bad checksum 0x" + hexText(found, 2) + " (the record's bytes give 0x" + hexText(expected, 2) +
           ")";
}

std::string lengthProblem(std::size_t said, std::size_t held) {
    return "the record says " + std::to_string(said) + " bytes but holds " + std::to_string(held);
}

// Reads the records of one format, line by line.
class Reader {
public:
    virtual ~Reader() = default;
    // The line must be trimmed and not empty, since implementations look at line[0] at once.
    // Readers keep state between calls, so lines go in file order to one reader per file.
    virtual Step record(std::string_view line, Filling& image) = 0;
};

class IntelHexReader : public Reader {
public:
    Step record(std::string_view line, Filling& image) override {
        std::vector<uint8_t> b;
        if (line[0] != ':' || !hexBytes(line.substr(1), b)) return refused("not an Intel HEX record");
        // Count, two address bytes, type and checksum make 5 bytes, the shortest record. This also
        // has to come before b[0] is read.
        if (b.size() < 5) return refused("the record is too short");
        // With a count of 0x10 the record must have 21 bytes. Later steps rely on this equality to
        // take b[0] data bytes from offset 4.
        if (b.size() != b[0] + 5u) return refused(lengthProblem(b[0], b.size() - 5));
        const uint8_t checksum = b.back();
        // The checksum is taken off first, so that the sum covers just the bytes it was made from.
        b.pop_back();
        const uint8_t expected = static_cast<uint8_t>(0x100 - sumOf(b));
        if (checksum != expected) return refused(checksumProblem(checksum, expected));
        const unsigned long long address = bigEndian(b, 1, 2);
        switch (b[3]) {
        case 0x00: return refused(image.put(base + address, b.data() + 4, b[0]));
        case 0x01: return {{}, true};
        // The shift turns the record's word into a byte address: 4 for a segment in units of 16
        // bytes, 16 for the upper half of a 32-bit address.
        case 0x02: return newBase(b, 4);
        case 0x04: return newBase(b, 16);
        default: return refused("record type " + hexText(b[3], 2) + " is not taken (00, 01, 02 and 04 are)");
        }
    }

private:
    // An extended segment (02) or linear (04) address: the base of the data records that follow.
    Step newBase(const std::vector<uint8_t>& b, int shift) {
        if (b[0] != 2) return refused("record type " + hexText(b[3], 2) + " holds 2 bytes");
        // The new base replaces the old one. Segment word 0x0010 gives 0x100, so a data record at
        // 0x0020 then lands at 0x0120; linear word 1 gives 0x10000, and data there is refused as
        // outside the chip.
        base = bigEndian(b, 4, 2) << shift;
        return {};
    }
    unsigned long long base = 0;
};

class SRecordReader : public Reader {
public:
    Step record(std::string_view line, Filling& image) override {
        std::vector<uint8_t> b;
        if (line.size() < 2 || line[0] != 'S' || !hexBytes(line.substr(2), b))
            return refused("not an S-record");
        const char type = line[1];
        if (b.size() < 2) return refused("the record is too short");
        // The count includes the checksum but not itself, hence one byte more in total. A line
        // starting "S113" must hold 20 bytes.
        if (b.size() != b[0] + 1u) return refused(lengthProblem(b[0], b.size() - 1));
        const uint8_t checksum = b.back();
        b.pop_back();
        const uint8_t expected = static_cast<uint8_t>(~sumOf(b));
        if (checksum != expected) return refused(checksumProblem(checksum, expected));
        // The type is looked up after the checksum test, so a damaged line is reported as damaged
        // and not as an unknown type.
        const std::size_t addressBytes = addressBytesOf(type);
        if (addressBytes == 0) return refused(std::string("record type S") + type + " is not taken");
        // The checksum is already gone from b, so count and address are what must be left; without
        // this test bigEndian could read past the end.
        if (b.size() < 1 + addressBytes) return refused("the record is too short");
        const unsigned long long address = bigEndian(b, 1, addressBytes);
        switch (type) {
        // The header record passes the length and checksum tests, and its text is then ignored.
        case '0': return {};
        case '1':
        case '2':
        case '3':
            ++dataRecords;
            return refused(image.put(address, b.data() + 1 + addressBytes, b.size() - 1 - addressBytes));
        // In an S5 record the address field carries the number of data records.
        case '5': return countCheck(address);
        default: return {{}, true};  // S7, S8, S9
        }
    }

private:
    // How many address bytes a record type has; 0 for a type that is not taken.
    static std::size_t addressBytesOf(char type) {
        switch (type) {
        case '0':
        case '1':
        case '5':
        case '9': return 2;
        case '2':
        case '8': return 3;
        case '3':
        case '7': return 4;
        default: return 0;
        }
    }
    // S5 counts the data records before it; fewer means records were lost.
    Step countCheck(unsigned long long count) const {
        if (count == dataRecords) return {};
        return refused("the count record says " + std::to_string(count) + " data records, " +
                       std::to_string(dataRecords) + " came");
    }
    unsigned long long dataRecords = 0;
};

// Stops at the first problem and returns it with the file name and line number. Lines after the
// end record are not looked at.
std::string readRecords(Reader& reader, const std::string& file, const std::string& name, uint8_t* image) {
    Filling filling;
    for (const Line& line : splitLines(file)) {
        const std::string_view text = trimmed(line.text);
        if (text.empty()) continue;
        const Step step = reader.record(text, filling);
        if (!step.problem.empty()) return name + ":" + std::to_string(line.number) + ": " + step.problem;
        if (step.end) {
            std::memcpy(image, filling.bytes, kImageSize);
            return {};
        }
    }
    // A file without its end may have been cut short on its way.
    return name + ": no end record; the file may be cut short";
}

}  // namespace

ImageFormat DT_ImageFormatOfName(const std::string& path) {
    const std::size_t dot = path.rfind('.');
    // A dot followed by a slash belongs to a directory, so "set.hex/image" has no extension and is
    // taken as raw.
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return ImageFormat::Raw;
    const std::string extension = lowerCase(path.substr(dot + 1));
    if (extension == "hex" || extension == "ihx") return ImageFormat::IntelHex;
    if (extension == "s19" || extension == "srec" || extension == "mot") return ImageFormat::SRecord;
    return ImageFormat::Raw;
}

std::string DT_ImageTextTooLong(const std::string& name, long long size) {
    return name + ": " + std::to_string(size) + " bytes; a HEX or S-record file has at most " +
           std::to_string(kMaxImageTextBytes);
}

// Words must match exactly, in lower case; for an unknown word format keeps its value.
bool DT_ImageFormatOfWord(const std::string& word, ImageFormat& format) {
    if (word == "raw")
        format = ImageFormat::Raw;
    else if (word == "hex")
        format = ImageFormat::IntelHex;
    else if (word == "srec")
        format = ImageFormat::SRecord;
    else
        return false;
    return true;
}

std::string DT_WriteImageFile(ImageFormat format, const uint8_t* image) {
    switch (format) {
    case ImageFormat::IntelHex: return writeIntelHex(image);
    case ImageFormat::SRecord: return writeSRecords(image);
    case ImageFormat::Raw: break;
    }
    // The explicit length keeps zero bytes, at which a plain C string would end.
    return std::string(reinterpret_cast<const char*>(image), kImageSize);
}

std::string DT_ReadImageFile(ImageFormat format, const std::string& file, const std::string& name,
                             uint8_t* image) {
    // New readers for each call start with base 0 and no records counted, so nothing carries over
    // from an earlier file.
    IntelHexReader intelHex;
    SRecordReader sRecords;
    switch (format) {
    case ImageFormat::IntelHex: return readRecords(intelHex, file, name, image);
    case ImageFormat::SRecord: return readRecords(sRecords, file, name, image);
    case ImageFormat::Raw: break;
    }
    std::memset(image, 0xFF, kImageSize);
    // A short file leaves the 0xFF fill in place behind its last byte, and a longer one is cut at
    // the image size. The raw path reports no problem for either.
    std::memcpy(image, file.data(), std::min<std::size_t>(file.size(), kImageSize));
    return {};
}
