// The comparison of a programmed image with what the chip gave back, and the texts that
// report it. Pure logic: both images are plain 2048-byte buffers.
#pragma once

#include <cstdint>
#include <string>

// Which way the differing bits went, as the chip's fault shows in them.
enum class VerifyHint : uint8_t {
    None,           // the images are equal
    NotProgrammed,  // bits still 1 where the file has 0
    NotBlank,       // bits 0 where the file has 1: programming again cannot help
};

struct VerifyResult {
    bool equal = true;
    unsigned differing = 0;  // bytes that differ
    unsigned first = 0;      // first and last differing address
    unsigned last = 0;
    uint8_t expected = 0;  // the file's and the chip's byte at the first address
    uint8_t found = 0;
    VerifyHint hint = VerifyHint::None;
};

VerifyResult compareImages(const uint8_t* expected, const uint8_t* found);

// "Verify OK: 2048 bytes", or the first difference with the field that lives there (named
// for the radio type). A chip compared with a file it was not just programmed from may simply
// hold other data, so there is no advice.
std::string verifyText(const VerifyResult& result, uint8_t radioType);
// The result box after Program and Auto: the verify text, with "Programming Complete!" above
// it when the chip matched, else with the hint that the bits' direction gives.
std::string programVerifyText(const VerifyResult& result, uint8_t radioType);
// The read-back did not finish: its failure text, never a success.
std::string verifyNotDoneText(const std::string& readFailure, bool afterProgramming);
constexpr const char* kVerifyOkResult = "verify ok";
constexpr const char* kVerifyFailedResult = "verify failed at ";
// The result column of the operations log: "verify ok" or "verify failed at 0x01A4".
std::string verifyLogResult(const VerifyResult& result);
