// Image files as generic EPROM programmers take them: Intel HEX and Motorola S-records, beside
// the raw 2048 bytes. Text in, bytes out: no file is touched here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

enum class ImageFormat { Raw, IntelHex, SRecord };

// The format a file name's extension gives, in any case: .hex and .ihx Intel HEX; .s19, .srec
// and .mot S-records; any other name (.dat, .bin) raw.
ImageFormat DT_ImageFormatOfName(const std::string& path);
// The format a word names: "raw", "hex" or "srec"; false for any other word.
bool DT_ImageFormatOfWord(const std::string& word, ImageFormat& format);

// The longest HEX or S-record file that is read: far more than one image in one-byte records.
constexpr std::size_t kMaxImageTextBytes = 1 << 20;
// Why a HEX or S-record file of size bytes, longer than that, is not read.
std::string DT_ImageTextTooLong(const std::string& name, long long size);

// The file's bytes for an image. Raw: the 2048 bytes. Intel HEX: 16-byte data records from
// address 0 and the end record. S-records: 16-byte S1 records and S9. Text lines end in LF.
std::string DT_WriteImageFile(ImageFormat format, const uint8_t* image);

// Reads a HEX or S-record file (lines ending in LF, CRLF or CR) into image; bytes that no
// record gives read 0xFF. A raw file's bytes are copied, missing ones read 0xFF. Returns the
// problem, "NAME:LINE: reason" (or "NAME: reason" for the file as a whole), with image left
// unchanged; empty when the file was read.
std::string DT_ReadImageFile(ImageFormat format, const std::string& file, const std::string& name,
                             uint8_t* image);
